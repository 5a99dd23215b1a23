/*
 * Forwards the host's shared commands to the client selector, which is made on demand, to the
 * socket when there is one, and to the message prompt.
 */
#include "mapview/MapHost.h"

#include "core/ui/Prompts.h"
#include "groupserver/ClientSocket.h"
#include "tracking/ClientSelect.h"

void MapHost::FollowClient(const std::shared_ptr<TrackedCharacter>& character)
{
    EnsureClientSelector().Follow(character);
}

void MapHost::NextCharacter()
{
    EnsureClientSelector().SelectNext();
}

void MapHost::OpenConnection()
{
    if (ClientSocket* socket = Socket())
        socket->Connect();
}

void MapHost::ShowNotice(const QString& text) const
{
    core::ui::ShowMessage(text);
}
