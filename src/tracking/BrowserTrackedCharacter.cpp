/*
 * Answers the tracked-character questions straight from the connection's public fields,
 * substituting a fixed name while none is reported; to stop tracking is to disconnect the socket,
 * since both are one object.
 */
#include "tracking/BrowserTrackedCharacter.h"

using namespace core::model;

BrowserTrackedCharacter::BrowserTrackedCharacter() : WebSocket(WebSocket::Roles::Server)
{
    setExpectedPath(QString::fromLatin1(BrowserBridgePath));
}

QString BrowserTrackedCharacter::CharacterName()
{
    return Name.isEmpty() ? QStringLiteral("API Character") : Name;
}

qint64 BrowserTrackedCharacter::CharacterFacet()
{
    return Report.facet;
}

std::optional<MapPoint> BrowserTrackedCharacter::CharacterPosition()
{
    return MapPoint{Report.x, Report.y};
}

void BrowserTrackedCharacter::StopTracking()
{
    Disconnect();
}
