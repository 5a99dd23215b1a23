// The list box's header strip: its model, its painting and what the pointer does on it.
#include "kit/listbox/VexlinListbox.h"

#include "kit/KitPixels.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsWindows.h"
#include "kit/listbox/cnvHeader.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace core::settings;

namespace Immersive = VexlinColors::Windows::Immersive;
namespace Windows = VexlinColors::Windows;

// ---- the model --------------------------------------------------------------------------

void VexlinListbox::Heading(qint64 column, const QString& text)
{
    if (mHeaders.setHeading(column, text))
        repaintHeaderUnlessLocked();
}

void VexlinListbox::HeaderAlignmentAt(qint64 column, qint64 alignment)
{
    if (mHeaders.setAlignment(column, alignment))
        mHeader->update();
}

void VexlinListbox::setInternal_Headers(const QString& text)
{
    // The column count passed is the one at the time of the call, and no header repaint is asked
    // for here.
    mHeaders.setHeaders(text, mBody->ColumnCount());
}

// Headings are cut to the new count before the body changes its columns. The resize pointer is
// dropped because it refers to one of the body's columns, which may not outlast the change. A
// negative count is clamped for the headings, but the body receives it as given.
void VexlinListbox::setColumnCount(qint64 count)
{
    mHeaders.cutTo(std::max<qint64>(count, 0));
    internal_resizeColumn = nullptr;
    mBody->setColumnCount(count);
}

// An empty text leaves the present widths alone instead of resetting them.
void VexlinListbox::setColumnWidths(const QString& text)
{
    if (!text.isEmpty())
        mBody->setColumnWidths(text);
}

// The result can be null, and the setters below test for that before writing.
HeaderStyle* VexlinListbox::headerStyleForWrite(qint64 column)
{
    return mHeaders.makeStyle(column);
}

// Generates a getter, a setter, a clearer and a set test from one optional field; BackgroundColor
// yields HeaderBackgroundColorAt twice, HeaderBackgroundColorClearAt and
// HeaderBackgroundColorSetAt. An unset colour reads as Colour(0, 0, 0, 0), the same as one set to
// that value, so painting asks the SetAt member first. ClearAt goes through headerStyleForWrite
// and repaints the strip even if the field was already unset.
#define VEXLIN_HEADER_COLOUR(Name, key)                                      \
    Colour VexlinListbox::Header##Name##At(qint64 column) const             \
    {                                                                        \
        const HeaderStyle* s = mHeaders.style(column);                       \
        return s && s->key ? *s->key : Colour(0, 0, 0, 0);                   \
    }                                                                        \
    void VexlinListbox::Header##Name##At(qint64 column, Colour value)       \
    {                                                                        \
        if (HeaderStyle* s = headerStyleForWrite(column)) {                  \
            s->key = value;                                                  \
            mHeader->update();                                               \
        }                                                                    \
    }                                                                        \
    void VexlinListbox::Header##Name##ClearAt(qint64 column)                \
    {                                                                        \
        if (HeaderStyle* s = headerStyleForWrite(column)) {                  \
            s->key.reset();                                                  \
            mHeader->update();                                               \
        }                                                                    \
    }                                                                        \
    bool VexlinListbox::Header##Name##SetAt(qint64 column) const            \
    {                                                                        \
        const HeaderStyle* s = mHeaders.style(column);                       \
        return s && s->key.has_value();                                      \
    }
VEXLIN_HEADER_COLOUR(BackgroundColor, background)
VEXLIN_HEADER_COLOUR(BackgroundColorHover, backgroundHover)
VEXLIN_HEADER_COLOUR(TextColor, text)
VEXLIN_HEADER_COLOUR(TextColorHover, textHover)
#undef VEXLIN_HEADER_COLOUR

#define VEXLIN_HEADER_FLAG(Name, key)                                        \
    bool VexlinListbox::Header##Name##At(qint64 column) const               \
    {                                                                        \
        const HeaderStyle* s = mHeaders.style(column);                       \
        return s && s->key ? *s->key : false;                                \
    }                                                                        \
    void VexlinListbox::Header##Name##At(qint64 column, bool value)         \
    {                                                                        \
        if (HeaderStyle* s = headerStyleForWrite(column)) {                  \
            s->key = value;                                                  \
            mHeader->update();                                               \
        }                                                                    \
    }                                                                        \
    bool VexlinListbox::Header##Name##SetAt(qint64 column) const            \
    {                                                                        \
        const HeaderStyle* s = mHeaders.style(column);                       \
        return s && s->key.has_value();                                      \
    }
