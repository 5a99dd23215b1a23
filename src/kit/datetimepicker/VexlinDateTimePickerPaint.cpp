// The picker's opening, its paint (background, header, page, view button, frame, composed
// into one picture in device pixels) and its glyphs.
#include "kit/KitPictures.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/datetimepicker/PickerCalendar.h"
#include "kit/datetimepicker/PickerDrawing.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <QPainter>

#include <algorithm>

using PickerDrawing::Trunc;

// ---- opening and paint --------------------------------------------------------------------

void VexlinDateTimePicker::Event_Opening()
{
    // The glyphs are decoded again and the hit areas of an earlier opening are dropped, so none
    // exist until the next paint records them.
    BuildIcons();
    mPositionMatrix.clear();
    mMonthMatrix.clear();
    mYearMatrix.clear();
    mTimeMatrix.clear();
    // A view date that is already set stays; a missing one starts at the present moment. This
    // comes before the Open handler runs, so the handler finds a date in place.
    if (!mViewdate)
        setViewDate(PickerCalendar::Now());
    if (events.Open)
        events.Open();
}

void VexlinDateTimePicker::Event_Paint(QPainter& g)
{
    renderAt(Scale());
    DrawBuffer(g, picBuffer);
}

// Composes the whole picker into picBuffer at `s` device pixels per logical unit and returns that
// member by reference, so the next call changes what the caller holds. Icons and names come first,
// then the buffer and the frame's state, then Repaint, which reads them all.
const QImage& VexlinDateTimePicker::renderAt(double s)
{
    if (mIcons.Left.isNull())
        BuildIcons();
    // Put back the built-in names without asking for yet another paint.
    if (fieldCount(mLocale_Months) < 12)
        storeMonths(QString());
    if (fieldCount(mLocale_Days) < 7)
        storeDays(QString());

    const qint64 W = Trunc(width() * s);
    const qint64 H = Trunc(height() * s);
    // Cleared ahead of the size check, so a picker without area leaves no hit areas behind along
    // with its null picture.
    mPositionMatrix.clear();
    mMonthMatrix.clear();
    mYearMatrix.clear();
    mTimeMatrix.clear();
    if (W < 1 || H < 1) {
        picBuffer = QImage();
        return picBuffer;
    }
    // The buffer is kept while its pixel size stays the same: 200 by 300 at scale 2 needs 400 by
    // 600. A kept buffer still holds the last frame, hence the clearing to transparent that
    // follows.
    if (picBuffer.width() != W || picBuffer.height() != H)
        picBuffer = QImage(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    picBuffer.fill(Qt::transparent);

    mS = s;
    mCellBoxes.clear();
    // One palette and one moment serve the whole frame. While mPainting is set, paintColours and
    // paintScale answer from the frame's copies; outside a paint they read the live values.
    mPalette = currentPalette();
    mNow = PickerCalendar::Now();
    mPainting = true;
    Repaint();
    mPainting = false;
    return picBuffer;
}

VexlinDateTimePicker::Palette VexlinDateTimePicker::currentPalette() const
{
    namespace Theme = VexlinColors::SystemAware;
    // With mUsesystemcolors set, the picker's own colour fields are taken; with it clear, the
    // theme's. The accent, frame, menu text and highlight colours come from the theme either way.
    const bool custom = mUsesystemcolors;
    Palette c;
    c.dark = Theme::IsDarkMode(false);
    c.accent = Theme::Accent();
    c.textControl = Theme::TextControl();
    c.textMenuItem = Theme::TextMenuItem();
    c.textHighlight = Theme::TextHighlight();
    c.textHighlightBox = Theme::BackgroundTextHighlight();
    c.frame = c.dark ? Theme::BevelLight() : Theme::BevelDark();
    c.background = custom ? mBgcolor : Theme::BackgroundControl();
    c.headerBackground = custom ? mHeaderbgcolor : Theme::BackgroundMenu();
    c.headerText = custom ? mHeadertextcolor : c.textControl;
    c.hoverBox = custom ? mCurrentdatebgcolor : c.accent;
    c.weekdayStrip = custom ? mHeaderbgcolor : Theme::BackgroundControlDisabled();
    c.weekdayText = custom ? mHeadertextcolor : c.textControl;
    c.arrow = custom ? mArrowColor : c.textControl;
    c.arrowHover = custom ? mArrowColorHover : c.textMenuItem;
    c.timeHoverBox = custom ? mArrowColorHoverBG : c.accent;
    c.buttonGlyph = custom ? mViewSelectorColor : c.accent;
    c.buttonGlyphHover = custom ? mViewSelectorHoverColor : c.textMenuItem;
    c.buttonHoverBox = custom ? mViewSelectorHoverBGColor : c.accent;
    return c;
}

VexlinDateTimePicker::Palette VexlinDateTimePicker::paintColours() const
{
    return mPainting ? mPalette : currentPalette();
}

double VexlinDateTimePicker::paintScale() const
{
    return mPainting ? mS : Scale();
}

// Lays the picker out from both ends: the view button takes its height off the bottom, the header
// and the weekday strip push `top` down, and the page gets the `avail` pixels between. renderAt
// must have sized the buffer and set mS and mPalette.
void VexlinDateTimePicker::Repaint()
{
    const double s = mS;
    const qint64 W = picBuffer.width(), H = picBuffer.height();
    const double border = double(mBordersize);
    QPainter G(&picBuffer);
    G.setRenderHint(QPainter::Antialiasing);
    G.setRenderHint(QPainter::SmoothPixmapTransform);
    G.fillRect(QRectF(0, 0, W, H), mPalette.background.toQColor());

    const qint64 left = Trunc(s * border);
    qint64 top = Trunc(s * border);
    // With a zero border the header would start on the row of the frame line, so it moves down by
    // Trunc(s); `left` stays 0.
    if (top == 0)
        top = Trunc(s);
    qint64 bottom = Trunc(H - s * border);

    std::optional<QImage> button;
    // The button is drawn first because its height decides the room for the page. With H 600,
    // scale 2, border 1 and a button 80 high, bottom goes from 598 to 508, which leaves 10 pixels
    // between button and border.
    if (!mLockView && mShowViewButton) {
        button = DrawViewSelectorButton();
        bottom = Trunc(bottom - button->height() - 5 * s);
        mViewPosition = QRectF(W * 0.5 - button->width() * 0.5, bottom, button->width(), button->height());
    }

    const QImage header = PaintHeader();
    G.drawImage(QPointF(left, top), header);
    top += header.height();
    qint64 avail = bottom - top;

    std::optional<QImage> page;
    switch (mViewType) {
    case Days: {
        const QImage strip = PaintWeek();
        G.drawImage(QPointF(left, top), strip);
        top += strip.height();
        // `top` has moved past the strip, so its height must leave `avail` too; the extra 5 * s
        // keeps a gap above the button.
        avail = Trunc(avail - strip.height() - 5 * s);
        page = PaintDays(avail, top);
        break;
    }
    case Months:
        page = PaintMonths(avail, top);
        break;
    case Years:
        page = PaintYears(avail, top);
        break;
    case Time:
        page = mTime24Hour ? PaintTime(avail, top) : PaintTime12Hour(avail, top);
        break;
    default:
        break;
    }
    if (page)
        G.drawImage(QPointF(left, top), *page);

    // mViewPosition can be dereferenced here because `button` has a value only after the branch
    // that sets both.
    if (button && !mLockView)
        G.drawImage(mViewPosition->topLeft(), *button);

    // The frame goes last, over whatever reaches the edge. Without antialiasing its line covers
    // whole pixels, and the outline spans one pixel more than the size given: 399 covers columns 0
    // to 399 of a 400 pixel buffer.
    G.setRenderHint(QPainter::Antialiasing, false);
    G.setPen(QPen(mPalette.frame.toQColor(), 1));
    G.setBrush(Qt::NoBrush);
    G.drawRect(QRect(0, 0, int(W - 1), int(H - 1)));
}

// ---- header -------------------------------------------------------------------------------

QImage VexlinDateTimePicker::PaintHeader()
{
    const double s = mS;
    const double sb = s * double(mBordersize);
    const qint64 f = mHeaderfontsize == 0 ? 10 : mHeaderfontsize;

    // The height follows the raw size: 0 measures the font at its own size.
    const QFont measured = PickerDrawing::Font(mHeaderfontname, double(mHeaderfontsize) * s, mHeaderbold,
                                               mHeaderitalic, mHeaderunderline);
    const double lineHeight = QFontMetricsF(measured).lineSpacing();
    // At least 30 units high, more when the font needs it: at scale 2 a line of 44 pixels gives
    // 60, one of 70 gives 70.
    const qint64 h = Trunc(std::max(double(Trunc(lineHeight)), 30 * s));
    const qint64 w = Trunc(s * (width() - 2 * double(mBordersize)));

    QImage P = PickerDrawing::NewPicture(w, h);
    P.fill(mPalette.headerBackground.toQColor());
    QPainter p(&P);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont font = PickerDrawing::Font(mHeaderfontname, double(f) * s, mHeaderbold, mHeaderitalic,
                                           mHeaderunderline);
    p.setFont(font);
    mTitleTexts.use(font);
    const QFontMetricsF& fm = mTitleTexts.metrics();

    const QDateTime shown = shownDate();
    QString title;
    switch (mViewType) {
    case Days:
        title = GetMonthName(shown.date().month()) + QLatin1Char(' ') + QString::number(shown.date().year());
        break;
    case Months:
        title = QString::number(shown.date().year());
        break;
    case Years: {
        const int start = PickerCalendar::DecadeStart(shown.date().year());
        title = QString::number(start) + QStringLiteral(" - ") + QString::number(start + 9);
        break;
    }
    case Time:
        title = mTimeHeader;
        break;
    default:
        break;
    }

    // `ty` is a baseline: the top of the centred text plus the ascent. With h 60, th 20 and ascent
    // 15 it is 35, so the text begins at 20. The rectangles below subtract `a` to get back to that
    // top.
    const double a = fm.ascent();
    const qint64 tw = Trunc(mTitleTexts.width(title));
    const qint64 th = Trunc(mTitleTexts.height(title, 999) + s);
    const qint64 tx = Trunc(w * 0.5 - tw * 0.5);
    const qint64 ty = Trunc(a + (h * 0.5 - th * 0.5));
    if (mPointer.OverHeader && mViewType != Time)
        PickerDrawing::FillRound(p, QRectF(tx - 5 * s, ty - a - 5 * s, tw + 10 * s, th + 10 * s), 3 * s, 3 * s,
                                 mPalette.hoverBox);
    p.setPen(mPalette.headerText.toQColor());
    mTitleTexts.draw(p, title, double(tx), double(ty), double(w));
    // The same padded box as the hover fill, moved by the border from the header's picture to the
    // buffer, so the recorded area is the one that lights up.
    mHeaderRect = QRectF(tx + sb - 5 * s, ty - a + sb - 5 * s, tw + 10 * s, th + 10 * s);

    if (mShowNavigation && mViewType != Time)
        paintArrows(p, w, h);
    return P;
}

void VexlinDateTimePicker::paintArrows(QPainter& p, qint64 w, qint64 h)
{
    const double s = mS;
    const double sb = s * double(mBordersize);
    // Half size at scale 1 or less, the source's own size above; the boxes' corners stay 3 px.
    const double d = s > 1.0 ? 1 : 2;

    const QImage L = DrawLeftIcon(mPointer.OverLeft);
    const qint64 lw = Trunc(L.width() / d), lh = Trunc(L.height() / d);
    const qint64 ly = Trunc(h * 0.5 - lh * 0.5);
    // `lx` is the left edge of the hover box, with the glyph 5 * s inside it, while `rx` further
    // down is the edge of the glyph itself. Both arrows share `ly`.
    const qint64 lx = Trunc(sb + 5 * s);
    if (mPointer.OverLeft)
        PickerDrawing::FillRound(p, QRectF(lx, ly - 5 * s, lw + 10 * s, lh + 10 * s), 3, 3, mPalette.hoverBox);
    p.drawImage(QRectF(lx + 5 * s, ly, lw, lh), L);
    mIconLeftRect = QRectF(lx + sb, ly - 5 * s + sb, lw + 10 * s, lh + 10 * s);

    const QImage R = DrawRightIcon(mPointer.OverRight);
    const qint64 rw = Trunc(R.width() / d), rh = Trunc(R.height() / d);
    // Mirrors the left side: with w 396, rw 20, scale 2 and border 1, rx is 354 and the box runs
    // from 344 to 384, 12 pixels from its edge like the left box.
    const qint64 rx = Trunc(w - rw - sb - 10 * s);
    if (mPointer.OverRight)
        PickerDrawing::FillRound(p, QRectF(rx - 5 * s, ly - 5 * s, rw + 10 * s, rh + 10 * s), 3, 3,
                                 mPalette.hoverBox);
    p.drawImage(QRectF(rx, ly, rw, rh), R);
    mIconRightRect = QRectF(rx - 5 * s + sb, ly - 5 * s + sb, rw + 10 * s, rh + 10 * s);
}

// ---- glyphs -------------------------------------------------------------------------------

void VexlinDateTimePicker::BuildIcons()
{
    mIcons = PickerGlyphs::Decode();
}

// The glyph in the arrow colour, clear elsewhere. A source with its own transparency is laid
// on white first; the opaque chevrons cover the mask whole.
QImage VexlinDateTimePicker::tintedArrow(const QImage& source, bool hover, bool overWhite) const
{
    // The fill colours the whole picture and the source gives only the shape, through the mask, so
    // one glyph serves the plain and the hover colour. The painter on M ends with its block,
    // before ApplyMask takes the mask.
    QImage P = KitPictures::gsNewPicture(source.width(), source.height());
    QImage M = KitPictures::gsNewMask(P.width(), P.height());
    {
        QPainter m(&M);
        if (overWhite)
            m.fillRect(M.rect(), Qt::white);
        m.drawImage(QRectF(M.rect()), source);
    }
    const Palette colours = paintColours();
    P.fill((hover ? colours.arrowHover : colours.arrow).toQColor());
    KitPictures::ApplyMask(P, M);
    return P;
}

QImage VexlinDateTimePicker::DrawLeftIcon(bool hover) const
{
    return tintedArrow(mIcons.Left, hover, true);
}

QImage VexlinDateTimePicker::DrawRightIcon(bool hover) const
{
    return tintedArrow(mIcons.Right, hover, true);
}

QImage VexlinDateTimePicker::DrawUpIcon(bool hover) const
{
    return tintedArrow(mIcons.Up, hover, false);
}

QImage VexlinDateTimePicker::DrawDownIcon(bool hover) const
{
    return tintedArrow(mIcons.Down, hover, false);
}

QImage VexlinDateTimePicker::DrawViewSelectorButton() const
{
    // Sources shrink to a third up to scale 1 and stay whole above it: a 72 pixel glyph gives a 44
    // by 34 button at scale 1 and 112 by 92 at scale 2. The glyph is chosen by a range test, so it
    // relies on Months lying between Days and Years in the enum.
    const double s = paintScale();
    const double d = s > 1.0 ? 1 : 3;
    // The button shows the page a click leads to.
    const QImage& I = mViewType >= Days && mViewType <= Years ? mIcons.Clock : mIcons.Calendar;
    const bool hover = mPointer.OverViewSelector;
    const Palette colours = paintColours();

    QImage P = KitPictures::gsNewPicture(int(Trunc(I.width() / d)), int(Trunc(I.height() / d)));
    QImage M = KitPictures::gsNewMask(P.width(), P.height());
    P.fill((hover ? colours.buttonGlyphHover : colours.buttonGlyph).toQColor());
    {
        QPainter m(&M);
        m.setRenderHint(QPainter::SmoothPixmapTransform);
        m.drawImage(QRectF(M.rect()), I);
    }

    QImage B = PickerDrawing::NewPicture(Trunc(10 * s + I.width() / d + 10 * s),
                                         Trunc(5 * s + I.height() / d + 5 * s));
    QPainter b(&B);
    b.setRenderHint(QPainter::Antialiasing);
    // The hover box fills the button to its edges, the same area that Repaint stores in
    // mViewPosition.
    if (hover)
        PickerDrawing::FillRound(b, QRectF(0, 0, B.width(), B.height()), 3 * s, 3 * s, colours.buttonHoverBox);
    KitPictures::ApplyMask(P, M);
    b.drawImage(QPointF(B.width() * 0.5 - P.width() * 0.5, B.height() * 0.5 - P.height() * 0.5), P);
    return B;
}
