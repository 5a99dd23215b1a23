#include "travel/modGlobal.h"

#include "core/log/DebugLog.h"
#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "mapview/MapHost.h"
#include "platform/Desktop.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"
#include "tracking/UOA_API.h"
#include "travel/VB.h"

#include <QDeadlineTimer>

#include <chrono>
#include <thread>

namespace modGlobal {
namespace {

const QString SayPrefix = QStringLiteral("/s ");

QString handleText(qint64 handle)
{
    return QStringLiteral("0x") + QString::number(handle, 16);
}

// A destination picked with Enter is typed while the user still holds that Enter: the server
// then counts the phrase's closing Enter as the same, still held key and lets the window see no
// press of it. So the typing waits, a little while at most, until the user's Enter is up.
void waitForEnterReleased()
{
    const platform::Keyboard& keyboard = platform::service<platform::Keyboard>();
    const QDeadlineTimer deadline(std::chrono::milliseconds(1000));
    while (keyboard.enterDown() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The key string of a phrase: the phrase and the Enter that sends it.
QString keys(const QString& said)
{
    return said + QLatin1Char('~');
}

// What the user is told of a phrase that was not typed, and why.
QString NotTypedText(const QString& said, const QString& reason)
{
    return QStringLiteral("\"%1\" was not typed into the game: %2.").arg(said, reason);
}

// Why a phrase with characters no key of the keyboard layout types was refused, naming them.
QString KeylessReason(const QString& keyless)
{
    QStringList characters;
    for (const char32_t character : keyless.toUcs4())
        characters << QLatin1Char('"') + QString::fromUcs4(&character, 1) + QLatin1Char('"');
    return QStringLiteral("the keyboard layout has no key for %1").arg(characters.join(QStringLiteral(", ")));
}

} // namespace

void SayPortal(const MapHost& host, const QString& phrase)
{
    const bool followedEnhanced = host.FollowedIsEnhancedClient();
    QString said = phrase;
    qint64 window = host.FollowedWindowHandle();
    if (followedEnhanced)
        said = SayPrefix + said;
    else if (window == 0)
        window = host.UOA_API1().GetWindowHandle();
    if (window == 0 && Current_Char) {
        window = Current_Char->hWnd;
        // Never twice: a phrase for the followed Enhanced Client has its prefix already.
        if (Current_Char->Type == core::model::ClientType::Enhanced && !followedEnhanced)
            said = SayPrefix + said;
    }

    // Typing goes to whatever window has the focus, so it waits for the game's window: with
    // none, one that closed or one that stayed behind, the phrase and its Enter would land in
    // another program (our map, a chat, a terminal).
    if (window == 0) {
        core::log::LogMessage(QStringLiteral("SayPortal: no game window to say \"%1\" in").arg(phrase));
        return;
    }
    TypeIntoGameWindow(window, said, QStringLiteral("SayPortal"),
                       [&host](const QString& text) { host.ShowNotice(text); });
}

bool TypeIntoGameWindow(qint64 window, const QString& said, const QString& who, const TypingNotice& notice)
{
    // Whatever stops the phrase, the player pressed something and sees nothing happen in the
    // game, so every way out without the keys is told.
    const auto tell = [&](const QString& logged, const QString& reason) {
        core::log::LogMessage(who + QStringLiteral(": ") + logged);
        notice(NotTypedText(said, reason));
        return false;
    };
    const auto refuse = [&](const QString& keyless) {
        const QString reason = KeylessReason(keyless);
        return tell(NotTypedText(said, reason), reason);
    };
    // A client that never named its window (a record without a handle) has none to close.
    if (!platform::service<platform::Desktop>().isWindow(window))
        return tell(QStringLiteral("the game window %1 is gone").arg(handleText(window)),
                    window == 0 ? QStringLiteral("the game window is not known")
                                : QStringLiteral("the game window has closed"));
    try {
        // Checked before the game comes to the front, so a phrase the layout cannot type
        // leaves the user where they are, with the notice.
        if (const QString keyless = VB::UntypableCharacters(keys(said)); !keyless.isEmpty())
            return refuse(keyless);
        // Keys typed now would go to the window in front.
        if (!VB::AppActivateByHandle(window))
            return tell(QStringLiteral("the game window %1 did not come to the front").arg(handleText(window)),
                        QStringLiteral("the game window did not come to the front"));
        waitForEnterReleased();
        // The layout may change while the game comes to the front; typing looks the keys up
        // again and names what it found missing then.
        if (const QString keyless = VB::SendKeysOrKeyless(keys(said)); !keyless.isEmpty())
            return refuse(keyless);
    } catch (const std::exception& error) {
        // A desktop without the key functions (a display without XTEST): nothing was typed.
        return tell(QStringLiteral("typing into the game window %1 failed: %2")
                        .arg(handleText(window), QString::fromLocal8Bit(error.what())),
                    QStringLiteral("the program cannot type into other windows on this desktop"));
    }
    return true;
}

} // namespace modGlobal