VEXLIN_HEADER_FLAG(Bold, bold)
VEXLIN_HEADER_FLAG(Italic, italic)
VEXLIN_HEADER_FLAG(Underline, underline)
#undef VEXLIN_HEADER_FLAG

// ---- header font ------------------------------------------------------------------------

void VexlinListbox::setBoldHeader(bool on) { mBoldHeader = on; mHeader->update(); }
// The strip-wide font flags apply to columns that have no flag of their own. A column explicitly
// set to false stays plain even when the strip's flag is on.
void VexlinListbox::setItalicHeader(bool on) { mItalicHeader = on; mHeader->update(); }
void VexlinListbox::setUnderlineHeader(bool on) { mUnderlineHeader = on; mHeader->update(); }
void VexlinListbox::setTextFontHeader(const QString& name) { mTextFontHeader = name; mHeader->update(); }
// The size is stored as given; zero or less is turned into 12 when the heading is drawn.
void VexlinListbox::setTextSizeHeader(qint64 size) { mTextSizeHeader = size; mHeader->update(); }
void VexlinListbox::setTextUnitHeader(int unit) { mTextUnitHeader = unit; mHeader->update(); }

// ---- painting ---------------------------------------------------------------------------

void VexlinListbox::internal_DrawIcons()
{
    // The glyphs are kept untinted. Colour and scale are applied at each use, so a change of theme
    // or scale doesn't need this to run again.
    internal_ChevronDown = ListGlyphs::ChevronDown();
    internal_ChevronUp = ListGlyphs::ChevronUp();
    internal_TickCollapsed = ListGlyphs::TickCollapsed();
    internal_TickExpanded = ListGlyphs::TickExpanded();
}

// Direction -1 gives the down chevron and 1 the up chevron. Another direction gives a null image,
// on which internal_DrawHeader draws no chevron and leaves the heading the full width.
QImage VexlinListbox::internal_GetChevron(int direction, Colour colour) const
{
    if (direction == -1)
        return internal_ChevronDown.tinted(colour, ScaleFactor());
    if (direction == 1)
        return internal_ChevronUp.tinted(colour, ScaleFactor());
    return {};
}

// Sums the plain column widths, without the extra point internal_HeaderArea gives the first
// column. With widths 100 and 60, column 1 starts at 100 here and at 101 there.
double VexlinListbox::internal_GetHeaderLeft(qint64 column) const
{
    if (column < 0 || column >= mBody->ColumnCount())
        return 0;
    const std::vector<int> widths = mBody->ColumnWidthsActual();
    double left = 0;
    for (qint64 c = 0; c < column; ++c)
        left += widths[size_t(c)];
    return left;
}

// Each column's picture is made for the device pixels its area covers and put on them one to
// one, the areas side by side at whole points. Placed at a fraction of a pixel and scaled, a
// picture lost a column of pixels here and there, its separator as likely as any; and a
// column placed at the truncated end of the one before drifted left of its column.
void VexlinListbox::cnvHeader_Paint(QPainter& g)
{
    // The areas are rebuilt by each paint, and the pointer handlers test against them. Hit testing
    // therefore follows the strip as last painted, not a change of columns still waiting for its
    // repaint.
    internal_HeaderBounds.clear();
    const qint64 columns = mBody->ColumnCount();
    for (qint64 c = 0; c < columns; ++c) {
        const QImage pic = internal_DrawHeader(c);
        QRectF r = internal_HeaderArea(c);
        if (pic.isNull())
            r.setSize(QSizeF(0, 0));
        else
            KitPixels::DrawDevicePicture(g, pic, r);
        // A column without a picture is recorded too, with no size, so that an index into the list
        // remains the column number.
        internal_HeaderBounds.push_back(r);
    }
}

