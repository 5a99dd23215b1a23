#pragma once

#include "mapview/MapMenuEntry.h"

#include <memory>

class MapCanvas;
class MapMenuServices;
class QWidget;

// The map's context menu: what a right click offers for what lies under the pointer (a member,
// else a marker, else the bare map) and the commands of its entries. It reads and drives the
// canvas; the windows and writers beyond the canvas it reaches through MapMenuServices.
//
// An entry is matched to its command by its tag first, then by its text: a member's entry of
// the "Users" submenu and the entries of the style submenus carry texts from outside (member
// and font names), which must never run the command whose text they happen to spell.
//
// The style, colour and marker commands act on the member or marker the menu was built for
// (the entry's subject), not on what lies under the pointer when they run: showing the pop-up
// can send the canvas a Leave, which forgets the hover. A marker a command took off the map is
// no longer under the pointer afterwards, and the map is repainted without it.
class MapContextMenu {
public:
    MapContextMenu(MapCanvas& map, MapMenuServices& services) : mMap(map), mServices(services) {}

    /// The menu for the canvas as it stands: a root entry whose children are the menu.
    std::unique_ptr<MapMenuEntry> Build() const;
    /// Runs the command of `entry`; nothing for null or an entry without a command.
    void Eval(const MapMenuEntry* entry);

    // The command texts.
    static inline const QString ColorText = QStringLiteral("Color...");
    static inline const QString EditMarkerText = QStringLiteral("Edit Marker");
    static inline const QString DeleteMarkerText = QStringLiteral("Delete Marker");
    static inline const QString CreateLinkText = QStringLiteral("Create HTML Link");
    static inline const QString ClearTemporaryText = QStringLiteral("Clear Temporary Markers");
    static inline const QString FollowPlayerText = QStringLiteral("Follow Player");
    static inline const QString SetDestinationText = QStringLiteral("Set Destination");
    static inline const QString ClearDestinationText = QStringLiteral("Clear Destination");
    static inline const QString CenterOnCharacterText = QStringLiteral("Center On Character");
    static inline const QString NextCharacterText = QStringLiteral("Next Character");
    static inline const QString SetDestinationHereText = QStringLiteral("Set Destination Here");
    static inline const QString AddMarkerHereText = QStringLiteral("Add Marker Here");
    static inline const QString CenterHereText = QStringLiteral("Center Here");
    static inline const QString CopyCoordinatesText = QStringLiteral("Copy Coordinates");
    // The tags of the style submenus.
    static inline const QString FontTag = QStringLiteral("font");
    static inline const QString SizeTag = QStringLiteral("size");
    static inline const QString HealthbarTag = QStringLiteral("hbsize");

    // The member-style commands, also for the find window's member list.
    /// Sets the member's style `style` (one of the tags above) to `value` and records it under
    /// the member's name; any other style does nothing.
    static void SetMemberStyle(core::model::MapMembers& member, const QString& style, const QString& value);
    /// Asks for the member's colour ("Select a Color", no alpha) over `parent` and, when one
    /// is chosen, sets and records it.
    static void ChooseMemberColor(MapMenuServices& services, core::model::MapMembers& member, QWidget* parent);

private:
    void memberMenu(MapMenuEntry& root) const;
    void markerMenu(MapMenuEntry& root) const;
    void mapMenu(MapMenuEntry& root) const;
    void usersMenu(MapMenuEntry& users) const;

    /// True when the tag alone decides the entry: a member to follow or a style to set.
    bool evalByTag(const MapMenuEntry& entry);
    /// True when the text named a command.
    bool evalByText(const MapMenuEntry& entry);

    void forgetGoneMarker();
    void chooseMemberColor();
    void editMarker();
    void deleteMarker();
    void clearTemporaryMarkers();
    void followMember(const std::shared_ptr<core::model::MapMembers>& member);
    void setDestination(const MapMenuEntry& entry);
    void toggleCenterOnCharacter(const MapMenuEntry& entry);
    void addMarkerHere();
    void centerHere(const MapMenuEntry& entry);
    void copyCoordinates(const MapMenuEntry& entry);
    void setMemberStyle(const QString& style, const QString& value);

    MapCanvas& mMap;
    MapMenuServices& mServices;
};
