/*
 * Lets the user enter a table of sextant positions and store them as markers that share one
 * category and one icon. The listbox holds the working data: cell texts for names and coordinates,
 * the facet cell's tag for the facet number, and the row tag for the mark of an incomplete row.
 * Clicks and Tab reach callbacks set in wireGrid, which open an editor or a menu. OK commits the
 * open editor, validates every row, builds the markers and stores them in one call; a failure on
 * the way leaves the window and its rows in place.
 */
#include "markers/wndMarkerBulk.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/Colour.h"
#include "core/settings/TextDictionary.h"
#include "core/settings/ValueText.h"
#include "core/ui/KeyText.h"
#include "core/ui/NamedPictures.h"
#include "core/ui/Prompts.h"
#include "kit/listbox/KitGraphics.h"
#include "kit/listbox/ListTheme.h"
#include "kit/listbox/VexlinListbox.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuEntry.h"
#include "mapview/MapMenuServices.h"
#include "mapview/MarkerCategories.h"
#include "markers/CategoryRefusal.h"
#include "markers/MarkerFormText.h"
#include "startup/MarkerPackWriter.h"

#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

using core::app::App;
using core::settings::Colour;
using namespace core::model;

namespace {

// The order is that of the column numbers, since buildForm looks up each heading by its column.
const QStringList kHeadings = {"Name",           "Facet",       "Lat Degrees", "Lat Minutes",
                               "Lat Hemisphere", "Lng Degrees", "Lng Minutes", "Lng Hemisphere"};
constexpr Colour kInvalid{0xAA, 0x33, 0x33};
constexpr Colour kInvalidText{0xFF, 0xFF, 0xFE};
constexpr Colour kEven{0xDD, 0xDD, 0xDD};
constexpr Colour kOdd{0xFF, 0xFF, 0xFE};
constexpr Colour kText{0x00, 0x00, 0x01};

bool isNumberColumn(qint64 column)
{
    return column == wndMarkerBulk::LatDegrees || column == wndMarkerBulk::LatMinutes
           || column == wndMarkerBulk::LngDegrees || column == wndMarkerBulk::LngMinutes;
}

// An empty or blank text does not read as a number; "12" and "12.5" do.
bool readsAsNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// One step along the grid in reading order, wrapping between rows.
std::pair<qint64, qint64> stepFrom(qint64 row, qint64 column, int step)
{
    // With eight columns, a step of 1 from row 2, column 7 gives row 3, column 0; a step of -1
    // from row 0, column 0 gives row -1, column 7. The row is not limited here, so the caller must
    // check it.
    column += step;
    if (column >= wndMarkerBulk::kColumns)
        return {row + 1, 0};
    if (column < 0)
        return {row - 1, wndMarkerBulk::kColumns - 1};
    return {row, column};
}

// Black at the given transparency, the panel's one colour.
QColor black(int transparency)
{
    // A transparency of 200 gives alpha 55. The clamp keeps alpha valid for values above 255,
    // which the outlines reach.
    return QColor(0, 0, 0, std::clamp(255 - transparency, 0, 255));
}

// The dark panel behind the controls: a filled rounded rectangle inset 5 pixels and six
// outlines, each one pixel further in at the top and left and fainter by 25.
void paintDarkPanel(QPainter& g, const QRect& panel)
{
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(panel).adjusted(5, 5, -5, -5);
    QPainterPath fill;
    fill.addRoundedRect(inner, 2.5, 2.5);
    g.fillPath(fill, black(200));
    for (int outline = 0; outline < 6; ++outline) {
        // The size shrinks by as much as the corner moves, so the right and bottom edges of all
        // outlines coincide. Their alphas run 100, 75, 50, 25, 0 and 0.
        const QRectF edge(inner.left() + outline, inner.top() + outline, inner.width() - outline,
                          inner.height() - outline);
        g.setPen(QPen(black(155 + 25 * outline), 1));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(edge.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    }
}

// A small fixed canvas that leaves its drawing to a callback, so the window can paint it from its
// own state without a further subclass.
class IconPreview : public QWidget {
public:
    IconPreview(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), mPaint(std::move(paint))
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        mPaint(g);
    }

private:
    std::function<void(QPainter&)> mPaint;
};

} // namespace