namespace {
// Column c's width on the header strip: the first a point wider than its column (unless it is
// the only one), the last, beside a scroll bar, running on to the strip's end.
double headerWidth(const std::vector<int>& widths, qint64 c, qint64 last, bool scrollBar, int stripWidth)
{
    // On a strip 300 wide with widths 100, 80 and 90, the last column gets 300 - 180 = 120. If the
    // columns before it are wider than the strip the result is negative, so callers must clamp it
    // or test for it.
    if (c == last && scrollBar) {
        double before = 0;
        for (qint64 i = 0; i < c; ++i)
            before += widths[size_t(i)];
        return stripWidth - before;
    }
    return widths[size_t(c)] + (c == 0 && c != last ? 1 : 0);
}
} // namespace

QRectF VexlinListbox::internal_HeaderArea(qint64 column) const
{
    if (column < 0 || column >= mBody->ColumnCount())
        return {};
    const std::vector<int> widths = mBody->ColumnWidthsActual();
    const qint64 last = mBody->ColumnCount() - 1;
    const bool scrollBar = internal_VScrollVisible();
    // A column with no picture takes no room.
    double left = 0;
    // A negative width counts as 0, so that it can't pull the following columns to the left. The
    // area returned for the column itself isn't clamped; internal_DrawHeader refuses one without
    // width.
    for (qint64 c = 0; c < column; ++c)
        if (mBody->ColumnAt(c))
            left += std::max(headerWidth(widths, c, last, scrollBar, mHeader->width()), 0.0);
    return QRectF(left, 0, headerWidth(widths, column, last, scrollBar, mHeader->width()), double(mHeaderHeight));
}

namespace {
Colour chevronColour(bool dark)
{
    // Without immersive colours the system's text colour is used, whatever the dark setting.
    if (Immersive::Supported())
        return dark ? Immersive::DarkChromeWhite() : Immersive::LightChromeBlackHigh();
    return Windows::TextControl();
}
} // namespace

