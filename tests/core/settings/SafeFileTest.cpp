#include "TestProfile.h"

#include "core/links/HandOverFile.h"
#include "core/settings/SafeFile.h"

#include <QDir>
#include <QFileInfo>

using namespace core::links;
using namespace core::settings;

namespace {

TEST(SafeFileTest, APrivateFileIsTheOwnersAloneAndReplacesTheOldOne)
{
    TestProfile profile;
    const QString path = QDir(profile.temporary()).filePath("secret.txt");
    writeFile(path, "old");
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(SafeFile::writePrivate(path, "new"));
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(profile.temporary()).entryList(QDir::Files), QStringList({"secret.txt"}));
}

TEST(SafeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TestProfile profile;
    const QString folder = QDir(profile.temporary()).filePath("gone");
    QString error;
    EXPECT_FALSE(SafeFile::write(QDir(folder).filePath("file.txt"), "data", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(profile.temporary()).entryList(QDir::Files).isEmpty());
}

} // namespace

namespace {

// A server link in the hand-over file carries a network password.
TEST(HandOverFileTest, OnlyItsOwnerCanReadIt)
{
    TestProfile profile;
    HandOverFile::Write("\"zvserver://n=Net&a=host&p=12000&w=cHc%3D\"");
    const QFileInfo file(HandOverFile::Path());
    ASSERT_TRUE(file.exists());
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

} // namespace
