/*
 * Tests the default DataProtection service against real files in the profile's preferences folder.
 * protect() turns text into a block and unprotect() opens it with a key kept in a file there, so
 * the tests reach the key through keyFile(): they check its mode and size, spoil it, or swap the
 * folder through a scoped fake to play another user. Both calls give an empty result on failure.
 */
#include "TestProfile.h"
#include "platform/DataProtection.h"
#include "platform/fake/FakeSpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// This machine's protection, as the program gets it when no fake is in force.
class DataProtectionTest : public ProfileTest {
protected:
    std::unique_ptr<platform::DataProtection> service = platform::makeDefaultService<platform::DataProtection>();

    QString keyFile() const { return QDir(profile.preferences()).filePath("Corvandel Protection.key"); }
};

TEST_F(DataProtectionTest, ABlockOpensForTheSameUserAndHidesItsContent)
{
    for (const std::string plain : {std::string(), std::string("secret"), std::string(300, 'x') + "\xc3\xbc"}) {
        const auto block = service->protect(plain);
        ASSERT_TRUE(block);
        // An empty string is found at position 0 of any text, so this check would fail for it.
        if (!plain.empty())
            EXPECT_EQ(block->find(plain), std::string::npos);
        EXPECT_EQ(service->unprotect(*block), plain);
    }
    // A new nonce each time: the same text never gives the same block.
    EXPECT_NE(service->protect("secret"), service->protect("secret"));
}

TEST_F(DataProtectionTest, TheKeyIsTheUsersAloneAndOutlivesTheService)
{
    const auto block = service->protect("secret");
    ASSERT_TRUE(block);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    auto later = platform::makeDefaultService<platform::DataProtection>();
    EXPECT_EQ(later->unprotect(*block), "secret");
}

TEST_F(DataProtectionTest, BlocksOfAnotherKeyDamagedBlocksAndPlainBytesDoNotOpen)
{
    const auto block = service->protect("secret");
    ASSERT_TRUE(block);

    // One flipped bit in the middle must be enough to refuse the whole block.
    std::string tampered = *block;
    tampered[tampered.size() / 2] ^= 1;
    std::string otherMagic = *block;
    otherMagic[0] = 'X';
    for (const std::string& bytes : {tampered, otherMagic, block->substr(0, 20), std::string("secret"), std::string()})
        EXPECT_FALSE(service->unprotect(bytes));

    // Another user: another configuration folder, another key.
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> otherUser;
    otherUser->preferencesPath = QDir(profile.root()).filePath("OtherUser").toStdString();
    // The same service object now fails, so it goes by the folder in force at the call, not by a
    // key remembered from before.
    EXPECT_FALSE(service->unprotect(*block));
    const auto theirs = service->protect("theirs");
    ASSERT_TRUE(theirs);
    EXPECT_EQ(service->unprotect(*theirs), "theirs");
}

TEST_F(DataProtectionTest, ADamagedKeyIsKeptAsideAndReplaced)
{
    // Five bytes where a key has 32.
    writeFile(keyFile(), "short");
    const auto block = service->protect("secret");
    ASSERT_TRUE(block);
    EXPECT_EQ(readFile(keyFile() + ".bad"), "short");
    EXPECT_EQ(QFileInfo(keyFile()).size(), 32);
    EXPECT_EQ(service->unprotect(*block), "secret");
}

TEST_F(DataProtectionTest, WithoutAConfigurationFolderNothingIsProtected)
{
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> noFolders;
    EXPECT_FALSE(service->protect("secret"));
}

} // namespace
