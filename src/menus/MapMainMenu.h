#pragma once

#include "mapview/MapMenuEntry.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class MapCanvas;
class MapHost;

// The map's menu system: the top titles "File", "Find", "Markers", "View" and "Go", whose
// menus pop up from the map's on-map controls and the menu bar strip. Made once by the main
// window (MainMenu) for its map; each title's menu is built afresh whenever asked for, so its
// checks and enabled states show that moment, and builders change nothing.
//
// Every entry a menu hands out carries the title it was registered under (Register), and
// Handle routes a chosen entry to that title's evaluator: an entry made outside the frame has
// no title and reaches nothing. Nothing is kept once a menu is gone. The commands reach the
// map and, through Map().Host(), the window that holds it.
class MapMainMenu {
public:
    explicit MapMainMenu(MapCanvas& map);
    virtual ~MapMainMenu() = default;

    /// The map the menus act on.
    MapCanvas& Map() const { return mMap; }
    /// The five top items, in their order: "File", "Find", "Markers", "View", "Go".
    static const QStringList& Titles();
    /// The titles the "menu" control shows: all five, "Go" only when `goAvailable`.
    static QStringList ShownTitles(bool goAvailable);

    /// The menu of top title `title` (letter case ignored), built afresh and registered under
    /// `title` as spelled; none for any other title, or when the title's builder gives none.
    std::unique_ptr<MapMenuEntry> Menu(const QString& title);
    /// The tracked characters (each tagged with its character, the followed one checked), or
    /// "No characters found"; then "Next Character". Registered under "View".
    std::unique_ptr<MapMenuEntry> CharacterMenu();
    /// An untitled root holding the menu of each of `titles` that has one, in that order.
    std::unique_ptr<MapMenuEntry> Root(const QStringList& titles);
    /// Runs the evaluator of the title `entry` was registered under; nothing for none, or for
    /// an entry that no menu registered.
    void Handle(const MapMenuEntry* entry);
    /// Records `title` in `menu` and in every entry below it, parent before children.
    static void Register(MapMenuEntry& menu, const QString& title);

    // The one road of every pop-up: build, show through the map's menu services, handle.
    /// The "menu" control: the shown titles' menus.
    void PopUpMainMenu(QPoint at);
    /// The "character" control: the characters menu.
    void PopUpCharacterMenu(QPoint at);
    /// `titles`' menus under one root (the menu bar strip's overflow).
    void PopUpTitles(const QStringList& titles, QPoint at);

protected:
    // Each title's builder and evaluator. A builder returns a new top item whose text is its
    // title; an evaluator takes the chosen entry, or none.
    virtual std::unique_ptr<MapMenuEntry> Menu_Build_File();
    virtual std::unique_ptr<MapMenuEntry> Menu_Build_Find();
    virtual std::unique_ptr<MapMenuEntry> Menu_Build_Markers();
    virtual std::unique_ptr<MapMenuEntry> Menu_Build_View();
    virtual std::unique_ptr<MapMenuEntry> Menu_Build_Go();
    virtual void Menu_Eval_File(const MapMenuEntry* entry);
    virtual void Menu_Eval_Find(const MapMenuEntry* entry);
    virtual void Menu_Eval_Go(const MapMenuEntry* entry);
    virtual void Menu_Eval_Markers(const MapMenuEntry* entry);
    virtual void Menu_Eval_View(const MapMenuEntry* entry);

    /// The window that holds the map, null while the map has none.
    MapHost* Host() const;

private:
    void networkMenu(MapMenuEntry& network) const;
    void popUp(const MapMenuEntry& root, QPoint at);

    MapCanvas& mMap;
};
