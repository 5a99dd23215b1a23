#pragma once

#include "core/ui/ImplicitInstance.h"
#include "mapview/MapCanvas.h"

#include <QWidget>

class AtlasCanvas;
class MapMenuBar;
class QComboBox;
class QLabel;

// "Atlas": one whole facet shrunk to fit, with the own character and the coordinates under the
// mouse, chosen in the header strip. It reads the main map's facet once, when it opens, and
// never changes the main map. A free window of its own, one at a time; closing it lets it go.
class wndAtlas : public QWidget, public core::ui::ImplicitInstance<wndAtlas> {
    Q_OBJECT
public:
    /// The atlas of `map`, taking facets from `facets` (the program's facet list when empty).
    explicit wndAtlas(MapCanvas& map, MapCanvas::FacetSource facets = {});

    /// Shows the atlas of `map` without an owner, or brings the open one forward.
    static void ShowFor(MapCanvas& map);

    MapMenuBar* const MapMenuBar1;
    QLabel* const Label1;
    QComboBox* const PopupMenu1;
    QLabel* const lblCoords;
    AtlasCanvas* const AtlasCanvas1;

public slots:
    void PopupMenu1_SelectionChanged(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Opening(MapCanvas& map);
};
