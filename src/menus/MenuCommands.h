#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>

#include <memory>

class MapCanvas;
class MapHost;
class QWidget;
class ServerInfo;
namespace core::model {
class MapMarker;
}

// What the entries of the map's main menus do, one small function per command. The windows
// of the folders above the map are opened through their own openers; a window this build does
// not have yet leaves one line in the debug log instead.
//
// Before a command shows a window modally over the map it takes the map's window out of the
// top-most band (LeaveTopMost) and never puts it back: the main window restores its
// stay-on-top state when it is activated again.
namespace MenuCommands {

/// Takes `window` out of the top-most band when it is in it.
void LeaveTopMost(QWidget& window);

// File
/// Forgets the selected network (its setting stays) and closes the link for good.
void Disconnect(MapHost& host);
/// Joins `network`: refused while the display name is the default one; otherwise stored as
/// the selected network, and when it names a server the link is made to it anew.
void ChooseNetwork(MapHost& host, const std::shared_ptr<ServerInfo>& network);
/// Asks the update service, telling the outcome whatever it is.
void CheckForUpdates();
void AdminOptions(MapCanvas& map);
void About(MapCanvas& map);
void Settings();
/// Opens `address` in the user's browser; says so, naming it, when no browser opened.
void OpenWebPage(const QString& address);
/// Quits the program with exit code 0.
void Exit();

// Find
void FindUserOrMarker(MapCanvas& map);
void GoToCoordinates(MapCanvas& map);

// View
/// Shows the atlas, a free window without an owner, or brings the open one forward.
void OpenAtlas(MapCanvas& map);

// Markers
void SelectMarkers(MapCanvas& map);
/// A new add-marker window, at the own character's place and facet when there is one.
void AddNewMarker(MapCanvas& map);
void AddBulkMarkers(MapCanvas& map);
/// Removes the followed character's corpse markers from `markers`; the rest keep their order.
void ClearTemporaryMarkers(QList<std::shared_ptr<core::model::MapMarker>>& markers);
void ImportExportMarkers(MapCanvas& map);
void ImportZID(MapCanvas& map);

// View
/// Centring on the own character switched to the opposite of `shownChecked`, the check mark
/// the menu showed when it was built; following a group member ends either way.
void CenterOnCharacter(MapCanvas& map, bool shownChecked);
/// Logs the choice, then follows the next character (MapHost::NextCharacter).
void NextCharacter(MapHost& host);
/// The display flags of the map that the View menu switches, each stored under its key.
enum class MapFlag { ShowPlayerMarker, ShowPlayerHealth, ShowOthersHealth, RotateMap, ShowCoords };
/// Switches `flag` through the map's setter and stores the map's flag as it then stands.
void ToggleMapFlag(MapCanvas& map, MapFlag flag);
/// Stay-on-top switched to the opposite of `shownChecked` (the stored "OnTop" the menu
/// showed, not the window's state) and stored.
void KeepOnTop(MapHost& host, bool shownChecked);
/// Empties the own character's trail, keeping the list, and repaints.
void ClearMovementTrail(MapCanvas& map);
/// One zoom step ("ZoomDelta" percent) in (`steps` 1) or out (-1) about the map's centre; the
/// map refuses a level outside its limits.
void Zoom(MapCanvas& map, int steps);
/// Stores `percent` as "WindowAlpha" and gives the map's window that opacity.
void WindowOpacity(MapCanvas& map, qint64 percent);
/// Stores `percent` as "MarkerTrans" and draws the map's markers at it at once.
void MarkerOpacity(MapCanvas& map, qint64 percent);
/// Shows the one chat window, without a parent.
void Chat();
/// Shows the one boat window over the map's window.
void Boat(MapCanvas& map, const MapHost& host);

} // namespace MenuCommands
