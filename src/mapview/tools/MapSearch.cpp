/*
 * Turns the text of the find field into rows that each carry their own destination, and glides the
 * map to the chosen one. A change of the text runs Search, which rebuilds mRows; showList sizes
 * the list from it, paintCell draws from it and Choose acts on it, so a list row number is also an
 * index into mRows. Choose stores the pick through AddRecent, and a later Search for an empty text
 * reads it back as a row. Open comes first: it makes the controls, takes the colours and lists the
 * recent picks.
 */
#include "mapview/tools/MapSearch.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/settings/AppSettings.h"
#include "core/ui/KeyText.h"
#include "gamefiles/modFacets.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapControlKeys.h"
#include "mapview/tools/MapPopupList.h"

#include <QLineEdit>
#include <QPainter>
#include <QStringMatcher>

#include <cmath>
#include <optional>

using core::app::App;
using namespace core::model;
namespace Key = core::ui::KeyText;

namespace {

// Control characters rather than commas, because a stored name can hold a comma itself: the go-to
// row is recorded under the name "x, y".
const QChar kEntrySeparator(30);
const QChar kFieldSeparator(31);
constexpr int kMaxWidth = 280;

// A whole number of the go-to row; a fraction is cut off toward zero.
std::optional<qint64> wholeNumber(const QString& word)
{
    // "-12.7" gives -12 and "1e3" gives 1000. Infinity and NaN parse as numbers too, so they are
    // refused separately; the bound stays below the largest qint64, about 9.22e18, which keeps the
    // cast defined.
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 9.0e18)
        return std::nullopt;
    return qint64(std::trunc(value));
}



} // namespace

MapSearch::~MapSearch()
{
    // Both are QPointers, so a control already destroyed elsewhere reads as null here and its
    // delete does nothing.
    delete mField;
    delete mList;
}

