// The list box's cells: the style record of each cell and the painting of rows.
#include "kit/listbox/VexlinListbox.h"

#include "core/app/RuntimeException.h"
#include "kit/listbox/ListTheme.h"

#include <cmath>

using namespace core::app;
using namespace core::settings;

// ---- the style record -------------------------------------------------------------------

bool VexlinListbox::cellInRange(qint64 row, qint64 column) const
{
    // The row is checked against a last index and the column against a count, hence the inclusive
    // test for one and the exclusive test for the other.
    return row >= 0 && row <= mBody->LastRowIndex() && column >= 0 && column < mBody->ColumnCount();
}

// Null stands for two cases, a cell outside the list and a cell that has no style record yet, so
// callers test the pointer before reading a field.
const CellStyle* VexlinListbox::styleOf(qint64 row, qint64 column) const
{
    return cellInRange(row, column) ? mBody->StyleSlot(row, column) : nullptr;
}

// Unlike styleOf, this creates the record of a cell that has none. A cell outside the list gives
// null, and the colour and border setters then drop the value silently.
CellStyle* VexlinListbox::styleForWrite(qint64 row, qint64 column)
{
    return cellInRange(row, column) ? &mBody->MakeStyleSlot(row, column) : nullptr;
}

namespace {
// These are what the colour getters report when nothing is set. The two differ in the fourth
// component alone, where by their names 0 is opaque and 255 is clear.
constexpr Colour kOpaqueBlack(0, 0, 0, 0);
constexpr Colour kClearBlack(0, 0, 0, 255);
}

// Generates a getter and a setter over one optional field of the record. A cell that has a record
// for its tag alone still reads as the fallback, because the field is tested as well as the
// record. The getter can't tell an unset colour from one set to the fallback's value;
// CellHasBackgroundColor and CellHasTextColor can. The setter schedules a repaint of the whole
// viewport, not of the one cell.
#define VEXLIN_CELL_COLOUR(Name, key, fallback)                                     \
    Colour VexlinListbox::Name(qint64 row, qint64 column) const                     \
    {                                                                               \
        const CellStyle* s = styleOf(row, column);                                  \
        return s && s->key ? *s->key : fallback;                                    \
    }                                                                               \
    void VexlinListbox::Name(qint64 row, qint64 column, Colour value)               \
    {                                                                               \
        if (CellStyle* s = styleForWrite(row, column)) {                            \
            s->key = value;                                                         \
            mBody->viewport()->update();                                            \
        }                                                                           \
    }
// The fallback is what the getter reports, not always what is painted: an unset border colour
// reads as kClearBlack, while internal_DrawBorders reads the record itself and draws with the
// theme's default border.
VEXLIN_CELL_COLOUR(CellBackgroundColor, bg, kOpaqueBlack)
VEXLIN_CELL_COLOUR(CellTextColor, text, kOpaqueBlack)
VEXLIN_CELL_COLOUR(CellBorderColor, borderColor, kClearBlack)
#undef VEXLIN_CELL_COLOUR

#define VEXLIN_CELL_BORDER(Name, key)                                               \
    VexlinListbox::Borders VexlinListbox::Name(qint64 row, qint64 column) const     \
    {                                                                               \
        const CellStyle* s = styleOf(row, column);                                  \
        return s && s->key ? Borders(*s->key) : Borders::None;                      \
    }                                                                               \
    void VexlinListbox::Name(qint64 row, qint64 column, Borders value)              \
    {                                                                               \
        if (CellStyle* s = styleForWrite(row, column)) {                            \
            s->key = qint64(value);                                                 \
            mBody->viewport()->update();                                            \
        }                                                                           \
    }
VEXLIN_CELL_BORDER(CellBorderTop, borderTop)
VEXLIN_CELL_BORDER(CellBorderBottom, borderBottom)
VEXLIN_CELL_BORDER(CellBorderLeft, borderLeft)
VEXLIN_CELL_BORDER(CellBorderRight, borderRight)
#undef VEXLIN_CELL_BORDER

