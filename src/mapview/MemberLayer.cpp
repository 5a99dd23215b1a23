#include "mapview/MemberLayer.h"

#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"

#include <cstdlib>
#include <limits>

using core::model::MapMembers;

std::shared_ptr<MapMembers> MemberLayer::PlayerAt(QPoint p, const MapFrame& frame) const
{
    std::shared_ptr<MapMembers> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const auto consider = [&](const std::shared_ptr<MapMembers>& member) {
        const auto place = MapRecords::memberPlace(member.get());
        if (!place || place->Facet != frame.Facet)
            return;
        const QPoint drawn = frame.View.XYFromCoords(place->Position);
        const qint64 dx = qint64(p.x()) - drawn.x();
        const qint64 dy = qint64(p.y()) - drawn.y();
        if (std::abs(dx) > 14 || dy < -8 || dy > 24)
            return;
        const qint64 distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = member;
            nearestDistance = distance;
        }
    };
    if (frame.Scene.mySocket) {
        for (const auto& member : frame.Scene.mySocket->Clients)
            consider(member);
    }
    for (const auto& member : frame.Scene.LocalCharacters)
        consider(member);
    return nearest;
}
