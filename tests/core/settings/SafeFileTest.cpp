/*
 * Checks that a file is replaced whole or not at all. A write goes to a temporary file in the
 * target's folder, and the commit puts it in the target's place; the tests stop, abandon or
 * overlap writes between these two steps and then compare the folder's content. A helper process,
 * steered over its standard input and output, supplies writers that can be killed or run beside
 * this one. The last test looks at the permissions of the hand-over file.
 */
#include "TestProfile.h"

#include "core/links/HandOverFile.h"
#include "core/settings/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace core::links;
using namespace core::settings;

namespace {

TEST(SafeFileTest, APrivateFileIsTheOwnersAloneAndReplacesTheOldOne)
{
    TestProfile profile;
    const QString path = QDir(profile.temporary()).filePath("secret.txt");
    writeFile(path, "old");
    // The old file is readable by others, so the test would notice if the private write took over
    // these permissions.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(SafeFile::writePrivate(path, "new"));
    EXPECT_EQ(readFile(path), QByteArray("new"));
    // Qt also reports the rights of the current user, who owns the file here; they are masked out
    // to leave the owner, group and other bits.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(profile.temporary()).entryList(QDir::Files), QStringList({"secret.txt"}));
}

TEST(SafeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TestProfile profile;
    // This folder is never created, so even the temporary file cannot be made.
    const QString folder = QDir(profile.temporary()).filePath("gone");
    QString error;
    EXPECT_FALSE(SafeFile::write(QDir(folder).filePath("file.txt"), "data", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(profile.temporary()).entryList(QDir::Files).isEmpty());
}

// The names the program's writes of user.xml give their temporary files.
const QRegularExpression kOwnTemporary(QStringLiteral("^user\\.xml\\.corvandel-[A-Za-z0-9]{6}\\.tmp$"));

QStringList ownTemporaries(const QString& folder)
{
    // Hidden and system entries are included so that no leftover escapes the listing.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).filter(kOwnTemporary);
}

QStringList entries(const QString& folder)
{
    // Sorted by name, with folders not put first, so that the result can be compared directly with
    // a sorted list of names.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A write of a file in a process of its own (tests/core/settings/interrupted), stopped when its
// bytes are in its temporary file and before its commit.
class InterruptedWrite {
public:
    InterruptedWrite(const QString& path, qint64 size)
    {
        // The helper's errors appear in the test output, which leaves its standard output free for
        // the line this class waits for.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral(CORVANDEL_BINARY_DIR "/tests/safefile_interrupted_write"),
                       {path, QString::number(size)});
    }
    // Also ends a writer that is still waiting when a failed ASSERT leaves the test early.
    ~InterruptedWrite()
    {
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }

    /// Waits until the bytes are written; false when the writer failed instead.
    bool waitUntilWritten()
    {
        // Output may arrive in pieces, so this waits for a whole line. Each wait lasts at most ten
        // seconds, and a helper that did not start or ended without a line gives false.
        while (!mProcess.canReadLine()) {
            if (!mProcess.waitForReadyRead(10000))
                return false;
        }
        return mProcess.readLine().trimmed() == "written";
    }
    /// Kills the writer as a crash would, between the writing and the commit.
    void kill()
    {
        // A killed process runs no destructors, so its temporary file stays behind. Waiting for
        // the end means the folder no longer changes when the test looks at it.
        mProcess.kill();
        mProcess.waitForFinished(10000);
    }
    /// Lets the writer commit; its exit code.
    int commit()
    {
        // The helper has finished when this returns, so the target can be checked at once. A crash
        // gives -1, which cannot be mistaken for an exit code of 0.
        mProcess.write("commit\n");
        mProcess.closeWriteChannel();
        mProcess.waitForFinished(10000);
        return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1;
    }

private:
    QProcess mProcess;
};

constexpr qint64 kLargeContent = 1 << 20; // more than the writer gathers before it writes

TEST(SafeFileTest, AKilledWriteLeavesOneTemporaryWhichTheNextWriteOfTheFileRemoves)
{
    TestProfile profile;
    const QString folder = profile.temporary();
    const QString path = QDir(folder).filePath("user.xml");
    writeFile(path, "old");
    writeFile(QDir(folder).filePath("user.xml.backup"), "the user's own copy");
    writeFile(QDir(folder).filePath("user.xml.rrEtIf"), "a name the program does not make");

    InterruptedWrite killed(path, kLargeContent);
    ASSERT_TRUE(killed.waitUntilWritten());
    killed.kill();

    EXPECT_EQ(readFile(path), QByteArray("old"));
    const QStringList left = ownTemporaries(folder);
    ASSERT_EQ(left.size(), 1) << entries(folder).join(u' ').toStdString();
    // The full size shows that the content had reached the temporary file before the kill and was
    // not still held in the writer's memory.
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(left.first())).size(), kLargeContent);

