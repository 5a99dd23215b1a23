// How the property list looks: its cells, header texts and disclosure boxes, the in-place
// editor's font, and the property under the pointer. Nothing is kept between paints but the
// button pictures, which Init_Buttons rebuilds only when their key changes.
#include "kit/propertylist/VexlinPropertyList.h"

#include "kit/colors/VexlinColors.h"
#include "kit/propertylist/PropertyListPalette.h"

#include <QLineEdit>

#include <cmath>

using namespace core::settings;

namespace {
constexpr qint64 kNameColumn = 0;
constexpr qint64 kValueColumn = 1;
constexpr qint64 kButtonColumn = 2;
} // namespace

const PropertyListPalette& VexlinPropertyList::paletteForPaint()
{
    const quint64 paint = lbBody_()->PaintSerial();
    // The palette is made once per paint and shared by its cells, and again within a paint if the
    // style serial has moved. Callers get a reference to the member, so a later rebuild changes
    // what they hold.
    if (paint != mPalettePaint || mStyleSerial != mPaletteStyle) {
        mPalette = PropertyListPalette::Make(mStyle);
        mPalettePaint = paint;
        mPaletteStyle = mStyleSerial;
    }
    return mPalette;
}

void VexlinPropertyList::initButtonsForPaint()
{
    const quint64 paint = lbBody_()->PaintSerial();
    // The serial spares every cell after the first the cost of building the key text in
    // Init_Buttons, which in turn redraws the pictures only if that key differs.
    if (paint == mButtonsPaint && !mButtonChecked.isNull())
        return;
    mButtonsPaint = paint;
    Init_Buttons();
}

bool VexlinPropertyList::Event_CellBackgroundPaint(KitGraphics& g, qint64 row, qint64 column)
{
    initButtonsForPaint();
    const PropertyListPalette& palette = paletteForPaint();
    const double W = g.Width();
    const double H = g.Height();
    auto fill = [&](Colour colour) {
        g.setDrawingColor(colour);
        g.FillRectangle(0, 0, W, H);
    };
    auto bottomLine = [&](Colour colour) {
        g.setDrawingColor(colour);
        g.DrawLine(0, H - 1, W, H - 1);
    };

    // Rows past the end have no record behind them, so they are dealt with before anything asks
    // for a row's type or cells.
    if (row >= ListCount()) {
        if (events.UnusedBackgroundPaint && events.UnusedBackgroundPaint(g))
            return false;
        fill(palette.unused);
        return false;
    }
    if (IsHeaderRow(row)) {
        // Each host handler is tried first, and the palette fills only if there is none or it
        // returns false. The lines are drawn afterwards in either case, so they stay visible over
        // a host's background.
        if (!(events.HeaderBackgroundPaint && events.HeaderBackgroundPaint(g)))
            fill(palette.header);
        g.setDrawingColor(palette.headerLine);
        g.DrawLine(0, 0, W, 0);
        g.DrawLine(0, H - 1, W, H - 1);
        return true;
    }
    const bool selected = row == ListIndex();
    if (column == kNameColumn) {
        if (!(events.NameBackgroundPaint && events.NameBackgroundPaint(g, selected)))
            fill(selected ? palette.nameSelected : palette.name);
        // The strip goes over the background just drawn, so it keeps its own colour on a selected
        // row. The bottom line starts at its right edge, which leaves the strip unbroken from row
        // to row.
        g.setDrawingColor(palette.strip);
        g.FillRectangle(0, 0, kStripWidth, H);
        g.setDrawingColor(palette.nameLine);
        g.DrawLine(kStripWidth, 0, kStripWidth, H);
        g.DrawLine(W - 1, 0, W - 1, H);
        g.DrawLine(kStripWidth, H - 1, W, H - 1);
        return true;
    }
    // Value and button columns share this background, and the handler is told only whether the row
    // is selected, not which of the two cells it is filling.
    const bool valueFilled = events.ValueBackgroundPaint && events.ValueBackgroundPaint(g, selected);
    if (!valueFilled)
        fill(selected ? palette.valueSelected : palette.value);
    if (column == kButtonColumn) {
        paintButton(g, row);
        bottomLine(palette.valueLine);
        return true;
    }
    if (column == kValueColumn && TypeOfRow(row) == qint64(Types::Picture)) {
        bottomLine(palette.pictureLine);
        const QVariant tag = CellTag(row, kValueColumn);
        // The picture's area ends one unit above the bottom so that the line drawn before it is
        // not covered. A tag that holds no image leaves just the background and the line.
        if (tag.typeId() == QMetaType::QImage)
            g.DrawPicture(tag.value<QImage>(), QRectF(0, 0, W, H - 1));
        return true;
    }
    bottomLine(palette.valueLine);
    return true;
}

