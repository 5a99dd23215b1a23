#pragma once

#include "core/model/MapPoint.h"

#include <QImage>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

namespace core::model {
class MapMarker;
class MapMembers;
}

// One entry of the map's context menu, as a plain tree that needs no window: the canvas builds
// it afresh on every right click, pops it up as a QMenu (MapPopupMenu) and hands the picked
// entry to its command evaluator. Tests read it without showing anything.
//
// The tag is what the entry carries besides its text: the member, the marker or the map point
// it acts on, or the style it sets ("font", "size", "hbsize"). The text "-" is a separator; an
// entry with children is a submenu.
//
// The subject is the member or marker the menu was built for, on the entries whose command
// acts on it (the style, colour and marker commands). Showing the pop-up can take the pointer
// off the canvas, which forgets what lay under it, so those commands take it from here.
struct MapMenuEntry {
    using TagValue = std::variant<std::monostate, std::shared_ptr<core::model::MapMembers>,
                             std::shared_ptr<core::model::MapMarker>, core::model::MapPoint, QString>;
    using SubjectValue = std::variant<std::monostate, std::shared_ptr<core::model::MapMembers>,
                                      std::shared_ptr<core::model::MapMarker>>;

    static inline const QString Separator = QStringLiteral("-");

    MapMenuEntry() = default;
    MapMenuEntry(QString text, TagValue tag) : Text(std::move(text)), Tag(std::move(tag)) {}

    QString Text;
    TagValue Tag;
    SubjectValue Subject;
    bool Enabled = true;
    bool Checked = false;
    QImage Icon; // null: none
    std::vector<std::unique_ptr<MapMenuEntry>> Children;

    /// Appends a child made of `text` and `tag` and returns it.
    MapMenuEntry& Add(const QString& text, TagValue tag = {});
    bool IsSeparator() const { return Text == Separator; }
    bool IsSubmenu() const { return !Children.empty(); }

    /// The tag when it holds a `T`, else null.
    template <class T>
    const T* TagAs() const { return std::get_if<T>(&Tag); }

    /// The first child whose text is `text` exactly; null when none.
    const MapMenuEntry* Child(const QString& text) const;
};