// Paints one column's header into its own picture, from back to front: background, hover fill,
// lines, chevron, menu arrow, heading. The picture is measured in device pixels, so lengths given
// in points are multiplied by s. A null result means there is no column, no width or no picture to
// paint on, and cnvHeader_Paint then gives the column an empty area.
QImage VexlinListbox::internal_DrawHeader(qint64 c)
{
    ListColumn* column = mBody->ColumnAt(c);
    if (!column)
        return {};
    const QRectF area = internal_HeaderArea(c);
    if (area.width() <= 0)
        return {};
    const qint64 last = mBody->ColumnCount() - 1;

    const bool dark = ListTheme::darkMode();
    const bool immersive = Immersive::Supported();
    const double s = ScaleFactor();
    QImage chevron;
    // The chevron belongs to the sorting column alone; for the others the image stays null and
    // takes no room.
    if (c == mBody->SortingColumn())
        chevron = internal_GetChevron(mBody->ColumnSortDirectionAt(c), chevronColour(dark));

    QImage pic(KitPixels::PictureSize(*mHeader, area, s), QImage::Format_ARGB32_Premultiplied);
    if (pic.isNull())
        return {};
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    pic.fill(Qt::transparent);
    const double W = pic.width();
    const double H = pic.height();
    // The room left for the heading, which shrinks when a chevron is drawn.
    double avail = W;
    QPainter painter(&pic);
    KitGraphics g(painter, W, H);
    const bool hovered = ColumnIsHovered(c);

    // A handler that returns true replaces the background and the hover fill together. The lines,
    // icons and heading still go on top of what it drew.
    if (!HeaderBackgroundPaint(g, c)) {
        Colour background;
        if (HeaderBackgroundColorSetAt(c))
            background = HeaderBackgroundColorAt(c);
        else if (immersive)
            background = dark ? Immersive::DarkChromeMediumLow() : Immersive::LightChromeHigh();
        else
            background = Windows::BackgroundMenu();
        g.setDrawingColor(background);
        g.FillRectangle(0, 0, W, H);
        // Hovering is shown on columns that can be sorted. A column's own hover colour applies
        // even when HoverEffect is None; without one, None repeats the normal background.
        if (hovered && ColumnSortable(c)) {
            if (HeaderBackgroundColorHoverSetAt(c))
                g.setDrawingColor(HeaderBackgroundColorHoverAt(c));
            else if (HoverEffect == HoverEffects::None)
                g.setDrawingColor(background);
            else
                g.setDrawingColor(ListTheme::rowColours().hover); // the hover row's fill: the look's text reads on it
            g.FillRectangle(0, 0, W, H);
        }
    }

    const Colour line = dark ? Immersive::DarkListLow() : Immersive::LightBackground();
    g.setDrawingColor(line);
    g.DrawLine(0, H - 1, W, H - 1);
    // The last column gets no separator on its right.
    if (c != last)
        g.DrawLine(W - 1, 0, W - 1, H);

    QMenu* menu = HeaderMenu(c);
    if (!chevron.isNull()) {
        // At scale 1 and width 100 the chevron covers 88 to 96. A menu shifts it 26 points left,
        // to 62, which clears the divider at 76; the heading then has 58 pixels instead of 84.
        QRectF r(W - 12 * s, H / 2 - 4 * s, 8 * s, 8 * s);
        if (menu)
            r.translate(-26 * s, 0);
        g.DrawPicture(chevron, r);
        avail = r.left() - 4 * s;
    }
    if (menu) {
        g.setDrawingColor(line);
        // The divider marks the 24 points in which cnvHeader_MouseUp opens the menu. Changing this
        // distance means changing it there and in HeaderMenuPosition too.
        g.DrawLine(W - 24 * s, 1, W - 24 * s, H - 2);
        // The arrow follows the column's own text colour if it has one, so it matches the heading.
        const Colour arrow = HeaderTextColorSetAt(c) ? HeaderTextColorAt(c) : chevronColour(dark);
        const QImage picture = internal_GetDisclosure(true, arrow);
        if (!picture.isNull())
            g.DrawPicture(picture, QRectF(W - 15 * s, H / 2 - 4 * s, 8 * s, 8 * s));
    }

    // The hover text colour needs the pointer over the column but, unlike the hover fill, not that
    // the column can be sorted.
    if (hovered && HeaderTextColorHoverSetAt(c))
        g.setDrawingColor(HeaderTextColorHoverAt(c));
    else if (HeaderTextColorSetAt(c))
        g.setDrawingColor(HeaderTextColorAt(c));
    else
        g.setDrawingColor(Windows::TextControl());

    const QString text = mHeaders.Heading(c);
    // A column without heading text is finished here, so HeaderContentPaint isn't raised for it.
    if (c < 0 || c >= mHeaders.textCount() || text.isEmpty())
        return pic;

    g.setFontName(mTextFontHeader);
    g.setFontUnit(mTextUnitHeader);
    // The picture is in device pixels, so the size is scaled by hand: an unset size of 0 at scale
    // 1.5 gives 12 * 1.5 = 18.
    g.setFontSize(float((mTextSizeHeader <= 0 ? 12 : mTextSizeHeader) * s));
    g.setBold(HeaderBoldSetAt(c) ? HeaderBoldAt(c) : mBoldHeader);
    g.setItalic(HeaderItalicSetAt(c) ? HeaderItalicAt(c) : mItalicHeader);
    g.setUnderline(HeaderUnderlineSetAt(c) ? HeaderUnderlineAt(c) : mUnderlineHeader);

    // The heading follows the alignment of the column's cells unless the header model holds one
    // for this index.
    qint64 alignment = mBody->ColumnAlignmentAt(c);
    if (c < mHeaders.alignmentCount())
        alignment = mHeaders.Alignment(c);
    const double offset = mBody->ColumnAlignmentOffsetAt(c);
    const double tw = g.TextWidth(text);
    const double th = g.TextHeight(text, tw);
    // This is the text's baseline, not its top. With H 24, a text height of 16 and an ascent of 12
    // it is 12 - 8 + 12 = 16.
    const double y = H / 2 - th / 2 + g.FontAscent();
    double x = 0;
    switch (alignment) {
    case 0:
    case 1: x = 4 * s + s * offset; break;
    case 2: x = avail / 2 - tw / 2 + s * offset; break;
    case 3:
    // Codes 3 and 4 align right with a margin of 4 points. At scale 1 with 84 available and no
    // offset, a text 40 wide starts at 40 and ends at 80. One 100 wide would start at a negative
    // place, so the maximum holds it at 4 and the margin brings it to 0.
    case 4: x = std::max(avail - tw, 4 * s) - s * offset - 4 * s; break;
    default: x = 0; break;
    }
    // The handler runs with the heading's font and colour already set on g, and returning true
    // suppresses the default text.
    if (!HeaderContentPaint(g, c))
        g.DrawText(text, x, y, std::min(tw, avail), true);
    return pic;
}

