#pragma once

#include "core/model/MapPoint.h"
#include "tracking/records/WindowInstance.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <variant>
#include <vector>

class MapFacet;
class ServerInfo;
class TrackedCharacter;
namespace core::model {
class MapMarker;
class MapMembers;
}

// One entry of the program's menus, as a plain tree that needs no window: the map's context
// menu and the map's main menus (menus/) are built afresh each time as such a tree, popped up
// as a QMenu (MapPopupMenu) and the picked entry handed to its evaluator. Tests read it without
// showing anything.
//
// The tag is what the entry carries besides its text: the member, the marker, the map point,
// the character, the facet, the network or the game window it acts on, a whole number, or a
// text (a style, a phrase). Evaluators ask for the kind they expect and never convert: an empty
// text is still a text, and a number is never one. A separator is a kind of its own that only
// a builder makes (AddSeparator), so no text, "-" included, ever turns an entry into a line. An
// entry with children is a submenu.
//
// The subject is the member or marker the menu was built for, on the entries whose command
// acts on it (the style, colour and marker commands). Showing the pop-up can take the pointer
// off the canvas, which forgets what lay under it, so those commands take it from here.
struct MapMenuEntry {
    using TagValue = std::variant<std::monostate, std::shared_ptr<core::model::MapMembers>,
                                  std::shared_ptr<core::model::MapMarker>, core::model::MapPoint, QString, qint64,
                                  std::shared_ptr<TrackedCharacter>, std::shared_ptr<MapFacet>,
                                  std::shared_ptr<ServerInfo>, WindowInstance>;
    using SubjectValue = std::variant<std::monostate, std::shared_ptr<core::model::MapMembers>,
                                      std::shared_ptr<core::model::MapMarker>>;


    MapMenuEntry() = default;
    MapMenuEntry(QString text, TagValue tag) : Text(std::move(text)), Tag(std::move(tag)) {}

    QString Text;
    TagValue Tag;
    SubjectValue Subject;
    bool Enabled = true;
    bool Checked = false;
    QImage Icon;  // null: none
    QString Name; // an optional name an evaluator may look at; empty unless a builder sets one
    /// The top title of the main menus this entry was registered under; empty for an entry
    /// that no menu frame registered.
    QString Title;
    std::vector<std::unique_ptr<MapMenuEntry>> Children;

    /// Appends a child made of `text` and `tag` and returns it.
    MapMenuEntry& Add(const QString& text, TagValue tag = {});
    /// Appends a separator line.
    void AddSeparator();
    bool IsSeparator() const { return mSeparator; }
    bool IsSubmenu() const { return !Children.empty(); }

    /// The tag when it holds a `T`, else null.
    template <class T>
    const T* TagAs() const { return std::get_if<T>(&Tag); }

    /// The first child whose text is `text` exactly; null when none.
    const MapMenuEntry* Child(const QString& text) const;

private:
    bool mSeparator = false;
};
