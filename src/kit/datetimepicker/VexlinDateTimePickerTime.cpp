// The picker's time page: hour and minute (and AM/PM on the 12-hour clock), each column an up
// arrow, the value and a down arrow, whose arrows the page records for the pointer.
#include "kit/datetimepicker/PickerDrawing.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <QPainter>

#include <algorithm>

using PickerDrawing::Trunc;

namespace {
// Pads to two places: 7 becomes "07", 12 stays as it is.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QFont VexlinDateTimePicker::timeFont() const
{
    // A size of 0 stands for 10. mS is read directly, so the font fits the frame being painted.
    const qint64 size = mHourTextSize == 0 ? 10 : mHourTextSize;
    return PickerDrawing::Font(mDaysfontname, mS * double(size), false, false, false);
}

void VexlinDateTimePicker::DrawTimeSection(QPainter& g, bool hoverUp, bool hoverDown, const QString& text, qint64 x,
                                           qint64 y, qint64 A, qint64 G, const QImage& upArrow,
                                           const QImage& downArrow)
{
    // Stacks the column down from (x, y), the top left of the up arrow: arrow, gap, text, gap,
    // arrow.
    const double s = mS;
    const qint64 D = Trunc(mTimeTexts.width(text) + 1);
    const qint64 K = Trunc(mTimeTexts.height(text, double(D)));
    const qint64 N = Trunc(std::max(D, A));
    // The box reaches 5 * s past the arrow on each side, while recordTimeColumn stores the arrow's
    // square alone: at scale 2 and A 16 the box is 36 wide, the square 16.
    const auto hoverBox = [&](qint64 top) {
        PickerDrawing::FillRound(g, QRectF(x - 5 * s, top - 5 * s, A + 10 * s, A + 10 * s), 3 * s, 3 * s,
                                 mPalette.timeHoverBox);
    };
    if (hoverUp)
        hoverBox(y);
    g.drawImage(QRectF(x, y, A, A), upArrow, QRectF(0, 0, mIcons.Up.width(), mIcons.Up.height()));
    // With y 100, A 16, K 20 and G 10 the down arrow starts at 156. recordTimeColumn works out the
    // same place on its own, so the two sums must change together.
    const qint64 yd = y + A + K + 2 * G;
    if (hoverDown)
        hoverBox(yd);
    g.drawImage(QRectF(x, yd, A, A), downArrow, QRectF(0, 0, mIcons.Down.width(), mIcons.Down.height()));
    g.setPen(timeTextColour().toQColor());
    // The text is centred on the arrows, so D 24 over A 16 starts 4 pixels left of x. The height
    // given is a baseline: with ascent 18 and the numbers above it is 135.
    mTimeTexts.draw(g, text, x + A * 0.5 - D * 0.5, double(Trunc(mTimeTexts.metrics().ascent() * 0.5 + y + A + K * 0.5)),
                    double(N));
}

VexlinDateTimePicker::Colour VexlinDateTimePicker::timeTextColour() const
{
    // As in currentPalette, a set mUsesystemcolors picks the picker's own colour field.
    return mUsesystemcolors ? mDaystextcolor : mPalette.textControl;
}

// The hit squares of one column, moved from the page to the buffer.
void VexlinDateTimePicker::recordTimeColumn(const char* upKey, const char* downKey, qint64 x, qint64 y,
                                            qint64 textHeight, qint64 A, qint64 G, qint64 top)
{
    // Repaint draws the page at the scaled border and at `top`, so x moves by the one and y by the
    // other.
    const qint64 inset = Trunc(mS * double(mBordersize));
    mTimeMatrix.append({QLatin1String(upKey), QRectF(x + inset, y + top, A, A)});
    mTimeMatrix.append({QLatin1String(downKey), QRectF(x + inset, y + A + textHeight + 2 * G + top, A, A)});
}

namespace {
VexlinDateTimePicker::TimeMeasures measure(PickerDrawing::ShapedTexts& texts, const QImage& downIcon, double s)
{
    // A 48 pixel glyph comes out 16 pixels high up to scale 1 and 24 above it. `texts` must
    // already use the page's font, as H and C are measured with it.
    const double d = s > 1.0 ? 2 : 3;
    VexlinDateTimePicker::TimeMeasures m;
    m.A = Trunc(downIcon.height() / d);
    m.G = Trunc(s * 5);
    m.H = Trunc(texts.height(QStringLiteral("24"), 999));
    m.C = Trunc(std::max(texts.width(QStringLiteral("60")) + 1, double(m.A)));
    return m;
}

// A time page being drawn: its picture and a painter on it with the page's font.
struct TimeCanvas {
    TimeCanvas(qint64 width, qint64 height, const QFont& font)
        : page(PickerDrawing::NewPicture(width, height)), g(&page)
    {
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setFont(font);
    }
    QImage finish()
    {
        g.end();
        return page;
    }
    // Must stay declared before `g`: members are built in this order, and the painter opens on a
    // finished picture.
    QImage page;
    QPainter g;
};

qint64 textHeightAt(PickerDrawing::ShapedTexts& texts, const QString& text)
{
    // The same sum as K in DrawTimeSection; if the two differed, the recorded down square would
    // drift from the drawn arrow.
    const qint64 D = Trunc(texts.width(text) + 1);
    return Trunc(texts.height(text, double(D)));
}
} // namespace

std::optional<QImage> VexlinDateTimePicker::PaintTime(qint64 avail, qint64 top)
{
    // No room means no page, and since renderAt has cleared mTimeMatrix, no arrows to hit either.
    if (avail < 1)
        return std::nullopt;
    const QFont font = timeFont();
    mTimeTexts.use(font);
    const TimeMeasures m = measure(mTimeTexts, mIcons.Down, mS);
    TimeCanvas c(pageWidth(), avail, font);
    PickerDrawing::ShapedTexts& texts = mTimeTexts;
    const QTime shown = shownDate().time();
    const QString hour = twoDigits(shown.hour()), minute = twoDigits(shown.minute());

    const double hw = texts.width(hour);
    const double cw = texts.width(QStringLiteral(":"));
    const double ch = texts.height(QStringLiteral(":"), cw);
    // The column's height, used to centre it: H 20, G 5 and A 16 give 62, so on a page 262 high
    // the columns start at 100.
    const qint64 T = m.H + 2 * (m.G + m.A);
    const double W = cw + 2 * (m.C + m.G);
    const qint64 y0 = Trunc((c.page.height() - T) * 0.5);
    // Right of the centre by the border, as the page has always been drawn.
    const qint64 x0 = Trunc((c.page.width() - W) * 0.5 + mS * double(mBordersize));
    // With x0 50, hw 24, cw 4 and G 5 the minute arrows start at 88.
    const qint64 x1 = Trunc(x0 + hw + m.G + cw + m.G);
    timeColumn(c.g, hour, x0, y0, m, top, "hour_up", "hour_down", mPointer.OverHourUp, mPointer.OverHourDown);
    timeColumn(c.g, minute, x1, y0, m, top, "minute_up", "minute_down", mPointer.OverMinuteUp,
               mPointer.OverMinuteDown);

    c.g.setPen(timeTextColour().toQColor());
    // The baseline follows DrawTimeSection's formula with the colon's height in place of K, which
    // keeps the colon in line with the digits.
    texts.draw(c.g, QStringLiteral(":"), x0 + hw + m.G - cw * 0.5,
               double(Trunc(texts.metrics().ascent() * 0.5 + ch * 0.5 + y0 + m.A)), double(m.C));
    return c.finish();
}

std::optional<QImage> VexlinDateTimePicker::PaintTime12Hour(qint64 avail, qint64 top)
{
    if (avail < 1)
        return std::nullopt;
    const QFont font = timeFont();
    mTimeTexts.use(font);
    const TimeMeasures m = measure(mTimeTexts, mIcons.Down, mS);
    TimeCanvas c(pageWidth(), avail, font);
    PickerDrawing::ShapedTexts& texts = mTimeTexts;
    const QTime shown = shownDate().time();
    // Hours 0 and 12 both come out as "00" and are shown as "12", the first with AM and the second
    // with PM; 13 is shown as "01".
    const bool pm = shown.hour() >= 12;
    QString hour = twoDigits(pm ? shown.hour() - 12 : shown.hour());
    if (hour == QLatin1String("00"))
        hour = QStringLiteral("12");
    const QString minute = twoDigits(shown.minute());
    const QString period = pm ? QStringLiteral("PM") : QStringLiteral("AM");

    const auto widthOf = [&](const QString& text) { return Trunc(texts.width(text) + 1); };
    const qint64 hw = widthOf(hour), mw = widthOf(minute), pw = widthOf(period);
    const qint64 cw = widthOf(QStringLiteral(":"));
    const qint64 ch = Trunc(texts.height(QStringLiteral(":"), double(cw)));
    const qint64 T = m.H + 2 * (m.G + m.A);
    const qint64 W = pw + cw + 3 * m.G + 2 * m.C;
    const qint64 y0 = Trunc(c.page.height() * 0.5 - T * 0.5);
    const qint64 x0 = Trunc(c.page.width() * 0.5 - W * 0.5);
    // With x0 50, hw and mw 24, cw 5 and G 5 the minutes start at 89 and the period at 123.
    const qint64 x1 = x0 + hw + cw + 2 * m.G;
    const qint64 x2 = x1 + mw + 2 * m.G;
    timeColumn(c.g, hour, x0, y0, m, top, "hour_up", "hour_down", mPointer.OverHourUp, mPointer.OverHourDown);
    timeColumn(c.g, minute, x1, y0, m, top, "minute_up", "minute_down", mPointer.OverMinuteUp,
               mPointer.OverMinuteDown);
    timeColumn(c.g, period, x2, y0, m, top, "period_up", "period_down", mPointer.OverPeriodUp,
               mPointer.OverPeriodDown);

    c.g.setPen(timeTextColour().toQColor());
    texts.draw(c.g, QStringLiteral(":"), x0 + hw + m.G - cw * 0.5,
               double(Trunc(texts.metrics().ascent() * 0.5 + y0 + m.A + ch * 0.5)), double(m.C));
    return c.finish();
}

// One column: its arrows in their hover states, drawn, and their squares recorded.
void VexlinDateTimePicker::timeColumn(QPainter& g, const QString& text, qint64 x, qint64 y, const TimeMeasures& m,
                                      qint64 top, const char* upKey, const char* downKey, bool hoverUp,
                                      bool hoverDown)
{
    // mTimeTexts must still use the page's font here, since both the drawing and the recorded
    // squares are measured with it.
    const QImage up = DrawUpIcon(hoverUp), down = DrawDownIcon(hoverDown);
    DrawTimeSection(g, hoverUp, hoverDown, text, x, y, m.A, m.G, up, down);
    recordTimeColumn(upKey, downKey, x, y, textHeightAt(mTimeTexts, text), m.A, m.G, top);
}
