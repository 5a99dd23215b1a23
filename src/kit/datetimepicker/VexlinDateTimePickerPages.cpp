// The picker's date pages: the weekday strip, the days of a month, the months of a year and
// the years of a decade. Each page records the rectangle of every cell it draws, in buffer
// pixels, for the pointer's hit tests.
#include "kit/datetimepicker/PickerCalendar.h"
#include "kit/datetimepicker/PickerDrawing.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <QPainter>

#include <algorithm>

using PickerDrawing::Trunc;

int VexlinDateTimePicker::pageWidth() const
{
    return int(Trunc((width() - 2 * double(mBordersize)) * mS));
}

QFont VexlinDateTimePicker::daysFont() const
{
    const qint64 size = mDaysfontsize == 0 ? 10 : mDaysfontsize;
    return PickerDrawing::Font(mDaysfontname, mS * double(size), mDaysbold, mDaysitalic, mDaysunderline);
}

VexlinDateTimePicker::CellLook VexlinDateTimePicker::cellLook(Mark mark, bool decade) const
{
    const Palette& c = mPalette;
    const bool custom = mUsesystemcolors;
    const Colour strongText = c.dark ? c.textMenuItem : c.textHighlight;
    CellLook look;
    switch (mark) {
    case Mark::Chosen:
        look = {custom ? mSelecteddatebackcolor : c.accent, strongText};
        break;
    case Mark::Hovered:
        look = {custom && !decade ? mCurrentdatebgcolor : c.accent, strongText};
        break;
    case Mark::Current:
        look = {custom && !decade ? mCurrentdatebgcolor : c.textHighlightBox, c.textMenuItem};
        break;
    case Mark::None:
        look = {std::nullopt, c.textControl};
        break;
    }
    if (custom)
        look.text = mDaystextcolor;
    return look;
}

QImage VexlinDateTimePicker::PaintWeek()
{
    const double s = mS;
    const qint64 W = pageWidth();
    const QFont font = PickerDrawing::Font(WeekdayFontName, s * double(WeekdayFontSize == 0 ? 10 : WeekdayFontSize),
                                           mWeekdayBold, WeekdayItalic, WeekdayUnderline);
    mWeekdayTexts.use(font);
    const QFontMetricsF& fm = mWeekdayTexts.metrics();
    // 24 pixels, not points: the strip's least height does not grow with the scale.
    const qint64 H = Trunc(std::max(fm.lineSpacing(), 24.0));

    QImage strip = PickerDrawing::NewPicture(W, H);
    strip.fill(mPalette.weekdayStrip.toQColor());
    QPainter p(&strip);
    p.setFont(font);
    p.setPen(mPalette.weekdayText.toQColor());
    const double L = std::max(W / 7.0, mWeekdayTexts.width(QStringLiteral("WW")));
    const double baseline = double(Trunc(fm.ascent()));
    qint64 x = 0;
    for (const QString& name : WeekGetDayNames()) {
        mWeekdayTexts.draw(p, name, x + 0.5 * L - 0.5 * mWeekdayTexts.width(name), baseline, L);
        x = Trunc(x + L);
    }
    return strip;
}

std::optional<QImage> VexlinDateTimePicker::PaintDays(qint64 height, qint64 top)
{
    if (height < 1)
        return std::nullopt;
    const qint64 W = pageWidth();
    QImage page = PickerDrawing::NewPicture(W, height);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = daysFont();
    p.setFont(font);
    mCellTexts.use(font);

    const QDateTime shown = shownDate();
    const QDate first(shown.date().year(), shown.date().month(), 1);
    const QDate start = PickerCalendar::WeekStartBefore(first, int(mWeekStart));
    const int rows = std::max(1, PickerCalendar::WeeksInMonth(first, int(mWeekStart)));
    const QDate today = mNow.date();
    // An invalid date (no day under the pointer) equals no day of the page.
    const QDate hovered = mPointer.HoverDate ? mPointer.HoverDate->date() : QDate();

    const double cw = std::max(W / 7.0, mCellTexts.width(QStringLiteral("WW")));
    const double ch = double(height) / rows;
    const qint64 cellW = Trunc(cw), cellH = Trunc(ch);
    const qint64 inset = Trunc(mS * double(mBordersize));
    qint64 x = 0, y = 0;
    QDate d = start;
    for (int walked = 0; walked < 50 && y <= height; ++walked, d = d.addDays(1)) {
        if (d.month() == first.month()) {
            if (ch <= 1.0)
                return std::nullopt;
            const QRectF cell(x, y, cellW, cellH);
            DrawDay(p, cell, d.day(), d == today, SelectedDates.contains(d), hovered == d);
            mPositionMatrix.append({PickerCalendar::DayKey(d), QRectF(inset + x, top + y, cellW, cellH)});
        }
        x = Trunc(x + cw);
        if (x + cw > W) {
            x = 0;
            y = Trunc(y + ch);
        }
    }
    return page;
}