// ---- the pointer on the strip -----------------------------------------------------------

bool VexlinListbox::ColumnIsHovered(qint64 column) const
{
    // A disabled list shows no header hover, even though the pointer's column is still tracked.
    return internal_OverHeader && internal_HoverCol == column && isEnabled();
}

void VexlinListbox::cnvHeader_MouseEnter()
{
    internal_OverHeader = true;
    mHeader->update();
    mHeader->setToolTip(toolTip());
}

void VexlinListbox::cnvHeader_MouseMove(int x, int y)
{
    // While the button is down the hovered column and the resize state are frozen, so a drag keeps
    // its column even when the pointer runs over a neighbour.
    if (internal_MouseDown)
        return;
    const bool wasResize = internal_OverHeaderResize;
    internal_OverHeaderResize = false;
    const qint64 c = mBody->ColumnFromXY(x, 1);
    const qint64 old = internal_HoverCol;
    // The old column's exit is raised before internal_HoverCol changes and the new column's enter
    // after it, so each handler finds its own column there.
    if (c != old) {
        if (old >= 0)
            HeaderMouseExit(old);
        internal_HoverCol = c;
        if (c >= 0)
            HeaderMouseEnter(c);
    }
    // The areas date from the last paint and may be fewer than the columns are now, so the index
    // is checked first.
    if (internal_HoverCol >= 0 && internal_HoverCol < qint64(internal_HeaderBounds.size())) {
        ListColumn* column = mBody->ColumnAt(internal_HoverCol);
        const QRectF& r = internal_HeaderBounds[size_t(internal_HoverCol)];
        // The last 5 points of a column are its resize grip: with left 100 and width 80, it starts
        // at x 175.
        if (column && column->UserResizable() && double(x) >= r.left() + r.width() - 5) {
            internal_OverHeaderResize = true;
            internal_resizeColumn = column;
            internal_resizeColumnIndex = internal_HoverCol;
        }
    }
    if (internal_OverHeaderResize) {
        mHeader->setCursor(Qt::SplitHCursor);
    } else {
        mHeader->setCursor(Qt::ArrowCursor);
        // Away from a grip the target is forgotten, so that a later drag can't resize a column
        // left over from an earlier move.
        internal_resizeColumn = nullptr;
        internal_resizeColumnIndex = -1;
    }
    // The strip is repainted when the column or the grip state changed, not on each move within a
    // column.
    if (c != old || wasResize != internal_OverHeaderResize)
        mHeader->update();
}

void VexlinListbox::cnvHeader_MouseExit()
{
    internal_OverHeader = false;
    update();
    if (internal_HoverCol >= 0) {
        const qint64 column = internal_HoverCol;
        // The exit handler runs while internal_HoverCol still names the column; it is cleared
        // afterwards.
        HeaderMouseExit(column);
        internal_HoverCol = -1;
    }
    if (!internal_LockUpdate)
        mHeader->update();
}

bool VexlinListbox::cnvHeader_MouseDown(int x, int y, bool contextual)
{
    // A press on a disabled list is reported as handled but records nothing, so no drag can start
    // from it.
    if (!isEnabled())
        return true;
    internal_MouseDownPoint = QPointF(x, y);
    internal_MouseDownRight = contextual;
    internal_MouseDown = true;
    update();
    mHeader->update();
    return true;
}

