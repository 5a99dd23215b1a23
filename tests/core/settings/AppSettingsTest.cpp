/*
 * Checks the settings store and the functions that read booleans and numbers from its values.
 * Calling loadSettings on the profile a second time plays the part of a restart: values that kept
 * their type in memory come back from the file as texts. What is on disk is read by a separate
 * small XML reader, so a test can tell a change in memory from one that was written. Later tests
 * cover damaged files, a process killed while saving and a save that cannot succeed.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ValueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace core::settings;

namespace {

using Entries = QList<std::pair<QString, QString>>;

// The settings file as (namestring, valuestring) pairs in file order.
Entries fileEntries(const QString& path)
{
    Entries entries;
    QXmlStreamReader xml(readFile(path));
    while (xml.readNextStartElement()) {
        // Going on from the root without skipping it makes the next call enter its first child.
        if (xml.name() == QLatin1String("settings"))
            continue;
        entries.append({xml.attributes().value(QLatin1String("namestring")).toString(),
                        xml.attributes().value(QLatin1String("valuestring")).toString()});
        // Moves to the end of this element, so that the next call finds its sibling and does not
        // stop at its end tag.
        xml.skipCurrentElement();
    }
    // Broken XML ends the loop just as the end of the root does; only the error flag tells them
    // apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

QByteArray settingsDocument(const QByteArray& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><settings>" + elements + "</settings>";
}

class AppSettingsTest : public ProfileTest {};

TEST_F(AppSettingsTest, FirstRunWritesExactlyTheFourFirstKeysInOrder)
{
    AppSettings& settings = profile.loadSettings();
    const Entries expected{{"UpdateCheck", "True"},
                           {"DisplayName", "NewUser"},
                           {"SaveMapSettings", "True"},
                           {"CenterOnPlayer", "True"}};
    EXPECT_EQ(fileEntries(profile.settingsFile()), expected);
    // Read back from the file, so they are texts now.
    for (const auto& [key, value] : settings.Values())
        EXPECT_EQ(value.typeId(), QMetaType::QString) << key.toStdString();
}

TEST_F(AppSettingsTest, DefaultStaysInMemoryUntilTheNextSave)
{
    AppSettings& settings = profile.loadSettings();
    const QByteArray before = readFile(profile.settingsFile());
    // Asking for an unknown key adds it in memory with the given default and does not write the
    // file.
    EXPECT_EQ(settings.GetValue("MaxTrail", "10").toString(), "10");
    EXPECT_EQ(readFile(profile.settingsFile()), before);
    // The first reader's default holds for later readers.
    EXPECT_EQ(settings.GetValue("maxtrail", "50").toString(), "10");
    settings.Save();
    // The key is written as first spelt, although the later lookup in lower case found the same
    // entry.
    EXPECT_TRUE(fileEntries(profile.settingsFile()).contains(std::pair<QString, QString>("MaxTrail", "10")));
}

TEST_F(AppSettingsTest, SetValueWritesOnlyWhenTheValueChanges)
{
    AppSettings& settings = profile.loadSettings();
    settings.SetValue("WindowAlpha", qint64(80));
    // With the file gone, its presence after a call shows whether that call wrote.
    ASSERT_TRUE(QFile::remove(profile.settingsFile()));
    settings.SetValue("WindowAlpha", qint64(80));
    EXPECT_FALSE(QFileInfo::exists(profile.settingsFile()));
    settings.SetValue("WindowAlpha", "80"); // same text form
    EXPECT_FALSE(QFileInfo::exists(profile.settingsFile()));
    settings.SetValue("WindowAlpha", qint64(70));
    EXPECT_TRUE(fileEntries(profile.settingsFile()).contains(std::pair<QString, QString>("WindowAlpha", "70")));
}

TEST_F(AppSettingsTest, TypedValueInTheRunTextAfterRestart)
{
    AppSettings& settings = profile.loadSettings();
    settings.SetValue("OnTop", true);
    // Until a restart the value keeps the type it was set with, even though the default given here
    // is a text.
    EXPECT_EQ(settings.GetValue("OnTop", "False").typeId(), QMetaType::Bool);
    settings.SetValue("Zoom", 2.5);
    settings.SetValue("Colour", QVariant::fromValue(Colour(255, 0, 16, 0)));

    AppSettings& reloaded = profile.loadSettings();
    EXPECT_EQ(reloaded.GetValue("OnTop", "False"), QVariant(QStringLiteral("True")));
    EXPECT_EQ(reloaded.GetValue("Zoom", "1"), QVariant(QStringLiteral("2.5")));
    // Red 255, green 0 and blue 16 become ff, 00 and 10; the fourth number does not appear in the
    // text.
    EXPECT_EQ(reloaded.GetValue("Colour", ""), QVariant(QStringLiteral("&cff0010")));
    EXPECT_TRUE(reloaded.GetBoolean("ontop", "False"));
    EXPECT_DOUBLE_EQ(reloaded.GetReal("Zoom", "1"), 2.5);
}

TEST_F(AppSettingsTest, FileRulesForDuplicatesAndMissingNames)
{
    // Names differing only in case are one key, and the later element wins. An element without a
    // namestring is kept under the empty name, whatever the element is called.
    writeFile(profile.settingsFile(),
              settingsDocument("<setting namestring=\"A\" valuestring=\"1\"/>"
                               "<setting namestring=\"a\" valuestring=\"2\"/>"
                               "<other valuestring=\"orphan\"/>"));
    AppSettings& settings = profile.loadSettings();
    EXPECT_EQ(settings.GetValue("A", "").toString(), "2");
    EXPECT_EQ(settings.GetValue("", "x").toString(), "orphan");
}

TEST_F(AppSettingsTest, UnreadableFileIsKeptAsBadThenRewritten)
{
    writeFile(profile.settingsFile(), "this is not xml <<<");
    AppSettings& settings = profile.loadSettings();
    // An unreadable file gives no values at all; the four keys of a first run are written only
    // when there is no file.
    EXPECT_EQ(settings.Values().size(), 0);
    settings.Save();
    EXPECT_EQ(readFile(profile.settingsFile() + ".bad"), QByteArray("this is not xml <<<"));
    EXPECT_TRUE(fileEntries(profile.settingsFile()).isEmpty());
    // The copy is made once, before the first overwrite only.
    settings.SetValue("Later", "1");
    // By now the settings file is valid XML again, so a second copy would have replaced the
    // damaged original with it.
    EXPECT_EQ(readFile(profile.settingsFile() + ".bad"), QByteArray("this is not xml <<<"));
}

TEST_F(AppSettingsTest, CharactersXmlForbidsRoundTrip)
{
    AppSettings& settings = profile.loadSettings();
    // The characters 30 and 31 are forbidden in XML 1.0, even as character references, so the file
    // has to hold them in an encoded form.
    const QString recordList = QStringLiteral("one") + QChar(31) + "two" + QChar(30) + "three";
    // Keys need the same treatment as values. U+E000 is allowed in XML and must also come back
    // unchanged beside the encoded characters.
    const QString oddKey = QStringLiteral("Name\x01With\x1f") + QChar(0xE000) + "Bits_color";
    // Tab, line feed and carriage return would be read back as spaces if they stood literally in
    // an attribute.
    const QString spaced = QStringLiteral("tab\tnewline\ncr\r<&>\"' end");
    settings.SetValue("recentsearches", recordList);
    settings.SetValue(oddKey, "&c00ff00");
    settings.SetValue("Spaced", spaced);

    AppSettings& reloaded = profile.loadSettings();
    EXPECT_EQ(reloaded.GetText("recentsearches", ""), recordList);
    EXPECT_EQ(reloaded.GetText(oddKey, ""), "&c00ff00");
    EXPECT_EQ(reloaded.GetText("Spaced", ""), spaced);
}

TEST_F(AppSettingsTest, KillDuringSaveLeavesTheOldFileReadable)
{
    AppSettings& settings = profile.loadSettings();
    // These defaults gather in memory and are written by one Save. With 200 characters each they
    // make the file over 400,000 bytes, so every save in the child takes long enough for the kill
    // to land inside one.
    for (int i = 0; i < 2000; ++i)
        settings.GetValue(QStringLiteral("Key%1").arg(i), QString(200, QLatin1Char('x')));
    settings.Save();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child works on its own copy of the settings but on the same file. Each new number
        // causes a save, and the endless loop keeps the child from ever returning into the test
        // runner.
        for (int i = 0;; ++i)
            settings.SetValue("Counter", qint64(i));
    }
    usleep(150 * 1000);
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that nothing writes while the file is being read.
    waitpid(child, nullptr, 0);

    const Entries entries = fileEntries(profile.settingsFile());
    // The 2000 keys and the four of the first run; Counter makes one more if the child completed a
    // save.
    EXPECT_GE(entries.size(), 2004);
}

TEST(CBoolTest, TrueExactlyForTheFiveWords)
{
    // Case is ignored but spaces are not: the text must match a word entirely.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"tRuE", true}, {"1", true},   {"t", true},
        {"T", true},    {"yes", true},  {"YES", true},  {"y", true},   {"Y", true},
        {"0", false},   {"false", false}, {"", false},  {" true", false}, {"true ", false},
        {"yes!", false}, {"2", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(core::settings::CBool(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

TEST(SettingReadersTest, BooleanAndNumberRules)
{
    // Unlike CBool, this reader ignores surrounding spaces and does not accept yes.
    EXPECT_TRUE(AppSettings::ToBoolean(QStringLiteral("  true ")));
    EXPECT_FALSE(AppSettings::ToBoolean(QStringLiteral("yes")));
    EXPECT_FALSE(AppSettings::ToBoolean(QString()));
    EXPECT_EQ(AppSettings::ToInteger(QStringLiteral("12abc")), 12);
    EXPECT_EQ(AppSettings::ToInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(AppSettings::ToInteger(QVariant(12.9)), 12);
    // Real numbers are cut towards zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(AppSettings::ToInteger(QVariant(-12.9)), -12);
}

TEST_F(AppSettingsTest, ASaveThatFailsSaysSoInTheLog)
{
    profile.useResourceFolder();
    AppSettings& settings = profile.loadSettings();
    core::app::App::instance()->LogAll = true;
    // A folder where the file should be: no temporary file can take its place.
    QFile::remove(profile.settingsFile());
    ASSERT_TRUE(QDir().mkpath(profile.settingsFile()));
    settings.SetValue("WindowX", qint64(120));
    bool logged = false;
    // Only the start of the message is compared, since the reason for the failure may follow the
    // path.
    for (const QString& line : profile.logMessages())
        logged = logged || line.startsWith("Could Not Save XML File: " + QDir::toNativeSeparators(profile.settingsFile()));
    EXPECT_TRUE(logged) << profile.logMessages().join("\n").toStdString();
}

} // namespace