// The preview's callback captures this window while it is still being built; it runs only when the
// preview is painted, by which time pmIcon and cnvIcon exist.
wndMarkerBulk::wndMarkerBulk(MapCanvas& map, QWidget* parent)
    : QDialog(parent), lstMarkers(new VexlinListbox(this)),
      labelCategory(new QLabel(QStringLiteral("Category"), this)), cmIdentifier(new QComboBox(this)),
      labelIcon(new QLabel(QStringLiteral("Icon"), this)), pmIcon(new QComboBox(this)),
      cnvIcon(new IconPreview(this, [this](QPainter& g) { paintIcon(g); })),
      segAdd(new QPushButton(QStringLiteral("+"), this)), segRemove(new QPushButton(QStringLiteral("-"), this)),
      buttonOK(new QPushButton(QStringLiteral("OK"), this)),
      buttonCancel(new QPushButton(QStringLiteral("Cancel"), this)), mMap(map)
{
    // The grid's key callback passes only the key's text, so Shift is read from the keyboard when
    // asked.
    ShiftDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    buildForm();
    fillLists();
    wireGrid();
    connect(segAdd, &QPushButton::clicked, this, [this] { segActions_Pressed(0); });
    connect(segRemove, &QPushButton::clicked, this, [this] { segActions_Pressed(1); });
    connect(buttonOK, &QPushButton::clicked, this, &wndMarkerBulk::buttonOK_Pressed);
    connect(buttonCancel, &QPushButton::clicked, this, &wndMarkerBulk::buttonCancel_Pressed);
    connect(pmIcon, &QComboBox::currentIndexChanged, cnvIcon, qOverload<>(&QWidget::update));
}

