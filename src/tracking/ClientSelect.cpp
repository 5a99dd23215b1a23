/*
 * Keeps the list of characters and the followed one in step, and announces each change by signal.
 * Characters enter by two ways: the scan compares the windows found with the listed links, while
 * loopback characters are added and removed by direct calls. A scan drops before it adds and
 * chooses whom to follow only at the end, so its earlier steps leave a gap in the following that
 * followFirstOrNone closes. The other changes of the followed character go through Follow.
 */
#include "tracking/ClientSelect.h"

#include "core/log/DebugLog.h"
#include "platform/Services.h"
#include "tracking/UOA_API.h"
#include "tracking/UOAssistMessage.h"
#include "tracking/UOPosition.h"
#include "tracking/modProc.h"

using core::log::LogMessage;

ClientSelect::ClientSelect(QObject* parent) : QObject(parent) {}

ClientSelect::~ClientSelect() = default;

void ClientSelect::AddBrowserCharacter(const std::shared_ptr<TrackedCharacter>& character)
{
    if (!character || mClients.contains(character))
        return;
    mClients.append(character);
    // Announced before it can be followed, so handlers know a character by the time
    // FollowedChanged names it.
    emit ClientAdded(this, character);
    if (!mFollowed)
        Follow(character);
}

QString ClientSelect::ClientName(const std::shared_ptr<TrackedCharacter>& character) const
{
    if (!character)
        return QString();
    const QString name = character->CharacterName();
    if (!name.isEmpty())
        return name;
    if (character->IsEnhancedClient())
        return QStringLiteral("Enhanced Client");
    // The number is the place in the list counted from 1, so it shifts when an earlier character
    // is removed; the third listed is "Client 3".
    return QStringLiteral("Client ") + QString::number(mClients.indexOf(character) + 1);
}

void ClientSelect::FindClients()
{
    // Read before the links are dropped, because unlist clears the followed character silently and
    // the last step could not tell otherwise.
    const bool wasFollowing = mFollowed != nullptr;
    LogMessage(QStringLiteral("Searching for UOA windows..."));
    QList<platform::WindowHandle> windows;
    // Each search resumes after the window found last, starting from 0; a result below 1 ends it.
    for (platform::WindowHandle window = FindWindowEx(0, UOAssistMessage::WindowName); window >= 1;
         window = FindWindowEx(window, UOAssistMessage::WindowName))
        windows.append(window);
    dropClosedLinks(windows);
    addNewLinks(windows);
    checkEnhancedClient();
    followFirstOrNone(wasFollowing);
}

// From the last listed to the first, so the places of those still to visit stay as they were.
void ClientSelect::dropClosedLinks(const QList<platform::WindowHandle>& windows)
{
    for (qsizetype i = mClients.size() - 1; i >= 0; --i) {
        // The cast gives null for a character that is not a UOA_API link, so this step leaves
        // those listed.
        const auto link = std::dynamic_pointer_cast<UOA_API>(mClients[i]);
        if (!link || windows.contains(link->OverridehWnd))
            continue;
        LogMessage(QStringLiteral("UOA window closed: ") + QString::number(link->OverridehWnd));
        // Taken off the list before the stop and the event, so that handlers see the list without
        // it; the local pointer keeps the link alive until then.
        unlist(i);
        StopClient(link);
        emit ClientRemoved(this, link);
    }
}

// A link's thread starts after ClientAdded, so that the handlers are connected before it can
// report anything.
void ClientSelect::addNewLinks(const QList<platform::WindowHandle>& windows)
{
    for (platform::WindowHandle window : windows) {
        // A window that already has a link keeps it, so repeated scans neither duplicate nor
        // restart links.
        if (IndexOfHandle(window) != -1)
            continue;
        LogMessage(QStringLiteral("Found UOA Window: ") + QString::number(window));
        const auto link = std::make_shared<UOA_API>();
        link->OverridehWnd = window;
        mClients.append(link);
        emit ClientAdded(this, link);
        link->Start();
    }
}

