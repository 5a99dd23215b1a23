#include "tracking/ClientSelect.h"

#include "core/modGlobal.h"

using modGlobal::LogMessage;

ClientSelect::ClientSelect(QObject* parent) : QObject(parent) {}

ClientSelect::~ClientSelect() = default;

void ClientSelect::AddBrowserCharacter(const std::shared_ptr<TrackedCharacter>& character)
{
    if (!character || mClients.contains(character))
        return;
    mClients.append(character);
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
    return QStringLiteral("Client ") + QString::number(mClients.indexOf(character) + 1);
}

void ClientSelect::FindClients()
{
    const bool wasFollowing = mFollowed != nullptr;
    LogMessage(QStringLiteral("Searching for UOA windows..."));
    followFirstOrNone(wasFollowing);
}

void ClientSelect::Follow(const std::shared_ptr<TrackedCharacter>& character)
{
    if (character == mFollowed)
        return;
    if (character && !mClients.contains(character))
        return;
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
    Follow(next < mClients.size() ? mClients[next] : mClients.first());
}

void ClientSelect::StopAll()
{
    const QList<std::shared_ptr<TrackedCharacter>> copy = mClients;
    for (const auto& character : copy)
        character->StopTracking();
}

// The last step of a scan: a list without a followed character follows its first one; a list
// that emptied while a character was followed follows none, with the event.
void ClientSelect::followFirstOrNone(bool wasFollowing)
{
    if (!mFollowed && !mClients.isEmpty()) {
        Follow(mClients.first());
    } else if (mClients.isEmpty() && wasFollowing) {
        mFollowed = nullptr;
        LogMessage(QStringLiteral("Following "));
        emit FollowedChanged(this, nullptr);
    }
}