void VexlinPropertyList::paintButton(KitGraphics& g, qint64 row)
{
    const QString text = Cell(row, kValueColumn);
    switch (Types(TypeOfRow(row))) {
    case Types::PlainText:
        return;
    case Types::Color:
        if (!text.isEmpty())
            drawCentred(g, GetColorPicture(VexlinColors::FromHex(text)));
        return;
    case Types::Boolean:
        // Only the word False, in any case, shows the empty box; every other text, an empty one
        // included, shows the checked one.
        drawCentred(g, text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ? mButtonUnchecked
                                                                                       : mButtonChecked);
        return;
    case Types::Integer:
        drawCentred(g, mButtonInt);
        return;
    case Types::PopupList:
    case Types::List:
        drawCentred(g, mButtonPopup);
        return;
    case Types::Custom:
        if (const PropertyListChildPtr child = ChildOfRow(row); child && events.CustomIconPaint)
            events.CustomIconPaint(g, child);
        return;
    // Types not named above, such as text, password, file and date rows, share the edit button.
    default:
        drawCentred(g, mButtonEdit);
        return;
    }
}

void VexlinPropertyList::drawCentred(KitGraphics& g, const QImage& picture) const
{
    if (picture.isNull())
        return;
    // Pictures are made in device pixels and drawn at their size in points.
    const double s = ScaleFactor();
    // A 32 pixel picture at scale 2 is drawn 16 points wide, and in a cell 20 wide it starts at 10
    // - 8 = 2. Without the division it would be drawn at twice its size there.
    const double w = picture.width() / s;
    const double h = picture.height() / s;
    g.DrawPicture(picture, QRectF(g.Width() * 0.5 - w * 0.5, g.Height() * 0.5 - h * 0.5, w, h));
}

bool VexlinPropertyList::Event_CellTextPaint(KitGraphics& g, qint64 row, qint64 column, int x, int)
{
    Do_EditCell_Font();
    if (column >= kButtonColumn)
        return false;
    const PropertyListPalette& palette = paletteForPaint();
    const bool header = IsHeaderRow(row);
    // Only a header's caption is drawn here and answered with true. For other cells the method
    // sets font and colour and returns false, leaving the text itself to the list.
    if (column == kNameColumn && header) {
        palette.headerLook.applyTo(g);
        g.setDrawingColor(palette.headerText);
        // The caption starts where the list's text area does, after the disclosure box, and is
        // placed by the height it would take wrapped, then drawn on one line.
        const QString text = Cell(row, 0);
        const double width = g.Width() - x;
        const double wrapped = g.TextHeight(text, width);
        // The y passed on is the baseline, hence the added ascent: a cell 20 high, a wrapped
        // height of 14 and an ascent of 11 give 10 - 7 + 11 = 14.
        const int y = int(g.Height() * 0.5 - wrapped * 0.5 + g.FontAscent());
        g.DrawText(text, x, y, width, true);
        return true;
    }
    const bool selected = !header && row == ListIndex();
    if (column == kNameColumn) {
        palette.nameLook.applyTo(g);
        g.setDrawingColor(selected ? palette.nameTextSelected : palette.nameText);
    } else {
        palette.valueLook.applyTo(g);
        g.setDrawingColor(selected ? palette.valueTextSelected : palette.valueText);
    }
    return false;
}

bool VexlinPropertyList::Event_DisclosureWidgetPaint(KitGraphics& g, qint64 row, int& x, int& y, int& width,
                                                     int& height)
{
    // The square is written back: the list takes it for clicks too.
    const double H = g.Height();
    // A row 22 high gives a square of 11 at (5, 5), as 5.5 is cut down. It is set before the
    // picture is looked up, so the list gets it even when false is returned.
    x = y = int(H * 0.25);
    width = height = int(H * 0.5);
    initButtonsForPaint();
    const QImage& picture = Expanded(row) ? mIconFolderOpen : mIconFolderClosed;
    if (picture.isNull())
        return false;
    g.DrawPicture(picture, QRectF(x, y, width, height));
    return true;
}

// Called from the text paint, from each text change and from the delayed restyle, so it must cope
// with there being no open editor.
void VexlinPropertyList::Do_EditCell_Font()
{
    QLineEdit* editor = ActiveCell();
    if (!editor)
        return;
    const PropertyListPalette& palette = paletteForPaint();
    const PropertyListTextLook& look = palette.valueLook;
    editor->setFont(KitFont::make(look.font, double(look.size), 0, look.bold, look.italic, look.underline));
    // Starting from the editor's own palette keeps its other colours; only the text colour is
    // replaced.
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Text, palette.editorText.toQColor());
    editor->setPalette(colours);
}

void VexlinPropertyList::Event_MouseMove(int x, int y)
{
    const qint64 row = RowFromXY(x, y);
    if (row < 0) {
        // Forgetting the row here means that coming back to the same row counts as entering it
        // again and raises MouseOver once more.
        mLastRow = -1;
        return;
    }
    // Movement within one row stops here, so the lookups and the host's handler run once per row
    // entered and not for every pixel.
    if (row == mLastRow)
        return;
    // Rows are tied to their records by their texts: a password row's dots find its child by
    // name alone.
    const PropertyListChildPtr child = FindChild(Cell(row, 0), Cell(row, 1));
    const PropertyListHeaderPtr header = FindHeaderByChild(child);
    if (events.MouseOver)
        events.MouseOver(header, child);
    mLastRow = row;
}

void VexlinPropertyList::Event_MouseExit()
{
    setToolTip(QString());
}