// Drawn straight onto the page, clipped to the cell, as a picture of the cell's own would be.
void VexlinDateTimePicker::DrawDay(QPainter& p, const QRectF& cell, int day, bool today, bool selected, bool hovered)
{
    const Mark mark = selected ? Mark::Chosen : hovered ? Mark::Hovered : today ? Mark::Current : Mark::None;
    const CellLook look = cellLook(mark, false);
    if (look.box)
        p.drawImage(cell.topLeft(), cellBox(cell.size().toSize(), *look.box));
    p.save();
    p.setClipRect(cell);
    p.translate(cell.topLeft());
    const QString text = QString::number(day);
    const double tw = mCellTexts.width(text) + 1.0;
    const double th = mCellTexts.height(text, tw);
    p.setPen(look.text.toQColor());
    mCellTexts.draw(p, text, cell.width() * 0.5 - tw * 0.5,
                    cell.height() * 0.5 - th * 0.5 + mCellTexts.metrics().ascent() + 1.0, 0);
    p.restore();
}

// All boxes of a days page have one size: each colour's is drawn once per paint and copied
// into its cells (the page is clear beneath them, so a copy is what drawing it there gives).
const QImage& VexlinDateTimePicker::cellBox(const QSize& size, Colour colour)
{
    if (mCellBoxes.isEmpty() || mCellBoxes.begin().value().size() != size || mCellBoxes.size() > 8)
        mCellBoxes.clear();
    auto found = mCellBoxes.find(colour.value());
    if (found == mCellBoxes.end()) {
        QImage box = PickerDrawing::NewPicture(size.width(), size.height());
        QPainter p(&box);
        p.setRenderHint(QPainter::Antialiasing);
        PickerDrawing::FillRound(p, QRectF(QPointF(0, 0), QSizeF(size)), 3 * mS, 3 * mS, colour);
        p.end();
        found = mCellBoxes.insert(colour.value(), box);
    }
    return found.value();
}

namespace {
// One cell of the months or the decade page: its box, then its name centred.
void drawNamedCell(QPainter& p, PickerDrawing::ShapedTexts& texts, const QString& name, qint64 x, qint64 y, qint64 cw,
                   qint64 ch, const std::optional<core::settings::Colour>& box, core::settings::Colour text,
                   double s)
{
    const qint64 tw = Trunc(texts.width(name) + 1.0);
    const qint64 th = Trunc(texts.height(name, double(tw)));
    const qint64 tx = Trunc(x + cw * 0.5 - tw * 0.5);
    const qint64 ty = Trunc(texts.metrics().ascent() + y + ch * 0.5 - th * 0.5);
    if (box)
        PickerDrawing::FillRound(p, QRectF(x, y, cw, ch), 3 * s, 3 * s, *box);
    p.setPen(text.toQColor());
    texts.draw(p, name, double(tx), double(ty), double(tw));
}
} // namespace

std::optional<QImage> VexlinDateTimePicker::PaintMonths(qint64 height, qint64 top)
{
    const int shownMonth = shownDate().date().month();
    const int currentMonth = mNow.date().month();
    QList<GridCell> cells;
    for (qint64 j = 1; j <= 12; ++j) {
        const Mark mark = mPointer.HoverMonth == j ? Mark::Hovered
                          : shownMonth == j        ? Mark::Chosen
                          : currentMonth == j      ? Mark::Current
                                                   : Mark::None;
        cells.append({j, GetMonthName(j), mark});
    }
    return paintGrid(height, top, cells, false, mMonthMatrix);
}

std::optional<QImage> VexlinDateTimePicker::PaintYears(qint64 height, qint64 top)
{
    const int shownYear = shownDate().date().year();
    const int currentYear = mNow.date().year();
    const int first = PickerCalendar::DecadeStart(shownYear);
    QList<GridCell> cells;
    for (qint64 year = first; year <= first + 9; ++year) {
        const Mark mark = mPointer.HoverYear == year ? Mark::Hovered
                          : shownYear == year        ? Mark::Chosen
                          : currentYear == year      ? Mark::Current
                                                     : Mark::None;
        cells.append({year, QString::number(year), mark});
    }
    return paintGrid(height, top, cells, true, mYearMatrix);
}

// Four columns and three rows; on the decade page the last two years sit in the middle of the
// third row.
std::optional<QImage> VexlinDateTimePicker::paintGrid(qint64 height, qint64 top, const QList<GridCell>& cells,
                                                      bool decade, QList<std::pair<qint64, QRectF>>& registry)
{
    registry.clear();
    if (height < 1)
        return std::nullopt;
    const qint64 W = pageWidth();
    QImage page = PickerDrawing::NewPicture(W, height);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = daysFont();
    p.setFont(font);
    mCellTexts.use(font);

    const qint64 cw = Trunc(W * 0.25);
    // 24 pixels, not points: a low page's rows reach past its bottom and are cut off there.
    const qint64 ch = Trunc(std::max(height / 3.0, 24.0));
    const qint64 inset = Trunc(mS * double(mBordersize));
    int column = 1, row = 1;
    qint64 x = 0, y = 0;
    for (const GridCell& cell : cells) {
        const CellLook look = cellLook(cell.mark, decade);
        drawNamedCell(p, mCellTexts, cell.name, x, y, cw, ch, look.box, look.text, mS);
        registry.append({cell.key, QRectF(inset + x, top + y, cw, ch)});
        ++column;
        if (column == 5) {
            column = 1;
            x = 0;
            y += ch;
            ++row;
        } else {
            x += cw;
        }
        if (decade && row == 3 && column == 1)
            x += cw;
    }
    return page;
}
