#pragma once

#include "core/model/MapPoint.h"
#include "mapview/tools/MapPopup.h"
#include "mapview/tools/MapPopupList.h"

#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

namespace core::model {
class MapMarker;
}

// The search box of the on-map controls, laid over the map's find control: typing lists the
// markers whose name holds the text and, for two numbers, a row that goes to that map point;
// an empty field lists the recent choices ("recentsearches"). Choosing a row glides the map
// there, stops following the own character, records the choice and closes the box.
class MapSearch final : public MapPopup {
public:
    /// One row of the result list and what choosing it does: glide to a marker (marker and
    /// recent rows), to a point of the shown facet (the go-to row), or nothing.
    struct Row {
        QString Name;   // cell 0
        QString Detail; // cell 1
        std::shared_ptr<core::model::MapMarker> Marker;
        bool IsPoint = false;
        core::model::MapPoint Point;
    };
    static constexpr int MaxRows = 50;
    static constexpr int MaxRecent = 6;
    static constexpr int VisibleRows = 8;

    using MapPopup::MapPopup;
    ~MapSearch() override;

    /// Opens the box over `control`, the find control's rectangle on the map, with the recent
    /// choices listed.
    void Open(QRect control);

    /// Lists the rows for `text`.
    void Search(const QString& text);
    /// Acts on row `row`; nothing for a row out of range or the "No matches" row.
    void Choose(int row);
    /// Moves the list's selection by `delta` rows, keeping it in view.
    void MoveSelection(int delta);
    /// Records a choice at the front of the recent searches.
    void AddRecent(const QString& name, qint64 x, qint64 y, qint64 markerFacet);
    /// The recent searches, newest first, each its four fields joined by the character 31.
    QStringList RecentEntries() const;

    const QList<Row>& Rows() const { return mRows; }
    QLineEdit* Field() const { return mField; }
    MapPopupList* List() const { return mList; }

protected:
    QList<QWidget*> ownControls() const override;
    bool keyDown(QWidget* control, const QString& key) override;

private:
    void makeControls();
    void showList();
    void paintCell(QPainter& g, int row, int column, QRect cell) const;

    QPointer<QLineEdit> mField;
    QPointer<MapPopupList> mList;
    core::settings::Colour mBack;
    core::settings::Colour mText;
    QList<Row> mRows;
};