    ASSERT_TRUE(SafeFile::write(path, "new"));
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_EQ(entries(folder), QStringList({"user.xml", "user.xml.backup", "user.xml.rrEtIf"}));
}

TEST(SafeFileTest, TheNextWriteRemovesNothingButItsOwnLeftovers)
{
    enum class Kind { File, Folder, Link };
    struct Case {
        const char* name;
        Kind kind;
        bool removed;
    };
    // A leftover is a regular file whose name is the target's, then .corvandel-, six letters or
    // digits and .tmp, in exactly this spelling. Folder and LinkTo have six letters each, so those
    // two names do match and are spared only for what they are.
    const Case cases[] = {
        {"user.xml.corvandel-q3Zk8A.tmp", Kind::File, true},
        {"user.xml.corvandel-000000.tmp", Kind::File, true},
        {"user.xml.backup", Kind::File, false},
        {"user.xml.rrEtIf", Kind::File, false},
        {"user.xml.corvandel-q3Zk8.tmp", Kind::File, false},    // five letters
        {"user.xml.corvandel-q3Zk8AB.tmp", Kind::File, false},  // seven
        {"user.xml.corvandel-q3Z_8A.tmp", Kind::File, false},   // not a letter or digit
        {"user.xml.CORVANDEL-q3Zk8A.TMP", Kind::File, false},   // not the program's spelling
        {"user.xml.corvandel-q3Zk8A.tmp.keep", Kind::File, false},
        {".user.xml.corvandel-q3Zk8A.tmp", Kind::File, false},
        {"xuser.xml.corvandel-q3Zk8A.tmp", Kind::File, false},  // another file's
        {"other.xml.corvandel-q3Zk8A.tmp", Kind::File, false},
        {"user.xml.corvandel-Folder.tmp", Kind::Folder, false},
        {"user.xml.corvandel-LinkTo.tmp", Kind::Link, false},   // nor the file it leads to
    };
    TestProfile profile;
    const QDir folder(profile.temporary());
    const QString path = folder.filePath("user.xml");
    writeFile(path, "old");
    writeFile(folder.filePath("linked"), "the user's");
    QStringList kept({"linked", "user.xml"});
    for (const Case& each : cases) {
        const QString name = QString::fromLatin1(each.name);
        if (each.kind == Kind::File)
            writeFile(folder.filePath(name), "left");
        else if (each.kind == Kind::Folder)
            ASSERT_TRUE(folder.mkdir(name));
        else
            ASSERT_TRUE(QFile::link(folder.filePath("linked"), folder.filePath(name)));
        if (!each.removed)
            kept << name;
    }
    // Puts the expected names in the order in which entries() lists them.
    kept.sort();

    ASSERT_TRUE(SafeFile::write(path, "new"));
    EXPECT_EQ(entries(folder.path()), kept);
    // Neither the link nor the file behind it may be touched by the clean-up.
    EXPECT_EQ(readFile(folder.filePath("linked")), QByteArray("the user's"));
}

