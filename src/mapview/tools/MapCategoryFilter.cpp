/*
 * Shows a drop-down list of marker categories with tick boxes over the map and passes the ticked
 * ones to the canvas. Open rebuilds mRows each time, and the popup list's row numbers index
 * straight into it. Presses and keys lead to Toggle, which changes ticks and hands on the result,
 * while paintCell draws from the same rows. The list widget is made at the first opening and
 * reused, with callbacks that point back to this object.
 */
#include "mapview/tools/MapCategoryFilter.h"

#include "core/app/App.h"
#include "core/ui/KeyText.h"
#include "mapview/MapCanvas.h"

#include <QPainter>

using core::app::App;
namespace Key = core::ui::KeyText;

namespace {

// Tags of the fixed rows, kept apart from the text shown, so a category named "All" is not taken
// for the row that ticks everything.
const QString kAll = QStringLiteral("$all$");
const QString kNone = QStringLiteral("$none$");
const QString kSeparator = QStringLiteral("$separator$");
// The rows Open puts before the categories; Toggle starts its loops here, so both must change
// together.
constexpr int kFixedRows = 3;
constexpr int kMaxWidth = 240;
const QColor kTickBlue(133, 183, 235);

bool is(const QString& tag, const QString& fixed)
{
    return tag.compare(fixed, Qt::CaseInsensitive) == 0;
}


} // namespace

MapCategoryFilter::~MapCategoryFilter()
{
    // makeList creates the list without a parent; if it was never made, deleting null does
    // nothing.
    delete mList;
}

QList<QWidget*> MapCategoryFilter::ownControls() const
{
    if (!mList)
        return {};
    return {mList.data()};
}

void MapCategoryFilter::makeList()
{
    mList = new MapPopupList;
    mList->setColumnWidths({0});
    mList->PaintCell = [this](QPainter& g, int row, int, QRect cell) { paintCell(g, row, cell); };
    mList->Pressed = [this](int row, int) { Toggle(row); };
    mList->Hovered = [this](int row) { setHotRow(row); };
    // Moving the selection moves the highlight too, but only while open, so that the row Open
    // selects before markOpen lights nothing.
    mList->SelectionChanged = [this] {
        if (IsOpen())
            setHotRow(mList->SelectedRow());
    };
    adopt(mList);
}

void MapCategoryFilter::Open(QRect control)
{
    MapCanvas* map = Map();
    if (!map)
        return;
    // A second call closes the list, so the same control opens and shuts it.
    if (IsOpen()) {
        Close();
        return;
    }
    if (!mList)
        makeList();
    mBack = backColour();
    mText = textColour();

    mRows = {{QStringLiteral("All"), kAll}, {QStringLiteral("None"), kNone}, {QString(), kSeparator}};
    QStringList categories;
    if (const auto& known = App::instance()->MarkerIDs)
        categories = known->keys();
    categories.sort(Qt::CaseInsensitive);
    // Ticks are read afresh from the canvas at each opening, so changes made elsewhere show up.
    const QStringList& visible = map->VisibleMarkers();
    for (const QString& category : std::as_const(categories))
        mRows << Row{category, category, visible.contains(category, Qt::CaseInsensitive)};
    mList->setRowCount(int(mRows.size()));
    // Without any category just the fixed rows exist, and the list stays closed.
    if (mRows.size() <= kFixedRows)
        return;

    const QPoint origin = inWindow(QPoint(0, 0));
    const int w = std::min(kMaxWidth, map->width() - 16);
    const int height = int(std::min<qsizetype>(mRows.size(), VisibleRows)) * MapPopupList::RowHeight + 4;
    // Lines the list's right edge up with the control's, but keeps it at least 8 pixels from the
    // map's left edge: with origin 0 and w 240, a control from 700 to 780 gives 540, one from 100
    // to 180 gives 8 instead of -60.
    const int left = std::max(origin.x() + 8, origin.x() + control.left() + control.width() - w);
    mList->setGeometry(left, origin.y() + control.top() + control.height() + 4, w, height);

    mList->setSelectedRow(0);
    mList->setScrollPosition(0);
    mHotRow = -1;
    mList->show();
    mList->raise();
    markOpen();
    mList->setFocus(Qt::OtherFocusReason);
    map->update();
}