// The reader keeps running whether it is listed or not.
void ClientSelect::checkEnhancedClient()
{
    if (!mECClient)
        return;
    const qsizetype index = mClients.indexOf(mECClient);
    const bool present = mECClient->IsPresent();
    // Only a mismatch between listing and presence acts; when both agree, the scan changes nothing
    // and raises no event.
    if (index < 0 && present) {
        LogMessage(QStringLiteral("Enhanced Client character found."));
        mClients.append(mECClient);
        emit ClientAdded(this, mECClient);
    } else if (index >= 0 && !present) {
        LogMessage(QStringLiteral("Enhanced Client closed."));
        unlist(index);
        emit ClientRemoved(this, mECClient);
    }
}

// Takes the character off the list; a followed one is forgotten without an event, the end of
// the scan decides whom to follow.
void ClientSelect::unlist(qsizetype index)
{
    // Compared before the removal, after which this index would name the next entry or none.
    if (mClients[index] == mFollowed)
        mFollowed = nullptr;
    mClients.removeAt(index);
}

platform::WindowHandle ClientSelect::FindWindowEx(platform::WindowHandle after, const char* windowClass) const
{
    return platform::service<platform::Desktop>().findWindow(windowClass, after);
}

qsizetype ClientSelect::IndexOfHandle(platform::WindowHandle window) const
{
    for (qsizetype i = 0; i < mClients.size(); ++i)
        if (const auto link = std::dynamic_pointer_cast<UOA_API>(mClients[i]); link && link->OverridehWnd == window)
            return i;
    return -1;
}

void ClientSelect::StopClient(const std::shared_ptr<UOA_API>& link)
{
    if (!link)
        return;
    // A link without a wnd_Proc has no handle to unregister, but is stopped all the same.
    if (link->wnd_Proc)
        modProc::UnregisterInstance(link->wnd_Proc->Handle());
    link->Stop();
}

void ClientSelect::Follow(const std::shared_ptr<TrackedCharacter>& character)
{
    // Following the same character again raises no event. A null character passes the list check
    // below and so ends the following.
    if (character == mFollowed)
        return;
    if (character && !mClients.contains(character))
        return;
    // Set before the event, so a handler that asks Followed() already gets the new character.
    mFollowed = character;
    LogMessage(QStringLiteral("Following ") + ClientName(character));
    emit FollowedChanged(this, character);
}

void ClientSelect::RemoveBrowserCharacter(const std::shared_ptr<TrackedCharacter>& character)
{
    if (!character || !mClients.contains(character))
        return;
    mClients.removeOne(character);
    emit ClientRemoved(this, character);
    // The character has left the list by now, so the first entry is a different one; an emptied
    // list passes null.
    if (character == mFollowed)
        Follow(mClients.isEmpty() ? nullptr : mClients.first());
}

void ClientSelect::SelectNext()
{
    if (mClients.isEmpty()) {
        FindClients();
        return;
    }
    const qsizetype next = mClients.indexOf(mFollowed) + 1; // -1 + 1 when nothing is followed
    // With three listed and the third followed, next is 3, which is past the end, so the first is
    // taken. With a single one listed, Follow sees no change and returns.
    Follow(next < mClients.size() ? mClients[next] : mClients.first());
}

void ClientSelect::StopAll()
{
    // The loop runs over a copy, so that an entry unlisted while its source stops cannot disturb
    // it.
    const QList<std::shared_ptr<TrackedCharacter>> copy = mClients;
    for (const auto& character : copy) {
        if (const auto link = std::dynamic_pointer_cast<UOA_API>(character))
            StopClient(link);
        else
            character->StopTracking();
    }
}

// The last step of a scan: a list without a followed character follows its first one; a list
// that emptied while a character was followed follows none, with the event.
void ClientSelect::followFirstOrNone(bool wasFollowing)
{
    if (!mFollowed && !mClients.isEmpty()) {
        Follow(mClients.first());
    } else if (mClients.isEmpty() && wasFollowing) {
        // Follow(nullptr) would return early here, as unlist has already cleared the followed
        // character; the event is therefore raised directly.
        mFollowed = nullptr;
        LogMessage(QStringLiteral("Following "));
        emit FollowedChanged(this, nullptr);
    }
}
