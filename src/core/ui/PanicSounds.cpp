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

QString panicPath(const QString& pathKey)
{
    AppSettings* settings = App::instance()->mySettings.get();
    if (!settings)
        return QString();
    const QString folder = QDir::fromNativeSeparators(
        settings->GetText(Keys::ResourcePath, App::DefaultResourcePath()));
    const QString ownFile = settings->GetText(pathKey, QString());
    if (ownFile.isEmpty() && QFileInfo(folder).isDir())
        return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("alert.mp3")));
    return ownFile;
}

void playPanic(const QString& switchKey, const QString& pathKey)
{
    AppSettings* settings = App::instance()->mySettings.get();
    if (!settings || !settings->GetBoolean(switchKey, QStringLiteral("False")))
        return;
    const QString path = panicPath(pathKey);
    platform::SoundPlayer& player = platform::service<platform::SoundPlayer>();
    if (path.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
        player.beep();
        return;
    }
    player.play(path.toStdString());
}

} // namespace

QString GetPanicPathLocal()
{
    return panicPath(Keys::PanicSoundLocalPath);
}

QString GetPanicPathRemote()
{
    return panicPath(Keys::PanicSoundRemotePath);
}

void PlayPanicLocal()
{
    playPanic(Keys::PanicSoundLocal, Keys::PanicSoundLocalPath);
}

void PlayPanicRemote()
{
    playPanic(Keys::PanicSoundRemote, Keys::PanicSoundRemotePath);
}

} // namespace core::ui