void MapCategoryFilter::Toggle(int row)
{
    MapCanvas* map = Map();
    if (row < 0 || row >= mRows.size() || !map)
        return;
    const QString tag = mRows.at(row).Tag;
    if (is(tag, kSeparator))
        return;
    if (is(tag, kAll) || is(tag, kNone)) {
        // One loop serves both rows: the comparison is true for All and false for None.
        for (int i = kFixedRows; i < mRows.size(); ++i)
            mRows[i].Ticked = is(tag, kAll);
    } else {
        mRows[row].Ticked = !mRows.at(row).Ticked;
    }
    // The canvas gets the whole set each time, not the single change; an unticked category is left
    // out rather than stored as false.
    core::settings::TextDictionary<bool> shown;
    for (int i = kFixedRows; i < mRows.size(); ++i)
        if (mRows.at(i).Ticked)
            shown.insert(mRows.at(i).Tag, true);
    map->SetVisibleMarkers(shown);
    if (mList)
        mList->viewport()->update();
}

void MapCategoryFilter::setHotRow(int row)
{
    // Saves a repaint while the pointer moves within one row.
    if (row == mHotRow)
        return;
    mHotRow = row;
    if (mList)
        mList->viewport()->update();
}

bool MapCategoryFilter::keyDown(QWidget*, const QString& key)
{
    // `key` must hold at least one character.
    const char16_t code = key.at(0).unicode();
    if (code == Key::Return || code == Key::Enter || code == u' ') {
        // The highlighted row goes first; right after opening there is none, so the selected row,
        // 0, is toggled.
        Toggle(mHotRow >= 0 ? mHotRow : mList->SelectedRow());
        return true;
    }
    if (code == Key::Escape) {
        Close();
        return true;
    }
    return false;
}

void MapCategoryFilter::paintCell(QPainter& g, int row, QRect cell) const
{
    g.fillRect(cell, mBack.toQColor());
    if (row >= mRows.size())
        return;
    const Row& r = mRows.at(row);
    if (row == mHotRow && !is(r.Tag, kSeparator))
        g.fillRect(cell, withTransparency(mText, 205));
    const int h = cell.height(), w = cell.width();
    // From here on coordinates count from the cell's own corner.
    g.translate(cell.topLeft());
    if (is(r.Tag, kSeparator)) {
        g.setPen(withTransparency(mText, 180));
        g.drawLine(QPointF(6, h / 2.0), QPointF(w - 6, h / 2.0));
        return;
    }
    // The box spans 6 to 18 and the text starts at 26; All and None have no box but keep the same
    // indent.
    const QRect text(26, 0, w - 30, h);
    if (!is(r.Tag, kAll) && !is(r.Tag, kNone)) {
        // Centres the 12 pixel box: a cell 24 high gives 6.
        const int t = (h - 12) / 2;
        g.setRenderHint(QPainter::Antialiasing, true);
        g.setPen(withTransparency(mText, 90));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(QRectF(6, t, 12, 12), 2, 2);
        if (r.Ticked) {
            g.setPen(Qt::NoPen);
            g.setBrush(kTickBlue);
            g.drawRoundedRect(QRectF(6, t, 12, 12), 2, 2);
            g.setPen(QPen(mBack.toQColor(), 2));
            g.drawLine(QPointF(9, t + 6), QPointF(11, t + 9));
            g.drawLine(QPointF(11, t + 9), QPointF(15, t + 3));
        }
    }
    g.setPen(mText.toQColor());
    g.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, r.Text);
}
