#pragma once

#include "core/model/TrailPosition.h"
#include "mapview/HouseStore.h"

#include <QList>
#include <QString>

#include <memory>

class ClientSocket;
namespace core::model {
class MapMarker;
class MapMembers;
}

// What the map shows, apart from the facet picture: the markers, the other members (the
// server socket's list), the user's own member and other local characters, the destination
// and the trail, the houses and boats. The main window and the tools write it; the layers read it.
struct MapScene {
    using MarkerList = QList<std::shared_ptr<core::model::MapMarker>>;

    /// The markers the map draws. The main window makes it App::Markers at its opening, so
    /// that the application and the map share one list; never null.
    MarkerList* myMarkers = &OwnMarkers;
    /// The markers until the main window hands over App::Markers.
    MarkerList OwnMarkers;
    std::shared_ptr<core::model::MapMembers> UserMember;
    QList<std::shared_ptr<core::model::MapMembers>> LocalCharacters;
    ClientSocket* mySocket = nullptr; // the main window's, for the whole run
    QString FollowedCharacterName;
    std::shared_ptr<core::model::MapMarker> Destination;
    /// The own character's trail, newest point first.
    QList<std::shared_ptr<core::model::TrailPosition>> MovementTrail;
    /// The member whose panic flash runs; null when none.
    std::shared_ptr<core::model::MapMembers> panicPlayer;
    /// The houses, boats and house pieces reported (Buildings and the piece store).
    HouseStore Houses;
    /// The panic flash's transparency now: 255 invisible, 200 its strongest.
    int panicOpacity = 255;

    /// The name the map writes beside `member`: for the own member (the very record) the
    /// followed character's name when it is not blank, else the member's user name.
    QString MemberLabel(const core::model::MapMembers* member) const;
};
