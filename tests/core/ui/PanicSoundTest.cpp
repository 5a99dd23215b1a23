/*
 * Checks which sound the local and remote panic alarms make, which file path each resolves to, and
 * that the built alert.mp3 decodes to real audio. The first test is a table: each row rebuilds the
 * folders, files and settings, plays both alarms into the profile's recording player and reduces
 * the record to one Heard value. The second asks only for the paths and changes the settings
 * between calls. The last needs no profile; it runs Qt's asynchronous decoder and waits for its
 * signals.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/ui/PanicSounds.h"

#include <QAudioDecoder>
#include <QAudioFormat>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace core::settings;

namespace {

// Nothing stands for silence and also for any record that heard() cannot map to exactly one known
// sound.
enum class Heard { Nothing, Default, Own, Beep };

struct SoundCase {
    const char* name;
    bool localOn, remoteOn;
    bool alertPresent;   // "alert.mp3" in the resource folder
    const char* ownFile; // "" none, "present" an existing file, "missing" a path to nothing
    bool folderPresent;
    Heard local, remote;
};

class PanicSoundTest : public ProfileTest {
protected:
    // Clears the player's record first, so the result covers this one call of play. A lone beep
    // gives Beep, a lone file is told apart by comparing its path with ownPath() and alertPath(),
    // and a beep together with a file gives Nothing.
    Heard heard(void (*play)())
    {
        auto& player = profile.soundPlayer();
        player.played.clear();
        player.beeps = 0;
        play();
        if (player.beeps == 1 && player.played.empty())
            return Heard::Beep;
        if (player.beeps != 0 || player.played.size() > 1)
            return Heard::Nothing; // never more than one sound
        if (player.played.empty())
            return Heard::Nothing;
        const QString path = QString::fromStdString(player.played.front());
        return path == ownPath() ? Heard::Own : path == alertPath() ? Heard::Default : Heard::Nothing;
    }

    QString alertPath() const { return QDir(profile.resourceFolder()).filePath("alert.mp3"); }
    QString ownPath() const { return QDir(profile.documents()).filePath("mine.mp3"); }
};

TEST_F(PanicSoundTest, WhichSoundEachAlarmMakes)
{
    using H = Heard;
    const SoundCase cases[] = {
        {"both off, file present", false, false, true, "", true, H::Nothing, H::Nothing},
        {"local on plays alert.mp3", true, false, true, "", true, H::Default, H::Nothing},
        {"remote on plays alert.mp3", false, true, true, "", true, H::Nothing, H::Default},
        {"alert.mp3 missing beeps", true, true, false, "", true, H::Beep, H::Beep},
        {"own file wins", true, true, true, "present", true, H::Own, H::Own},
        {"own file missing beeps, no fallback", true, true, true, "missing", true, H::Beep, H::Beep},
        {"own file without resource folder", true, true, false, "present", false, H::Own, H::Own},
        {"no folder and no own file beeps", true, false, false, "", false, H::Beep, H::Nothing},
    };
    for (const auto& c : cases) {
        // The rows share one profile, so what the row before left behind is cleared first. A
        // leftover mine.mp3 would turn a "missing" row into a "present" one.
        TestProfile::resetApplicationState();
        QDir(profile.resourceFolder()).removeRecursively();
        QFile::remove(ownPath());
        if (c.folderPresent)
            QDir().mkpath(profile.resourceFolder());
        if (c.alertPresent)
            writeFile(alertPath(), "mp3");
        if (QString(c.ownFile) == "present")
            writeFile(ownPath(), "mp3");
        AppSettings& settings = profile.loadSettings();
        settings.SetValue("PanicSoundLocal", c.localOn);
        settings.SetValue("PanicSoundRemote", c.remoteOn);
        // "present" and "missing" both store the path of mine.mp3 and differ only in whether the
        // file was written above. A set path without a file must beep, even with alert.mp3 in
        // place.
        const QString own = QString(c.ownFile).isEmpty() ? QString() : ownPath();
        settings.SetValue("PanicSoundLocalPath", own);
        settings.SetValue("PanicSoundRemotePath", own);

        EXPECT_EQ(heard(core::ui::PlayPanicLocal), c.local) << c.name;
        EXPECT_EQ(heard(core::ui::PlayPanicRemote), c.remote) << c.name;
    }
}

TEST_F(PanicSoundTest, FindsTheFileInTheFolderResourcePathNamesNow)
{
    AppSettings& settings = profile.loadSettings();
    const QString other = QDir(profile.root()).filePath("Other");
    QDir().mkpath(other);
    // The test writes no alert.mp3 into this folder, yet its path is expected: the folder's
    // existence decides, so the missing folder "Gone" gives an empty path. An own path comes back
    // as set, whether or not it exists.
    settings.SetValue("ResourcePath", other);
    EXPECT_EQ(core::ui::GetPanicPathLocal(), QDir(other).filePath("alert.mp3"));
    settings.SetValue("ResourcePath", QDir(profile.root()).filePath("Gone"));
    EXPECT_EQ(core::ui::GetPanicPathRemote(), QString());
    settings.SetValue("PanicSoundRemotePath", "/nowhere/own.mp3");
    EXPECT_EQ(core::ui::GetPanicPathRemote(), "/nowhere/own.mp3");
}

TEST(AlertSoundTest, ShippedAlertDecodes)
{
    const QString path = QStringLiteral(CORVANDEL_BINARY_DIR "/resources/Corvandel/alert.mp3");
    ASSERT_TRUE(QFile::exists(path)) << "made by tools/make-alert-sound.sh at build time";
    QAudioDecoder decoder;
    // A format of our own: the decoder converts to it, whatever layout the file decodes to.
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(44100);
    format.setChannelCount(2);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    qint64 frames = 0;
    bool finished = false, failed = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] { frames += decoder.read().frameCount(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { finished = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { failed = true; });
    decoder.start();
    // The decoder's signals arrive only while events are processed, so the loop waits in steps of
    // 10 ms, at most 1000 of them or about 10 seconds, and ends early on success or error.
    for (int wait = 0; wait < 1000 && !finished && !failed; ++wait)
        QTest::qWait(10);
    EXPECT_FALSE(failed) << decoder.errorString().toStdString();
    EXPECT_TRUE(finished);
    EXPECT_GT(frames, 0);
}

} // namespace
