#pragma once

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class KitGraphics;
class MapCanvas;
class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class VexlinListbox;
namespace core::model {
class MapMarker;
}

// "Add Bulk Markers": many markers typed in one grid, one row per marker (a name, a facet and
// a sextant position), stored together in one category with one icon. Made anew by each
// opener and shown modally over the map's window. The grid's cells are the whole state of a
// row; its row tag marks a row that OK found incomplete.
//
// OK stores every row in one write of the user's pack or, when that fails, none: the writer's
// reason is shown and the window keeps its rows.
class wndMarkerBulk : public QDialog {
    Q_OBJECT
public:
    enum Column : qint64 { Name, Facet, LatDegrees, LatMinutes, LatHemisphere, LngDegrees, LngMinutes, LngHemisphere };
    static constexpr qint64 kColumns = 8;

    wndMarkerBulk(MapCanvas& map, QWidget* parent = nullptr);

    VexlinListbox* const lstMarkers;
    QLabel* const labelCategory;
    QComboBox* const cmIdentifier;
    QLabel* const labelIcon;
    QComboBox* const pmIcon;
    QWidget* const cnvIcon;
    QPushButton* const segAdd;    // "+", the first segment of the row buttons
    QPushButton* const segRemove; // "-"
    QPushButton* const buttonOK;
    QPushButton* const buttonCancel;

    /// The markers OK stored, in grid order; empty until then and after Cancel.
    const QList<std::shared_ptr<core::model::MapMarker>>& StoredMarkers() const { return mStored; }
    /// Whether Shift is held as a Tab arrives; the live keyboard state unless a test says.
    std::function<bool()> ShiftDown;

    void addNewRow();
    /// Opens the editor or pop-up of one cell; true for the pop-up columns.
    bool handleCellPressed(qint64 row, qint64 column);
    /// True when the row is incomplete; marks it and sets empty degrees and minutes to "0".
    bool validateRow(qint64 row);
    /// The marker row `row` stands for, in the category and with the icon chosen.
    std::shared_ptr<core::model::MapMarker> rowMarker(qint64 row) const;

    void segActions_Pressed(int segment);
    void buttonOK_Pressed();
    void buttonCancel_Pressed();

    bool lstMarkers_CellKeyDown(qint64 row, qint64 column, const QString& key);
    void lstMarkers_CellAction(qint64 row, qint64 column);
    bool lstMarkers_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column);
    bool lstMarkers_PaintCellText(KitGraphics& g, qint64 row, qint64 column);
    void lstMarkers_SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildForm();
    void fillLists();
    void wireGrid();
    void popUpCell(qint64 row, qint64 column);
    /// Writes an open editor's text into its cell and closes it.
    void commitEdit();
    bool isInvalid(qint64 row) const;
    bool isCell(qint64 row, qint64 column) const;
    void paintIcon(QPainter& g);

    MapCanvas& mMap;
    qint64 mEditRow = -1;
    qint64 mEditColumn = -1;
    QList<std::shared_ptr<core::model::MapMarker>> mStored;
};
