/*
 * Checks the registry and the special folders as they are read from a Wine prefix. The prefix is a
 * temporary folder that WINEPREFIX names while a test runs; a test writes a system.reg or makes
 * folders in it, then asks by Windows key names and paths. Both the variable and the installed
 * registry belong to the whole process, so the fixture swaps them in and out around each test.
 */
#include "TestProfile.h"

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>

namespace {

// This machine's registry and special folders, reading the Wine prefix that WINEPREFIX names.
class WineRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mPreviousPrefix = qgetenv("WINEPREFIX");
        // Set before the registry is made, so that it finds this prefix however early it reads the
        // variable.
        qputenv("WINEPREFIX", mPrefix.path().toUtf8());
        // Installing hands back the registry that was there, which is kept for TearDown.
        mPreviousRegistry = platform::ServiceSlot<platform::Registry>::install(platform::makeDefaultService<platform::Registry>());
    }
    void TearDown() override
    {
        platform::ServiceSlot<platform::Registry>::install(std::move(mPreviousRegistry));
        qputenv("WINEPREFIX", mPreviousPrefix);
    }

    QString prefix() const { return mPrefix.path(); }
    platform::Registry& registry() { return platform::service<platform::Registry>(); }
    // A missing key and a missing value both come out as nullopt, so the checks for absent keys
    // call openKey themselves.
    std::optional<std::string> text(const char* key, const char* name)
    {
        const auto opened = registry().openKey(key);
        return opened ? opened->text(name) : std::nullopt;
    }

private:
    QTemporaryDir mPrefix;
    QByteArray mPreviousPrefix;
    std::unique_ptr<platform::Registry> mPreviousRegistry;
};

// The file has escapes of its own beneath those of C++: four backslashes here are two in the file
// and one in the key's name. The text also holds a value continued on a second line, a line ending
// in CR LF and a subkey that repeats a value name.
const char kSystemReg[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\Machine\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Software\\\\Wow6432Node\\\\Electronic Arts\\\\EA Games\\\\Ultima Online Classic] 1700000000\n"
    "#time=1da1f2b3c4d5e6f\n"
    "\"ExePath\"=\"C:\\\\Program Files (x86)\\\\Electronic Arts\\\\Ultima Online Classic\\\\client.exe\"\n"
    "\"InstallDir\"=\"C:\\\\Program Files (x86)\\\\Electronic Arts\\\\Ultima Online Classic\"\n"
    "\"Quoted \\\"name\\\"\"=\"a\\tb\\x263a\\101\"\n"
    "\"Patch\"=dword:0000002a\n"
    "\"Blob\"=hex:01,02,\\\n"
    "  03,04\n"
    "\"Expand\"=str(2):\"%ProgramFiles%\\\\UO\"\n"
    "@=\"default\"\n"
    "\r\n"
    "[Software\\\\Wow6432Node\\\\Electronic Arts\\\\EA Games\\\\Ultima Online Classic\\\\Sub] 1700000000\n"
    "\"InstallDir\"=\"C:\\\\elsewhere\"\n";

TEST_F(WineRegistryTest, ReadsMachineKeysFromThePrefixSystemFile)
{
    writeFile(QDir(prefix()).filePath("system.reg"), kSystemReg);
    // Written in other capitals than in the file, as the value name "exepath" is below; both must
    // still be found.
    const char* classic = "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Electronic Arts\\EA Games\\Ultima Online Classic";
    EXPECT_EQ(text(classic, "InstallDir"), "C:\\Program Files (x86)\\Electronic Arts\\Ultima Online Classic");
    EXPECT_EQ(text(classic, "exepath"), "C:\\Program Files (x86)\\Electronic Arts\\Ultima Online Classic\\client.exe");
    // \x263a in the file becomes the three UTF-8 bytes e2 98 ba, and the octal \101 becomes "A".
    // The expected text is split before that letter because A is a hex digit and would be read
    // into \xba.
    EXPECT_EQ(text(classic, "Quoted \"name\""), "a\tb\xe2\x98\xba" "A");
    // Numbers are given as decimal text: 0000002a is hexadecimal for 42.
    EXPECT_EQ(text(classic, "Patch"), "42");
    // The variable in the text is left unexpanded.
    EXPECT_EQ(text(classic, "Expand"), "%ProgramFiles%\\UO");
    // An empty name asks for the key's default value, the "@" line.
    EXPECT_EQ(text(classic, ""), "default");
    // Binary data has no text and looks like a missing value. The values after it are still read,
    // so its continued line does not upset them.
    EXPECT_EQ(text(classic, "Blob"), std::nullopt);
    EXPECT_EQ(text(classic, "Missing"), std::nullopt);
    EXPECT_EQ(text("HKLM\\Software\\Wow6432Node\\Electronic Arts\\EA Games\\Ultima Online Classic\\Sub", "InstallDir"),
              "C:\\elsewhere");
    EXPECT_FALSE(registry().openKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Classic"));
    EXPECT_FALSE(registry().openKey("HKEY_CURRENT_USER\\Software\\Wow6432Node\\Electronic Arts\\EA Games\\Ultima Online Classic"));
}

TEST_F(WineRegistryTest, NoPrefixHasNoKeys)
{
    // The prefix is an empty folder here, so a system.reg that does not exist means no keys and is
    // no failure.
    EXPECT_FALSE(registry().openKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Electronic Arts\\EA Games\\Ultima Online Classic"));
}

TEST_F(WineRegistryTest, WindowsPathsLieInThePrefixDrives)
{
    const QString driveC = QDir(prefix()).filePath("drive_c");
    // Only these folders exist, which decides how far the mixed-case path below takes its spelling
    // from the disk: up to "Electronic Arts", while "Missing/Client.exe" stays as asked.
    QDir().mkpath(QDir(driveC).filePath("Program Files (x86)/Electronic Arts/Ultima Online Classic"));
    // Either slash separates parts, and ".." cannot climb above the drive. Drives other than C go
    // through dosdevices, a native absolute path loses only its last slash, and relative paths and
    // network shares give an empty one.
    const std::pair<const char*, QString> paths[] = {
        {"C:\\Program Files (x86)\\Electronic Arts\\Ultima Online Classic",
         driveC + "/Program Files (x86)/Electronic Arts/Ultima Online Classic"},
        // Windows names ignore letter case; the parts that exist are found in their own case.
        {"c:/PROGRAM FILES (X86)/electronic arts/Missing\\Client.exe",
         driveC + "/Program Files (x86)/Electronic Arts/Missing/Client.exe"},
        {"C:\\..\\..\\Windows", driveC + "/Windows"},
        {"C:", driveC},
        {"D:\\Games", prefix() + "/dosdevices/d:/Games"},
        {"/srv/games/uo/", "/srv/games/uo"},
        {"relative\\path", QString()},
        {"\\\\server\\share", QString()},
        {"", QString()},
    };
    for (const auto& [windows, native] : paths)
        EXPECT_EQ(QString::fromStdString(registry().nativePath(windows)), native) << windows;
}

TEST_F(WineRegistryTest, TheApplicationsFolderIsThePrefixProgramFiles)
{
    const auto folders = platform::makeDefaultService<platform::SpecialFolders>();
    // No drive_c is made in this test, so the answer does not depend on the folder being there.
    EXPECT_EQ(QString::fromStdString(folders->applications()), QDir(prefix()).filePath("drive_c/Program Files"));
}

} // namespace
