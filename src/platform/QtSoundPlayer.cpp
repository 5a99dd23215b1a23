#include "platform/Services.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QMediaPlayer>
#include <QUrl>

namespace platform {
namespace {

// One player per sound, so that a second alarm does not cut the first one short; each goes
// when its sound has ended or failed.
class QtSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string& nativePath) override
    {
        auto* player = new QMediaPlayer(qApp);
        player->setAudioOutput(new QAudioOutput(player));
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                player->deleteLater();
        });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
        player->setSource(QUrl::fromLocalFile(QDir::fromNativeSeparators(QString::fromStdString(nativePath))));
        player->play();
    }

    void beep() override { QApplication::beep(); }
};

} // namespace

template <>
std::unique_ptr<SoundPlayer> makeDefaultService<SoundPlayer>()
{
    return std::make_unique<QtSoundPlayer>();
}

} // namespace platform
