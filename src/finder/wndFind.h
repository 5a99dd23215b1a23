#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QDialog>
#include <QList>

#include <memory>

class KitGraphics;
class MapCanvas;
class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QWidget;
class VexlinListbox;
class VexlinSearchCanvas;
namespace core::model {
class MapMarker;
class MapMembers;
}

// "Find...": finds the group's other members (Users page) and the map's markers (Markers page)
// by a piece of text, typed and searched with Return. A marker's row centres the map on it or
// opens it for editing; a member's row centres the map on the member and follows it, and sets
// the style of its label. Modal over the main window, one at a time, made anew at each opening.
//
// Each row's member or marker is the cell tag of its column 0. The lists are snapshots: they
// change at a search, and the markers list also when the category filter changes.
class wndFind : public QDialog, public core::ui::ImplicitInstance<wndFind> {
    Q_OBJECT
public:
    using Marker = std::shared_ptr<core::model::MapMarker>;
    using Member = std::shared_ptr<core::model::MapMembers>;

    explicit wndFind(MapCanvas& map, QWidget* parent = nullptr);

    VexlinSearchCanvas* const VexlinSearchCanvas1;
    QLineEdit* const fldSearch;
    QWidget* const segType;
    QButtonGroup* const segTypeButtons;
    QStackedWidget* const PagePanel1;
    VexlinListbox* const lstClients;
    QComboBox* const pmIDs;
    VexlinListbox* const lstMarkers;

    /// The markers the last markers search accepted, in the map's order.
    QList<Marker> MarkerResults;

    /// The member or marker of a row; null for none.
    Member MemberAt(qint64 row) const;
    Marker MarkerAt(qint64 row) const;

    // The handlers, also called by tests.
    void segType_Action(int segment);
    void VexlinSearchCanvas1_DoSearch(const QString& text);
    void pmIDs_SelectionChanged();
    void lstMarkers_DoublePressed();
    bool lstMarkers_ConstructContextualMenu(QMenu& menu);
    void lstMarkers_ContextualMenuItemSelected(QAction* item);
    bool lstClients_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column);
    void lstClients_DoublePressed();
    bool lstClients_ConstructContextualMenu(QMenu& menu);
    void lstClients_ContextualMenuItemSelected(QAction* item);

    /// The text an item of the lists' menus was made with (a font name as it is, whatever
    /// characters it holds).
    static QString ItemText(const QAction* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Event_Opening();
    void VexlinSearchCanvas1_Opening();
    void setUpLists();
    void searchUsers(const QString& text);
    void searchMarkers(const QString& text);
    void addMemberRow(const Member& member);
    void addMarkerRow(const Marker& marker);
    void showMarkerInRow(qint64 row, const Marker& marker);
    /// A marker the map still holds and that is not the program's own.
    bool editable(const Marker& marker) const;
    /// After an edit: the row and the results take the marker that replaced `edited`.
    void adoptReplacement(qint64 row, const Marker& edited, const QList<Marker>& before);
    QList<Member> members() const;
    qint64 selectedRow(const VexlinListbox& list) const;

    MapCanvas& mMap;
};