bool VexlinListbox::CellHasBackgroundColor(qint64 row, qint64 column) const
{
    const CellStyle* s = styleOf(row, column);
    return s && s->bg;
}

bool VexlinListbox::CellHasTextColor(qint64 row, qint64 column) const
{
    const CellStyle* s = styleOf(row, column);
    return s && s->text;
}

// Clearing looks the record up without creating one, and asks for a repaint of this cell if there
// was a colour to remove. The row's own colours then apply again in lbBody_PaintCellBackground.
void VexlinListbox::CellClearBackgroundColor(qint64 row, qint64 column)
{
    CellStyle* s = cellInRange(row, column) ? mBody->StyleSlot(row, column) : nullptr;
    if (!s || !s->bg)
        return;
    s->bg.reset();
    InvalidateCell(row, column);
}

void VexlinListbox::CellClearTextColor(qint64 row, qint64 column)
{
    // styleOf would hand back a const record, so the range check and the lookup are written out
    // here.
    CellStyle* s = cellInRange(row, column) ? mBody->StyleSlot(row, column) : nullptr;
    if (!s || !s->text)
        return;
    s->text.reset();
    InvalidateCell(row, column);
}

QVariant VexlinListbox::CellTag(qint64 row, qint64 column) const
{
    const CellStyle* s = styleOf(row, column);
    // An unset tag reads as an invalid QVariant, and so does a cell outside the list; reading
    // never throws.
    return s && s->tag ? *s->tag : QVariant();
}

// Storing a tag outside the list throws, where the style setters ignore such a cell. No repaint is
// asked for, as the painting here doesn't read the tag.
void VexlinListbox::CellTag(qint64 row, qint64 column, const QVariant& value)
{
    if (!cellInRange(row, column))
        throw OutOfBoundsException(QStringLiteral("Cell (%1, %2) is outside the list").arg(row).arg(column));
    mBody->MakeStyleSlot(row, column).tag = value;
}

// Gives the cell's place relative to the scrolled view. A cell scrolled out of sight still has
// bounds, possibly negative ones; nullopt is kept for a cell that doesn't exist.
std::optional<QRectF> VexlinListbox::CellBounds(qint64 row, qint64 column) const
{
    if (!cellInRange(row, column))
        return std::nullopt;
    const std::vector<int> widths = mBody->ColumnWidthsActual();
    // Horizontal scrolling is subtracted as a distance, vertical scrolling as a number of rows.
    // With widths 50 and 80, a horizontal position of 20, a top row of 5 and a row height of 22,
    // cell (7, 1) gets left 30, top 44 and width 80.
    double left = -double(mBody->ScrollPositionX());
    for (qint64 c = 0; c < column; ++c)
        left += widths[size_t(c)];
    const double h = mBody->RowHeight();
    return QRectF(left, double(row - mBody->ScrollPosition()) * h, widths[size_t(column)], h);
}

// ---- painting the rows ------------------------------------------------------------------

const ListTheme::RowColours& VexlinListbox::rowColours() const
{
    // Looked up once per paint of the list, so that every cell of one paint agrees.
    if (mRowColoursSerial != mBody->PaintSerial()) {
        mRowColours = ListTheme::rowColours();
        mRowColoursSerial = mBody->PaintSerial();
    }
    return mRowColours;
}