void MapSearch::makeControls()
{
    mField = new QLineEdit;
    mField->setFrame(false);
    mField->setPlaceholderText(QStringLiteral("Marker name or x, y"));
    // textChanged also fires when code changes the text, which is why Open blocks the field's
    // signals while clearing it.
    QObject::connect(mField, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
    adopt(mField);

    mList = new MapPopupList;
    mList->setColumnWidths({0, 90});
    mList->PaintCell = [this](QPainter& g, int row, int column, QRect cell) { paintCell(g, row, column, cell); };
    mList->Pressed = [this](int row, int) { Choose(row); };
    adopt(mList);
}

void MapSearch::Open(QRect control)
{
    MapCanvas* map = Map();
    if (!map)
        return;
    // Controls that still exist are reused; otherwise they must be made before the styling and
    // placing below.
    if (!mField || !mList)
        makeControls();
    mBack = backColour();
    mText = textColour();
    mField->setStyleSheet(fieldStyle(mBack, mText));

    const QPoint origin = inWindow(QPoint(0, 0));
    // Narrow maps keep 8 pixels free at each side. The box shares the control's right edge unless
    // that pushes it out at the left: with w 280, a control at 500 of width 100 puts it at 320,
    // one at 50 gives -130 and is held at 8.
    const int w = std::min(kMaxWidth, map->width() - 16);
    const int left = std::max(origin.x() + 8, origin.x() + control.left() + control.width() - w);
    const int top = origin.y() + control.top();
    const int height = std::max(22, control.height());
    mField->setGeometry(left, top, w, height);
    mList->setGeometry(left, top + height + 2, w, mList->height());

    {
        const QSignalBlocker quiet(mField); // the search below lists the recent choices once
        mField->clear();
    }
    mField->show();
    mField->raise();
    markOpen();
    Search(QString());
    mField->setFocus(Qt::OtherFocusReason);
}

QList<QWidget*> MapSearch::ownControls() const
{
    QList<QWidget*> controls;
    for (QWidget* control : {static_cast<QWidget*>(mField.data()), static_cast<QWidget*>(mList.data())})
        if (control)
            controls << control;
    return controls;
}

void MapSearch::Search(const QString& typed)
{
    // Rows and list are emptied together, before any early return, so the list never offers a row
    // that mRows no longer has.
    mRows.clear();
    if (mList)
        mList->setRowCount(0);
    const QString text = typed.trimmed();
    MapCanvas* map = Map();
    if (!map)
        return;
    if (text.isEmpty()) {
        for (const QString& entry : RecentEntries()) {
            const QStringList fields = entry.split(kFieldSeparator);
            // An entry needs all four fields: name, x, y and marker facet. The marker built from
            // them exists just for this row, which lets Choose treat a recent pick like a marker
            // found on the map.
            if (fields.size() < 4)
                continue;
            const qint64 x = fields.at(1).toLongLong(), y = fields.at(2).toLongLong();
            const MarkerFacet facet(fields.at(3).toLongLong());
            auto place = std::make_shared<MapMarker>(x, y, facet, QString(), fields.at(0), InternalCategory,
                                                     App::instance()->Icons);
            mRows << Row{fields.at(0), QStringLiteral("Recent"), std::move(place)};
        }
        if (mRows.isEmpty()) {
            if (mList)
                mList->hide();
        } else {
            showList();
        }
        return;
    }

    // "1200,850", "1200, 850" and "1200 850" all give two words. The go-to row does not end the
    // search: markers whose name holds the same text are still listed after it.
    const QStringList words = QString(text).replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 2) {
        const auto x = wholeNumber(words.at(0)), y = wholeNumber(words.at(1));
        if (x && y) {
            Row go{QStringLiteral("Go to ") + QString::number(*x) + QStringLiteral(", ") + QString::number(*y),
                   modFacets::DisplayName(map->Facet())};
            go.IsPoint = true;
            go.Point = MapPoint{*x, *y};
            mRows << go;
        }
    }
    // The whole list is read on every keystroke when little matches: one prepared matcher.
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    for (const auto& marker : std::as_const(*map->Scene().myMarkers)) {
        // The length test cheaply drops names too short to hold the text before the matcher runs.
        if (!marker || marker->Description.size() < text.size() || matcher.indexIn(marker->Description) < 0)
            continue;
        if (marker->Identifier.compare(InternalCategory, Qt::CaseInsensitive) == 0)
            continue;
        mRows << Row{marker->Description, QString::number(marker->X) + QStringLiteral(", ") + QString::number(marker->Y),
                     marker};
        // The go-to row counts towards the limit, so with it at most 49 markers follow.
        if (mRows.size() >= MaxRows)
            break;
    }
    // This row has neither a marker nor a point, which is how Choose knows to ignore it.
    if (mRows.isEmpty())
        mRows << Row{QStringLiteral("No matches"), QString()};
    showList();
}

void MapSearch::showList()
{
    if (!mList)
        return;
    mList->setRowCount(int(mRows.size()));
    // The list grows with its rows up to VisibleRows: 3 results make it 3 rows high, 50 make it 8,
    // and the rest is reached by scrolling.
    mList->resize(mList->width(), int(std::min<qsizetype>(mRows.size(), VisibleRows)) * MapPopupList::RowHeight + 4);
    // The first row starts selected, so Return in the field takes it without an arrow key.
    mList->setSelectedRow(0);
    mList->setScrollPosition(0);
    mList->show();
    mList->raise();
    mList->viewport()->update();
}