void wndMarkerBulk::buildForm()
{
    setWindowTitle(QStringLiteral("Add Bulk Markers"));
    setModal(true);
    // A dialog over its parent (the map's window), which the window manager keeps above it,
    // with the boxes of a document window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setMinimumSize(64, 64);
    for (QLabel* label : {labelCategory, labelIcon})
        label->setStyleSheet(QStringLiteral("color: white"));
    cmIdentifier->setEditable(true);
    cmIdentifier->setCompleter(nullptr);
    cmIdentifier->setInsertPolicy(QComboBox::NoInsert);
    cmIdentifier->setFixedWidth(203);
    pmIcon->setFixedWidth(203);
    for (QPushButton* segment : {segAdd, segRemove}) {
        segment->setFixedWidth(64);
        segment->setFocusPolicy(Qt::NoFocus);
        segment->setAutoDefault(false);
    }
    segRemove->setEnabled(false);
    buttonCancel->setAutoDefault(false);
    buttonOK->setDefault(true);
    buttonOK->setFixedWidth(80);
    buttonCancel->setFixedWidth(80);

    lstMarkers->setColumnCount(kColumns);
    // The facet and the sextant columns as wide as their longest texts ("Felucca/Trammel",
    // "Lng Hemisphere") need; the name takes the rest.
    lstMarkers->setColumnWidths(QStringLiteral("*,13%,12%,12%,12%,12%,12%,12%"));
    lstMarkers->setHasHeading(true);
    for (qint64 column = 0; column < kColumns; ++column)
        lstMarkers->Heading(column, kHeadings[int(column)]);
    lstMarkers->setDefaultRowHeight(24);
    lstMarkers->setScrollbarVertical(true);
    lstMarkers->setBorder(true);
    lstMarkers->setColumnsResizable(false);

    auto* choices = new QGridLayout;
    choices->setHorizontalSpacing(12);
    choices->addWidget(labelCategory, 0, 0);
    choices->addWidget(cmIdentifier, 0, 1);
    choices->addWidget(labelIcon, 1, 0);
    choices->addWidget(pmIcon, 1, 1);
    choices->addWidget(cnvIcon, 1, 2);
    choices->setColumnMinimumWidth(0, 100);
    choices->setColumnStretch(3, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(1);
    bottom->addWidget(segAdd);
    bottom->addWidget(segRemove);
    bottom->addStretch();
    bottom->addWidget(buttonCancel);
    bottom->addSpacing(12);
    bottom->addWidget(buttonOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addLayout(choices);
    layout->addWidget(lstMarkers, 1);
    layout->addLayout(bottom);
    resize(770, 407);
}

void wndMarkerBulk::fillLists()
{
    cmIdentifier->addItems(MarkerFormText::SortedCategories());
    // Category and icon start without a choice, and OK refuses until both are set.
    cmIdentifier->setCurrentIndex(-1);
    cmIdentifier->setEditText(QString());

    // The sort works on a copy, so the App's own order stays; icons whose names differ only in
    // case keep their relative order.
    QList<std::shared_ptr<MarkerIcon>> icons = App::instance()->Icons;
    std::stable_sort(icons.begin(), icons.end(), [](const auto& a, const auto& b) {
        return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
    });
    for (const auto& icon : icons)
        pmIcon->addItem(icon->Name, QVariant::fromValue(icon));
    pmIcon->setCurrentIndex(-1);
}

void wndMarkerBulk::wireGrid()
{
    VexlinListbox::Events& on = lstMarkers->events;
    on.CellClick = [this](qint64 row, qint64 column, int, int) {
        return isCell(row, column) && handleCellPressed(row, column);
    };
    on.CellKeyDown = [this](qint64 row, qint64 column, const QString& key) {
        return lstMarkers_CellKeyDown(row, column, key);
    };
    on.CellAction = [this](qint64 row, qint64 column) { lstMarkers_CellAction(row, column); };
    on.CellBackgroundPaint = [this](KitGraphics& g, qint64 row, qint64 column) {
        return lstMarkers_PaintCellBackground(g, row, column);
    };
    on.CellTextPaint = [this](KitGraphics& g, qint64 row, qint64 column, int, int) {
        return lstMarkers_PaintCellText(g, row, column);
    };
    on.Change = [this] { lstMarkers_SelectionChanged(); };
}

bool wndMarkerBulk::isCell(qint64 row, qint64 column) const
{
    return row >= 0 && row <= lstMarkers->LastIndex() && column >= 0 && column < kColumns;
}

// Adds a row that lacks only its name. The facet is kept twice, as text to show and as the tag
// that rowMarker reads, so both must be set together.
void wndMarkerBulk::addNewRow()
{
    lstMarkers->AddRowTexts({QString(), MarkerFormText::FacetRows()[0], "0", "0", "N", "0", "0", "E"});
    lstMarkers->CellTag(lstMarkers->LastAddedIndex(), Facet, qint64(0));
}

// Opens the input for a cell and tells which kind it was: false for an editor, which stays open
// after the return, true for a menu, which has already been answered. The Tab handler relies on
// this to know whether to move on.
bool wndMarkerBulk::handleCellPressed(qint64 row, qint64 column)
{
    switch (column) {
    case Name: lstMarkers->EditCell(row, column); return false;
    case LatDegrees:
    case LatMinutes:
    case LngDegrees:
    case LngMinutes:
        lstMarkers->EditCell(row, column);
        // Coordinates take up to three digits. ActiveCell may be null, and the validator belongs
        // to the editor, so it goes with it.
        if (QLineEdit* editor = lstMarkers->ActiveCell())
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), editor));
        return false;
    case Facet:
    case LatHemisphere:
    case LngHemisphere: popUpCell(row, column); return true;
    default: return false;
    }
}

void wndMarkerBulk::popUpCell(qint64 row, qint64 column)
{
    MapMenuEntry root;
    if (column == Facet) {
        for (qsizetype facet = 0; facet < MarkerFormText::FacetRows().size(); ++facet)
            root.Children.push_back(std::make_unique<MapMenuEntry>(MarkerFormText::FacetRows()[facet], qint64(facet)));
    } else {
        const QStringList letters = column == LatHemisphere ? QStringList{"N", "S"} : QStringList{"E", "W"};
        for (const QString& letter : letters)
            root.Children.push_back(std::make_unique<MapMenuEntry>(letter, MapMenuEntry::TagValue{}));
    }
    const MapMenuEntry* picked = mMap.MenuServices().PopUp(root, QCursor::pos(), this);
    // Without a choice, the cell keeps its value. The cell is checked only now, just before the
    // write.
    if (!picked || !isCell(row, column))
        return;
    lstMarkers->Cell(row, column, picked->Text);
    if (const auto* facet = std::get_if<qint64>(&picked->Tag))
        lstMarkers->CellTag(row, column, *facet);
    lstMarkers->InvalidateCell(row, column);
}

void wndMarkerBulk::commitEdit()
{
    // An open editor is closed first, keeping its text, so that whatever follows this call reads
    // the cells as the user left them.
    if (lstMarkers->ActiveCell())
        lstMarkers->CloseEditor(true);
    lstMarkers->update();
}