void VexlinListbox::cnvHeader_MouseDrag(int x, int y)
{
    if (!internal_OverHeaderResize || !internal_resizeColumn || !internal_MouseDownPoint)
        return;
    // The remembered pointer is compared with the column now at that index before it is used,
    // since the columns may have been replaced since the grip was found.
    ListColumn* column = mBody->ColumnAt(internal_resizeColumnIndex);
    if (column != internal_resizeColumn)
        return; // the columns changed under the drag
    const double w = column->WidthActual();
    const double dx = internal_MouseDownPoint->x();
    // Each step adds the distance moved since the last applied one: width 80, previous x 178 and
    // new x 185 give 87. The width never goes below 10.
    const double width = std::max(10.0, w - (dx - double(x)));
    // The reference point isn't moved when the width stays the same. At the minimum of 10, the
    // pointer must therefore come back past that point before the column grows again.
    if (width == w)
        return;
    column->setWidthActual(width);
    internal_DidResize = true;
    ColumnResizing(internal_resizeColumnIndex);
    internal_MouseDownPoint = QPointF(x, y);
    mHeader->update();
}

QPoint VexlinListbox::HeaderMenuPosition(qint64 column) const
{
    // The menu opens under the strip, its left edge 24 points left of the column's right edge.
    const double left = internal_GetHeaderLeft(column) + mBody->ColumnWidthActual(column) - 24;
    return mapToGlobal(QPoint(int(left), int(mHeaderHeight)));
}

// The release goes to the first taker in this order: a resize, a place outside the columns, the
// HeaderPressed handler, the menu and finally sorting.
void VexlinListbox::cnvHeader_MouseUp(int x, int y)
{
    auto finish = [this] {
        internal_DidResize = false;
        internal_MouseDown = false;
        update();
        mHeader->update();
    };
    // A press on the grip ends here even if nothing moved, so clicking a column's edge neither
    // sorts nor opens its menu. ColumnResized is raised only if a drag changed the width.
    if (internal_OverHeaderResize) {
        if (internal_DidResize)
            ColumnResized(internal_resizeColumnIndex);
        finish();
        return;
    }
    const qint64 c = mBody->ColumnFromXY(x, 1);
    if (c < 0 || c >= qint64(internal_HeaderBounds.size())) {
        internal_MouseDown = false;
        return;
    }
    // This is a copy because the handler called next may cause a repaint, which empties and
    // refills internal_HeaderBounds.
    const QRectF r = internal_HeaderBounds[size_t(c)];
    if (HeaderPressed(c, internal_MouseDownRight)) {
        finish();
        return;
    }
    QMenu* menu = HeaderMenu(c);
    if (menu && double(x) >= r.left() + r.width() - 24) {
        // popupMenu is a hook that may be unset. With no hook or no entry picked no action is
        // raised, but the release still counts as used and doesn't sort.
        QAction* entry = popupMenu ? popupMenu(*menu, HeaderMenuPosition(c)) : nullptr;
        if (entry)
            HeaderMenuAction(c, menu, entry);
        finish();
        return;
    }
    if (!ColumnSortable(c)) {
        finish();
        return;
    }
    // Pressing the sorting column again flips 1 to -1 and any other direction to 1, while a
    // different column starts at 1. The direction is set before PressHeader, so it is in place
    // when that call runs.
    if (c == mBody->SortingColumn())
        mBody->setColumnSortDirectionAt(c, mBody->ColumnSortDirectionAt(c) == 1 ? -1 : 1);
    else
        mBody->setColumnSortDirectionAt(c, 1);
    // The flag is up just for the length of PressHeader. It is lowered on an exception too, which
    // is then passed on, so that later changes aren't taken for a header press.
    HeaderChange = true;
    try {
        mBody->PressHeader(c);
    } catch (...) {
        HeaderChange = false;
        throw;
    }
    HeaderChange = false;
    // repaint() paints at once instead of waiting for the event loop, so the new order is visible
    // before the handler returns.
    repaint();
    mHeader->repaint();
    finish();
}

// ---- the inner list's sorting hooks -----------------------------------------------------

bool VexlinListbox::lbBody_ColumnSorted(qint64 column)
{
    // The body's hooks forward to the list box's own events and hand back their result, so a
    // handler can take over the sort or the comparison of two rows.
    return SortColumn(column);
}

bool VexlinListbox::lbBody_RowComparison(qint64 row1, qint64 row2, qint64 column, qint64& result)
{
    return CompareRows(row1, row2, column, result);
}

bool VexlinListbox::lbBody_HeaderPressed(qint64)
{
    // This hook claims nothing: the HeaderPressed event is raised from cnvHeader_MouseUp instead,
    // before PressHeader is called.
    return false;
}