// The row's state picks the fill by overwriting, so the last match wins: base, alternate, hover,
// disabled, selected, then the cell's own colour. Reordering the tests changes which state shows;
// a hovered row that is also selected gets the selected colour.
bool VexlinListbox::lbBody_PaintCellBackground(KitGraphics& g, qint64 row, qint64 column)
{
    const ListTheme::RowColours& c = rowColours();
    Colour colour = c.base;
    if (c.hasAlternate && row % 2 == 1 && mAlternateRowColors)
        colour = c.alternate;
    if (row == mListIndexHover && HoverEffect != HoverEffects::None)
        colour = c.hover;
    if (!isEnabled())
        colour = c.disabled;
    // The range test comes first so that a row outside the list can be painted without asking for
    // its selection; it keeps the base, alternate, hover or disabled colour.
    if (row >= 0 && row <= mBody->LastRowIndex() && mBody->RowSelectedAt(row))
        colour = c.selected;
    if (CellHasBackgroundColor(row, column))
        colour = CellBackgroundColor(row, column);

    // Looks other than Classic get the chrome colour underneath, which shows wherever the chosen
    // colour isn't opaque. It is also already there when CellBackgroundPaint runs.
    if (c.kind != ListTheme::Kind::Classic) {
        g.setDrawingColor(c.chrome);
        g.FillRectangle(0, 0, g.Width(), g.Height());
    }
    g.setDrawingColor(colour);
    // The handler finds the chosen colour set on g. If it returns true it has taken over the cell,
    // and neither the fill nor the borders are drawn.
    if (CellBackgroundPaint(g, row, column))
        return true;
    g.FillRectangle(0, 0, g.Width(), g.Height());
    internal_DrawBorders(g, row, column);
    return true;
}

bool VexlinListbox::lbBody_PaintCellText(KitGraphics& g, qint64 row, qint64 column, int x, int y)
{
    const ListTheme::RowColours& c = rowColours();
    const bool enabled = isEnabled();
    Colour colour;
    // Classic keeps the same selected text colour when the list is disabled; the other looks
    // switch to a separate one.
    if (mBody->RowSelectedAt(row))
        colour = enabled || c.kind == ListTheme::Kind::Classic ? c.textSelected : c.textSelectedDisabled;
    else
        colour = enabled ? c.text : c.textDisabled;
    // The cell's own text colour beats all the state colours, the disabled one included.
    if (CellHasTextColor(row, column))
        colour = CellTextColor(row, column);
    g.setDrawingColor(colour);
    return CellTextPaint(g, row, column, x, y);
}

bool VexlinListbox::lbBody_PaintDisclosureWidget(KitGraphics& g, qint64 row, int& x, int& y, int& width, int& height)
{
    if (DisclosureWidgetPaint(g, row, x, y, width, height))
        return true;
    const ListTheme::RowColours& c = rowColours();
    g.setDrawingColor(isEnabled() ? c.disclosure : c.disclosureDisabled);
    // The tint is read back from g, so the picture takes the enabled or disabled colour set just
    // above.
    const QImage picture = internal_GetDisclosure(mBody->RowExpandedAt(row), g.DrawingColor());
    g.DrawPicture(picture, QRectF(x, y, width, height));
    return true;
}

// Also serves the header, whose menu arrow is the expanded tick. The glyphs are loaded by
// internal_DrawIcons and tinted here on request.
QImage VexlinListbox::internal_GetDisclosure(bool expanded, Colour colour) const
{
    const GlyphPicture& tick = expanded ? internal_TickExpanded : internal_TickCollapsed;
    return tick.tinted(colour, ScaleFactor());
}