// Moves on with Tab or back with Shift+Tab. Menu cells are not a resting place: the menu is
// answered and the next cell opened in the same key press. From Name, Tab shows the facet menu and
// then edits Lat Degrees. From Lng Minutes in the last row, it shows the hemisphere menu, finds no
// following row, adds one and edits its name.
bool wndMarkerBulk::lstMarkers_CellKeyDown(qint64 row, qint64 column, const QString& key)
{
    if (key != QString(QChar(core::ui::KeyText::Tab)))
        return false;
    commitEdit();
    const int step = ShiftDown && ShiftDown() ? -1 : 1;
    const auto [firstRow, firstColumn] = stepFrom(row, column, step);
    if (firstRow < 0)
        return true;
    const bool wasPopUp = handleCellPressed(firstRow, firstColumn);
    const auto [secondRow, secondColumn] = stepFrom(firstRow, firstColumn, step);
    if (secondRow > lstMarkers->LastIndex())
        addNewRow();
    else if (secondRow < 0)
        return true;
    if (wasPopUp)
        handleCellPressed(secondRow, secondColumn);
    return true;
}

void wndMarkerBulk::lstMarkers_CellAction(qint64 row, qint64 column)
{
    // An emptied number cell falls back to 0, the same value validateRow would give it.
    if (isNumberColumn(column) && isCell(row, column) && lstMarkers->Cell(row, column).isEmpty())
        lstMarkers->Cell(row, column, QStringLiteral("0"));
}

bool wndMarkerBulk::isInvalid(qint64 row) const
{
    // validateRow sets this tag; a new row has none, which reads as false.
    return lstMarkers->RowTag(row).toBool();
}

bool wndMarkerBulk::lstMarkers_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column)
{
    if (!isCell(row, column))
        return false;
    // Incomplete comes before selected, so a selected row still shows that it is incomplete.
    if (isInvalid(row))
        g.setDrawingColor(kInvalid);
    else if (lstMarkers->Selected(row))
        g.setDrawingColor(ListTheme::rowColours().selected);
    else
        g.setDrawingColor(row % 2 == 0 ? kEven : kOdd);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return true;
}

bool wndMarkerBulk::lstMarkers_PaintCellText(KitGraphics& g, qint64 row, qint64 column)
{
    if (!isCell(row, column))
        return false;
    if (isInvalid(row))
        g.setDrawingColor(kInvalidText);
    else if (lstMarkers->Selected(row))
        g.setDrawingColor(ListTheme::rowColours().textSelected);
    else
        g.setDrawingColor(kText);
    // Only the colour is set here; no text is drawn, so the answer is false, unlike the
    // background's.
    return false;
}

void wndMarkerBulk::lstMarkers_SelectionChanged()
{
    const qint64 selected = lstMarkers->ListIndex();
    segRemove->setEnabled(selected >= 0 && selected <= lstMarkers->LastIndex());
}

void wndMarkerBulk::segActions_Pressed(int segment)
{
    if (segment == 0) {
        addNewRow();
        const qint64 added = lstMarkers->LastAddedIndex();
        lstMarkers->setListIndex(added);
        lstMarkers->EditCell(added, Name);
    } else if (segment == 1) {
        const qint64 selected = lstMarkers->ListIndex();
        if (selected >= 0 && selected <= lstMarkers->LastIndex())
            lstMarkers->RemoveRow(selected);
        lstMarkers_SelectionChanged();
    }
}

void wndMarkerBulk::paintIcon(QPainter& g)
{
    g.setRenderHint(QPainter::Antialiasing);
    const int w = cnvIcon->width(), h = cnvIcon->height();
    const qreal corner = int(h * 0.25) / 2.0;
    g.setPen(QColor(0, 0, 0));
    g.setBrush(QColor(255, 255, 255));
    g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), corner, corner);
    const auto icon = pmIcon->currentData().value<std::shared_ptr<MarkerIcon>>();
    if (!icon || icon->Image.isNull())
        return;
    const QImage& picture = icon->Image;
    // The larger of the two ratios fills the box and lets the rest overhang. In the 16 by 16 box,
    // a 32 by 16 picture has ratios 0.5 and 1, so it is drawn at full size from x = -6 and the
    // clip cuts 8 pixels from each side.
    const double scale =
        std::max(double(w - 4) / picture.width(), double(h - 4) / picture.height()); // covers the box
    const double drawnW = picture.width() * scale, drawnH = picture.height() * scale;
    g.setClipRect(QRect(2, 2, w - 4, h - 4));
    g.drawImage(QRectF(((w - 4) - drawnW) / 2 + 2, ((h - 4) - drawnH) / 2 + 2, drawnW, drawnH), picture);
}