void MapSearch::Choose(int index)
{
    MapCanvas* map = Map();
    if (index < 0 || index >= mRows.size() || !map)
        return;
    // A copy, so the row and its marker stay valid even if mRows changes during the calls below.
    const Row row = mRows.at(index);
    if (!row.Marker && !row.IsPoint)
        return;
    map->setCenterOnPlayer(false);
    if (row.Marker) {
        AddRecent(row.Marker->Description, row.Marker->X, row.Marker->Y, row.Marker->Facet.value());
        map->GlideTo(MapPoint{row.Marker->X, row.Marker->Y}, MarkerFacetToMapFacet(row.Marker->Facet), false);
    } else {
        // A go-to point belongs to the facet shown now. It is stored as a marker facet because
        // Search reads the fourth field of an entry as one.
        const core::model::FacetID facet = map->Facet();
        AddRecent(QString::number(row.Point.X) + QStringLiteral(", ") + QString::number(row.Point.Y), row.Point.X,
                  row.Point.Y, MapFacetToMarkerFacet(facet).value());
        map->GlideTo(row.Point, facet, false);
    }
    Close();
}

void MapSearch::MoveSelection(int delta)
{
    if (!mList || !mList->isVisible() || mList->RowCount() == 0)
        return;
    // The selection stops at both ends instead of wrapping round.
    const int index = std::max(0, std::min(mList->RowCount() - 1, mList->SelectedRow() + delta));
    mList->setSelectedRow(index);
    // From the eighth row on, the selected row is the lowest visible one: index 10 scrolls to 3,
    // showing rows 3 to 10, while indexes 0 to 7 keep the list at the top.
    mList->setScrollPosition(std::max(0, index - (VisibleRows - 1)));
}

void MapSearch::AddRecent(const QString& name, qint64 x, qint64 y, qint64 markerFacet)
{
    const QString entry = QStringList{name, QString::number(x), QString::number(y), QString::number(markerFacet)}.join(
        kFieldSeparator);
    QStringList entries = RecentEntries();
    // Choosing the same place again moves it to the front instead of listing it twice. The whole
    // entry is compared, so the same name at other coordinates stays a separate choice.
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(entry, Qt::CaseInsensitive) == 0) {
            entries.removeAt(i);
            break;
        }
    }
    entries.prepend(entry);
    while (entries.size() > MaxRecent)
        entries.removeLast();
    MapControlOptions::RecentSearches.write(*App::instance()->mySettings, entries.join(kEntrySeparator));
}

QStringList MapSearch::RecentEntries() const
{
    const QString stored = MapControlOptions::RecentSearches.text(*App::instance()->mySettings);
    // Splitting an empty string would give one empty entry, not an empty list.
    if (stored.isEmpty())
        return {};
    return stored.split(kEntrySeparator);
}

bool MapSearch::keyDown(QWidget* control, const QString& key)
{
    // The key text must hold at least one character, as its first one is read unchecked.
    const char16_t code = key.at(0).unicode();
    if (control == mField) {
        switch (code) {
        case Key::Return:
        case Key::Enter:
            // With no row selected Return takes the first one; while the list is hidden it chooses
            // nothing.
            if (mList->isVisible())
                Choose(std::max(0, mList->SelectedRow()));
            return true;
        case Key::Escape: Close(); return true;
        case Key::UpArrow: MoveSelection(-1); return true;
        case Key::DownArrow: MoveSelection(1); return true;
        default: return false;
        }
    }
    // From here on the key was pressed in a control other than the field, where Return acts only
    // on a row that is really selected.
    if (code == Key::Return || code == Key::Enter) {
        if (mList->SelectedRow() >= 0)
            Choose(mList->SelectedRow());
        return true;
    }
    if (code == Key::Escape) {
        Close();
        return true;
    }
    return false;
}

void MapSearch::paintCell(QPainter& g, int row, int column, QRect cell) const
{
    // The background is painted before the row check, so a cell without a row still comes out
    // blank.
    g.fillRect(cell, mBack.toQColor());
    if (row >= mRows.size())
        return;
    if (row == mList->SelectedRow())
        g.fillRect(cell, withTransparency(mText, 205));
    g.setPen(column == 0 ? mText.toQColor() : withTransparency(mText, 110));
    const Row& r = mRows.at(row);
    g.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               column == 0 ? r.Name : r.Detail);
}
