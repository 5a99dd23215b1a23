#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class MapCanvas;
class QWidget;
struct MapMenuEntry;
namespace core::model {
class MapMarker;
}

// What the map's context menu reaches beyond the canvas: the pop-up itself and the colour
// dialog (plain Qt, done here), and the windows and writers of the folders above the map (the
// marker windows, the marker-pack writer, the client selector), which the main window provides
// (ContextMenuServices). Without them those commands do nothing. Tests replace any of them.
class MapMenuServices {
public:
    virtual ~MapMenuServices() = default;

    /// Shows the children of `root` at global point `at` and waits: the picked entry, or null
    /// when the menu was dismissed.
    virtual const MapMenuEntry* PopUp(const MapMenuEntry& root, QPoint at, QWidget* parent);
    /// Asks for a colour starting at `start`, titled `prompt`, without alpha; none on cancel.
    virtual std::optional<QColor> ChooseColor(const QColor& start, const QString& prompt, QWidget* parent);

    /// Opens the add/edit marker window over the map's window and waits until it closes; it
    /// reads the map's isEdit and OnMap to know what to fill in.
    virtual void OpenAddMarker(MapCanvas& map) {}
    /// Shows the marker-link window for the map's MarkerOver, without waiting.
    virtual void OpenMarkerLink(MapCanvas& map) {}
    /// Deletes `marker` from its pack file and from the map's markers.
    virtual void RemoveMarkerFromFile(const QString& category, const std::shared_ptr<core::model::MapMarker>& marker) {}
    /// Follows the user's next local character.
    virtual void SelectNextCharacter() {}
};