// The clean-up of a write must not take the temporary file of another write of the same file,
// still going on, for a leftover.
TEST(SafeFileTest, AWriteGoingOnKeepsItsTemporaryWhileTheSameFileIsWrittenAgain)
{
    TestProfile profile;
    const QString folder = profile.temporary();
    const QString path = QDir(folder).filePath("user.xml");
    writeFile(path, "old");

    const QByteArray first(kLargeContent, 'f');
    SafeFile::Writer inThisProcess(path);
    ASSERT_TRUE(inThisProcess.open());
    ASSERT_TRUE(inThisProcess.write(first));
    // A complete write of the same path, clean-up included, while the first writer's temporary
    // file is full but not committed.
    ASSERT_TRUE(SafeFile::write(path, "second"));
    QString error;
    EXPECT_TRUE(inThisProcess.commit(&error)) << error.toStdString();
    // The last commit decides the content, not the last write to start.
    EXPECT_EQ(readFile(path), first);

    // The same overlap across processes: the clean-up must recognise a temporary in use that was
    // not opened by its own process.
    InterruptedWrite inAnotherProcess(path, kLargeContent);
    ASSERT_TRUE(inAnotherProcess.waitUntilWritten());
    ASSERT_TRUE(SafeFile::write(path, "third"));
    EXPECT_EQ(inAnotherProcess.commit(), 0);
    EXPECT_EQ(readFile(path), QByteArray(kLargeContent, 'w'));
    EXPECT_EQ(entries(folder), QStringList({"user.xml"}));
}

TEST(SafeFileTest, AWriterDestroyedBeforeItsCommitLeavesTheOldFileAndNoTemporary)
{
    TestProfile profile;
    const QString path = QDir(profile.temporary()).filePath("user.xml");
    writeFile(path, "old");
    {
        SafeFile::Writer abandoned(path);
        ASSERT_TRUE(abandoned.open());
        // Large enough for the bytes to be on disk, so the destructor has a real temporary file to
        // remove.
        ASSERT_TRUE(abandoned.write(QByteArray(kLargeContent, 'n')));
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(entries(profile.temporary()), QStringList({"user.xml"}));
}

TEST(SafeFileTest, TheFileKeepsItsPermissionsAndANewOneTakesTheCreationMask)
{
    TestProfile profile;
    const QString old = QDir(profile.temporary()).filePath("old.xml");
    writeFile(old, "old");
    // Reading for others but not for the group is a mode that the usual creation masks do not
    // give, so finding it again shows that it was taken from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0604), 0);
    ASSERT_TRUE(SafeFile::write(old, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(old).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);

    const QString fresh = QDir(profile.temporary()).filePath("new.xml");
    // The mask belongs to the whole process, so it is changed for this one write and restored
    // before any ASSERT can leave the test. With it a new file gets 0666 & ~027 = 0640.
    const mode_t mask = ::umask(027);
    const bool written = SafeFile::write(fresh, "new");
    ::umask(mask);
    ASSERT_TRUE(written);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(SafeFileTest, AWriteThroughASymbolicLinkReplacesTheFileItLeadsTo)
{
    TestProfile profile;
    const QDir folder(profile.temporary());
    ASSERT_TRUE(folder.mkdir("packs"));
    const QString real = folder.filePath("packs/user.xml");
    const QString link = folder.filePath("user.xml");
    writeFile(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(SafeFile::write(link, "new"));
    // Renaming a temporary file onto the link's own path would have replaced the link and left the
    // real file old, so the link has to be resolved first.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), QByteArray("new"));
    EXPECT_EQ(entries(folder.filePath("packs")), QStringList({"user.xml"}));
}

} // namespace

namespace {

// A server link in the hand-over file carries a network password.
TEST(HandOverFileTest, OnlyItsOwnerCanReadIt)
{
    TestProfile profile;
    HandOverFile::Write("\"zvserver://n=Net&a=host&p=12000&w=cHc%3D\"");
    const QFileInfo file(HandOverFile::Path());
    // A missing file reports no permissions at all and would pass the next check, so its existence
    // is asserted first.
    ASSERT_TRUE(file.exists());
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

} // namespace
