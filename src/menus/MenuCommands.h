#pragma once

#include <QList>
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
void ImportZID();

} // namespace MenuCommands
