/*
 * Chooses and plays the two alarm sounds through one pair of helpers; the public functions only
 * pick which settings go in. panicPath turns a path setting into a file name, and playPanic asks
 * the switch first, then hands that file to the sound player or beeps.
 */
#include "core/ui/PanicSounds.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "platform/Services.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFileInfo>

using namespace core::app;
using namespace core::settings;

namespace core::ui {

namespace {

QString panicPath(const SettingOption& pathOption)
{
    // mySettings may be null; the path is then empty, and playPanic stays silent.
    AppSettings* settings = App::instance()->mySettings.get();
    if (!settings)
        return QString();
    const QString folder = QDir::fromNativeSeparators(CoreOptions::ResourcePath.text(*settings));
    const QString ownFile = pathOption.text(*settings);
    // The folder is tested with forward slashes, Qt's own form; only the result goes back to
    // native ones.
    if (ownFile.isEmpty() && QFileInfo(folder).isDir())
        return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("alert.mp3")));
    return ownFile;
}

void playPanic(const SettingOption& switchOption, const SettingOption& pathOption)
{
    AppSettings* settings = App::instance()->mySettings.get();
    if (!settings || !switchOption.boolean(*settings))
        return;
    const QString path = panicPath(pathOption);
    platform::SoundPlayer& player = platform::service<platform::SoundPlayer>();
    // Catches an unset file without a resource folder, and also a path that names a directory.
    if (path.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
        player.beep();
        return;
    }
    player.play(path.toStdString());
}

} // namespace

QString GetPanicPathLocal()
{
    return panicPath(CoreOptions::PanicSoundLocalPath);
}

QString GetPanicPathRemote()
{
    return panicPath(CoreOptions::PanicSoundRemotePath);
}

void PlayPanicLocal()
{
    playPanic(CoreOptions::PanicSoundLocal, CoreOptions::PanicSoundLocalPath);
}

void PlayPanicRemote()
{
    playPanic(CoreOptions::PanicSoundRemote, CoreOptions::PanicSoundRemotePath);
}

} // namespace core::ui