// The border codes are 1 for dots, 2 for a line of pen 1, 3 for a line of pen 1.5 and 4 for a
// double line; another value draws nothing. The pen size is put back at the end, but the drawing
// colour stays changed.
void VexlinListbox::internal_DrawBorders(KitGraphics& g, qint64 row, qint64 column)
{
    if (row < 0 || row > mBody->LastRowIndex() || column < 0 || column >= mBody->ColumnCount())
        return;
    const CellStyle* s = mBody->StyleSlot(row, column);
    const double pen = g.PenSize();
    if (!s) {
        g.setPenSize(pen);
        return;
    }
    g.setDrawingColor(s->borderColor ? *s->borderColor : ListTheme::defaultBorder());
    const double scale = ScaleFactor();
    // These read g at the moment of use, so positions follow the pen size set earlier in the same
    // case. At height 20, code 3 sets 1.5 and draws the bottom line at 18.5.
    auto W = [&] { return g.Width(); };
    auto H = [&] { return g.Height(); };
    auto P = [&] { return g.PenSize(); };
    // Dots stand two pen sizes apart: at width 10 and pen 1 they start at 0, 2, 4 and so on up to
    // 10. The pen size must be above zero, or x would never advance and the loop never end.
    auto dotsAcross = [&](double y) {
        for (double x = 0; x <= std::trunc(W()); x += 2 * P())
            g.DrawOval(x, y, P(), P());
    };
    auto dotsDown = [&](double x) {
        for (double y = 0; y <= std::trunc(H()); y += 2 * P())
            g.DrawOval(x, y, P(), P());
    };
    if (s->borderBottom) {
        switch (*s->borderBottom) {
        // At height 20 the two lines lie at 16 and 19, the same gap of 3 as the top border's lines
        // at 0 and 3.
        case 4: g.setPenSize(1); g.DrawLine(0, H() - 3 * P() - 1, W(), H() - 3 * P() - 1); g.DrawLine(0, H() - P(), W(), H() - P()); break;
        case 3: g.setPenSize(1.5); g.DrawLine(0, H() - P(), W(), H() - P()); break;
        case 2: g.setPenSize(1); g.DrawLine(0, H() - P(), W(), H() - P()); break;
        case 1: g.setPenSize(1); dotsAcross(H() - P()); break;
        default: break;
        }
    }
    if (s->borderTop) {
        switch (*s->borderTop) {
        case 4: g.setPenSize(1); g.DrawLine(0, 0, W(), 0); g.DrawLine(0, 3 * P(), W(), 3 * P()); break;
        case 3: g.setPenSize(1.5); g.DrawLine(0, 0, W(), 0); break;
        case 2: g.setPenSize(1); g.DrawLine(0, 0, W(), 0); break;
        case 1: g.setPenSize(1); dotsAcross(0); break;
        default: break;
        }
    }
    if (s->borderLeft) {
        switch (*s->borderLeft) {
        case 4: g.setPenSize(1); g.DrawLine(0, 0, 0, H()); g.DrawLine(3 * P(), 0, 3 * P(), H()); break;
        case 3: g.setPenSize(1.5); g.DrawLine(0, 0, 0, H()); break;
        case 2: g.setPenSize(1); g.DrawLine(0, 0, 0, H()); break;
        case 1: g.setPenSize(1); dotsDown(0); break;
        default: break;
        }
    }
    if (s->borderRight) {
        switch (*s->borderRight) {
        case 4:
            g.setPenSize(1);
            g.DrawLine(W() - P() - 1, 0, W() - P() - 1, H());
            g.DrawLine(W() - 3 * P() - scale, 0, W() - 3 * P() - scale, H());
            break;
        case 3: g.setPenSize(1.5); g.DrawLine(W() - P() - 1, 0, W() - P() - 1, H()); break;
        case 2: g.setPenSize(1); g.DrawLine(W() - P() - 1, 0, W() - P() - 1, H()); break;
        case 1: g.setPenSize(1); dotsDown(W() - 2 * P()); break;
        default: break;
        }
    }
    g.setPenSize(pen);
}

// ---- hover ------------------------------------------------------------------------------

void VexlinListbox::lbBody_MouseEnter()
{
    mBody->setToolTip(toolTip());
}

void VexlinListbox::lbBody_MouseMove(int x, int y)
{
    // The hover row is updated before the event is raised, so a MouseMove handler sees the row now
    // under the pointer.
    internal_UpdateRowHover(mBody->RowFromXY(x, y));
    MouseMove(x, y);
}

void VexlinListbox::lbBody_MouseExit()
{
    internal_UpdateRowHover(-1);
}

// A row of -1 means no row is hovered. The new index is stored before the cells are invalidated,
// so their repaint already uses it. Moving from row 4 to row 6 with 3 columns invalidates six
// cells; leaving the list invalidates just the old row's.
void VexlinListbox::internal_UpdateRowHover(qint64 row)
{
    const qint64 old = mListIndexHover;
    mListIndexHover = row;
    const qint64 columns = ColumnCount();
    for (qint64 c = 0; c < columns; ++c) {
        if (row >= 0)
            InvalidateCell(row, c);
        if (old >= 0)
            InvalidateCell(old, c);
    }
}
