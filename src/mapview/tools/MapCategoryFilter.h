#pragma once

#include "mapview/tools/MapPopup.h"
#include "mapview/tools/MapPopupList.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

// The category filter of the on-map controls: a tick list dropped below the filter control,
// "All", "None", a separator and every known marker category, ticked while the map shows it.
// Each press applies at once (the map stores the choice as "VisibleMarkers"); the list stays
// open until Escape, a click elsewhere or another opening request.
class MapCategoryFilter final : public MapPopup {
public:
    /// One row: its text, its tag ("$all$", "$none$", "$separator$" or the category) and, for
    /// a category, its tick.
    struct Row {
        QString Text;
        QString Tag;
        bool Ticked = false;
    };
    static constexpr int VisibleRows = 12;

    using MapPopup::MapPopup;
    ~MapCategoryFilter() override;

    /// Opens the list below `control`, the filter control's rectangle on the map; closes it
    /// instead when it is open. Nothing opens without a known category.
    void Open(QRect control);
    /// Applies row `row`: all, none, or the category's tick flipped; the map shows the ticked.
    void Toggle(int row);

    const QList<Row>& Rows() const { return mRows; }
    int HotRow() const { return mHotRow; }
    MapPopupList* List() const { return mList; }

protected:
    QList<QWidget*> ownControls() const override;
    bool keyDown(QWidget* control, const QString& key) override;

private:
    void makeList();
    void paintCell(QPainter& g, int row, QRect cell) const;
    void setHotRow(int row);

    QPointer<MapPopupList> mList;
    QList<Row> mRows;
    int mHotRow = -1;
    core::settings::Colour mBack;
    core::settings::Colour mText;
};