// Answers true when the row is incomplete, not when it is good. Coordinates that are no number are
// replaced by 0 first, so only an empty name, facet or hemisphere can make a row incomplete.
bool wndMarkerBulk::validateRow(qint64 row)
{
    lstMarkers->RowTag(row, false);
    for (qint64 column : {LatDegrees, LatMinutes, LngDegrees, LngMinutes}) {
        if (!readsAsNumber(lstMarkers->Cell(row, column)))
            lstMarkers->Cell(row, column, QStringLiteral("0"));
    }
    bool incomplete = false;
    for (qint64 column = 0; column < kColumns; ++column)
        incomplete = lstMarkers->Cell(row, column).isEmpty() || incomplete;
    lstMarkers->RowTag(row, incomplete);
    if (incomplete) {
        for (qint64 column = 0; column < kColumns; ++column)
            lstMarkers->InvalidateCell(row, column);
    }
    return incomplete;
}

// The fields are joined to a sextant text such as 12°34'N 7°5'E and converted by the map. An icon
// that is not chosen would give an empty name, but buttonOK_Pressed refuses that case before it
// gets here.
std::shared_ptr<MapMarker> wndMarkerBulk::rowMarker(qint64 row) const
{
    const auto cell = [&](qint64 column) { return lstMarkers->Cell(row, column); };
    const QString text = MarkerFormText::LatLong(cell(LatDegrees), cell(LatMinutes), cell(LatHemisphere),
                                                 cell(LngDegrees), cell(LngMinutes), cell(LngHemisphere));
    // Never the Lost Lands: the point depends neither on the facet shown nor on the row's.
    const MapPoint at = mMap.LatLongToXY(text, false);
    const auto icon = pmIcon->currentData().value<std::shared_ptr<MarkerIcon>>();
    auto marker = std::make_shared<MapMarker>(at.X, at.Y, MarkerFacet(lstMarkers->CellTag(row, Facet).toLongLong()),
                                              icon ? icon->Name : QString(), cell(Name), cmIdentifier->currentText(),
                                              App::instance()->Icons);
    marker->UserFile = true;
    return marker;
}

void wndMarkerBulk::buttonOK_Pressed()
{
    commitEdit();
    const QString category = cmIdentifier->currentText();
    const int icon = pmIcon->currentIndex();
    // The refusal is only noted at first, so the rows are still checked and marked.
    bool refused = category.isEmpty() || icon < 0 || icon >= pmIcon->count();
    refused = lstMarkers->ListCount() == 0 || refused;
    for (qint64 row = 0; row <= lstMarkers->LastIndex(); ++row)
        refused = validateRow(row) || refused; // every row, so every incomplete one shows
    lstMarkers->update();
    // No message is shown; incomplete rows stand out by their colour.
    if (refused)
        return;
    if (const QString refusal = CategoryRefusal::Reason(category); !refusal.isEmpty())
        return core::ui::ShowMessage(refusal, this);

    QList<std::shared_ptr<MapMarker>> markers;
    for (qint64 row = 0; row <= lstMarkers->LastIndex(); ++row)
        markers << rowMarker(row);
    QString error;
    // One call stores all the markers. If it fails, the window stays open with its rows, mStored
    // is unchanged and the category is not registered.
    if (!modGlobal::AddMarkersToFileNew(category, markers, &error))
        return core::ui::ShowMessage(QStringLiteral("The markers could not be stored: ") + error, this);
    mStored = markers;
    MarkerCategories(*App::instance()->mySettings, mMap.Options().VisibleMarkers).MakeKnownAndShown(category);
    mMap.update(); // drawn at the next paint
    accept();
}

void wndMarkerBulk::buttonCancel_Pressed()
{
    reject();
}

void wndMarkerBulk::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QImage backdrop = core::ui::NamedPictures::windowbg();
    if (!backdrop.isNull())
        g.drawImage(rect(), backdrop);
    // The panel ends 5 pixels above the OK button, so the bottom row of buttons lies outside it.
    // The position comes from the layout, so the panel follows a resize.
    paintDarkPanel(g, QRect(0, 0, width(), buttonOK->geometry().top() - 5));
}
