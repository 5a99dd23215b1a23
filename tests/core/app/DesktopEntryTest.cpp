/*
 * Runs the desktop entry's install script with bash against folders under the test profile, then
 * reads back the two files it should have written there.
 */
#include "TestProfile.h"

#include <QDir>
#include <QProcess>

namespace {

class DesktopEntryTest : public ProfileTest {};

// The install step registers the program for both link schemes in the user's own folders.
TEST_F(DesktopEntryTest, NamesTheProgramForBothSchemes)
{
    const QString data = QDir(profile.root()).filePath("share");
    const QString config = QDir(profile.root()).filePath("config");
    writeFile(QDir(profile.root()).filePath("corvandel"), "#!/bin/sh\n");
    // This replaces the whole permission set: the owner may read and run the file, and nobody may
    // write to it.
    QFile::setPermissions(QDir(profile.root()).filePath("corvandel"), QFile::ReadOwner | QFile::ExeOwner);

    QProcess install;
    // Starting from the system's environment keeps PATH, by which bash is found; the three
    // overrides point the script away from the real user's folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", profile.root());
    env.insert("XDG_DATA_HOME", data);
    env.insert("XDG_CONFIG_HOME", config);
    install.setProcessEnvironment(env);
    install.start("bash", {CORVANDEL_SOURCE_DIR "/tools/install-desktop-entry.sh", QDir(profile.root()).filePath("corvandel")});
    ASSERT_TRUE(install.waitForFinished(30000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QStringList entry = readLines(QDir(data).filePath("applications/corvandel.desktop"));
    // On a list of lines, contains() wants the whole line to be equal; on the byte array below, a
    // match anywhere is enough.
    EXPECT_TRUE(entry.contains("MimeType=x-scheme-handler/zvmarker;x-scheme-handler/zvserver;"));
    EXPECT_TRUE(entry.contains("Exec=\"" + QDir(profile.root()).filePath("corvandel") + "\" %u"));
    const QByteArray defaults = readFile(QDir(config).filePath("mimeapps.list"));
    EXPECT_TRUE(defaults.contains("x-scheme-handler/zvmarker=corvandel.desktop"));
    EXPECT_TRUE(defaults.contains("x-scheme-handler/zvserver=corvandel.desktop"));
}

} // namespace
