#pragma once

#include <QStringList>

#include <memory>

class ClientSelect;
class MapCanvas;
class QAction;
class QMenu;

// The map's menu system: the top titles "File", "Find", "Markers", "View" and "Go", whose
// menus pop up from the map's on-map controls. Made once by the main window (MainMenu) for its
// map; the menus of each title are built afresh whenever asked for.
class MapMainMenu {
public:
    explicit MapMainMenu(MapCanvas& map);

    /// The map the menus act on.
    MapCanvas& Map() const { return mMap; }
    /// The top titles, in their order.
    static const QStringList& Titles();

    /// The menu of top title `title`, built afresh. Its items come with the menus' own
    /// commands; until then it holds none.
    std::unique_ptr<QMenu> Menu(const QString& title) const;
    /// The tracked characters of `selector` (each item's data its place in the list, the
    /// followed one checked), then "Next Character" (data -1).
    static std::unique_ptr<QMenu> CharacterMenu(const ClientSelect* selector);

private:
    MapCanvas& mMap;
};
