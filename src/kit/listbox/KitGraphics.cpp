/*
 * Draws shapes, pictures and text through a borrowed QPainter, using a colour, pen size and font
 * held here. Outlines and fills set the painter's pen and brush again on each call, so changes a
 * host makes to those through painter() do not carry into them. Font setters only mark the font as
 * out of date; drawing or measuring text rebuilds it once on demand. Text that has to be shortened
 * is reported to one observer shared by all surfaces and guarded by a mutex.
 */
#include "kit/listbox/KitGraphics.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMutex>
#include <QPen>

#include <cmath>

namespace {

QMutex& observerLock()
{
    static QMutex lock;
    return lock;
}

KitGraphics::ShortenedTextObserver& shortenedTextObserver()
{
    static KitGraphics::ShortenedTextObserver observer;
    return observer;
}

void reportShortened(const QString& text, double needed, double room)
{
    // The lock is held while the observer runs and QMutex is not recursive, so an observer must
    // not replace itself or shorten text through DrawText.
    QMutexLocker locker(&observerLock());
    if (shortenedTextObserver())
        shortenedTextObserver()(text, needed, room);
}

} // namespace

KitGraphics::KitGraphics(QPainter& painter, double width, double height)
    : mPainter(painter), mWidth(width), mHeight(height)
{
}

void KitGraphics::setFont(const QFont& font)
{
    mFontName = font.family();
    // pixelSize() is -1 for a font sized in points; the point size is then taken as the number.
    mFontSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    mFontUnit = 1;
    mBold = font.bold();
    mItalic = font.italic();
    mUnderline = font.underline();
    // The font is kept as given, including traits that have no field here. The next font setter
    // marks it out of date, and the rebuilt one carries only name, size, unit and the three
    // styles.
    mFont = font;
    mFontDirty = false;
}

QFont KitGraphics::Font() const
{
    return KitFont::make(mFontName, mFontSize, mFontUnit, mBold, mItalic, mUnderline);
}

const QFont& KitGraphics::currentFont()
{
    if (mFontDirty) {
        mFont = Font();
        mFontDirty = false;
    }
    return mFont;
}

void KitGraphics::applyPen()
{
    QPen pen(mColour.toQColor());
    pen.setWidthF(mPenSize);
    // Qt's default square cap would lengthen each line by half a pen at both ends.
    pen.setCapStyle(Qt::FlatCap);
    mPainter.setPen(pen);
    mPainter.setBrush(Qt::NoBrush);
}

void KitGraphics::applyBrush()
{
    mPainter.setPen(Qt::NoPen);
    mPainter.setBrush(mColour.toQColor());
}

void KitGraphics::FillRectangle(double x, double y, double w, double h)
{
    mPainter.fillRect(QRectF(x, y, w, h), mColour.toQColor());
}

void KitGraphics::DrawRectangle(double x, double y, double w, double h)
{
    applyPen();
    // The outline lies inside the rectangle, as one-pixel strokes of the kit's drawings expect.
    const double inset = mPenSize / 2;
    mPainter.drawRect(QRectF(x + inset, y + inset, w - mPenSize, h - mPenSize));
}

void KitGraphics::FillRoundRectangle(double x, double y, double w, double h, double cornerW, double cornerH)
{
    // The corner sizes are full widths and heights, while Qt takes radii: a corner of 8 becomes a
    // radius of 4.
    applyBrush();
    mPainter.drawRoundedRect(QRectF(x, y, w, h), cornerW / 2, cornerH / 2);
}

void KitGraphics::DrawRoundRectangle(double x, double y, double w, double h, double cornerW, double cornerH)
{
    applyPen();
    // With pen 2 and a width of 10 from x 0, the path runs from 1 to 9 and its stroke covers 0 to
    // 10.
    const double inset = mPenSize / 2;
    mPainter.drawRoundedRect(QRectF(x + inset, y + inset, w - mPenSize, h - mPenSize), cornerW / 2,
                             cornerH / 2);
}

void KitGraphics::DrawOval(double x, double y, double w, double h)
{
    if (w <= mPenSize || h <= mPenSize) {
        // An outline as thick as the oval is wide leaves no hole: a dot.
        mPainter.fillRect(QRectF(x, y, w, h), mColour.toQColor());
        return;
    }
    applyPen();
    const double inset = mPenSize / 2;
    mPainter.drawEllipse(QRectF(x + inset, y + inset, w - mPenSize, h - mPenSize));
}

void KitGraphics::FillOval(double x, double y, double w, double h)
{
    applyBrush();
    mPainter.drawEllipse(QRectF(x, y, w, h));
}

void KitGraphics::DrawLine(double x1, double y1, double x2, double y2)
{
    // A level line with pen 1 at y 5 is stroked around 5.5 and fills row 5. Level and upright
    // lines shift only across their direction, so their ends stay where the caller put them;
    // slanted ones shift both ways.
    applyPen();
    // A line of pen size P covers the pixels from its coordinate to P further, as on the
    // platform the kit was drawn for: shift the centred Qt stroke by half a pen.
    const double h = mPenSize / 2;
    if (y1 == y2)
        mPainter.drawLine(QPointF(x1, y1 + h), QPointF(x2, y2 + h));
    else if (x1 == x2)
        mPainter.drawLine(QPointF(x1 + h, y1), QPointF(x2 + h, y2));
    else
        mPainter.drawLine(QPointF(x1 + h, y1 + h), QPointF(x2 + h, y2 + h));
}

void KitGraphics::DrawPicture(const QImage& picture, double x, double y)
{
    if (!picture.isNull())
        mPainter.drawImage(QPointF(x, y), picture);
}

void KitGraphics::DrawPicture(const QImage& picture, const QRectF& into)
{
    if (!picture.isNull())
        mPainter.drawImage(into, picture, QRectF(picture.rect()));
}

void KitGraphics::DrawText(const QString& text, double x, double y, double maxWidth, bool condense)
{
    const QFont& font = currentFont();
    QString shown = text;
    if (condense && maxWidth > 0) {
        const QFontMetricsF metrics(font);
        const double needed = metrics.horizontalAdvance(text);
        // Both widths come from the same metrics, so a text that fits exactly stays whole and goes
        // unreported. The observer gets the full text, not the shortened one.
        if (needed > maxWidth) {
            shown = metrics.elidedText(text, Qt::ElideRight, maxWidth);
            reportShortened(text, needed, maxWidth);
        }
    }
    mPainter.setFont(font);
    mPainter.setPen(mColour.toQColor());
    mPainter.drawText(QPointF(x, y), shown);
}

void KitGraphics::SetShortenedTextObserver(ShortenedTextObserver observer)
{
    QMutexLocker locker(&observerLock());
    shortenedTextObserver() = std::move(observer);
}

double KitGraphics::TextWidth(const QString& text)
{
    return QFontMetricsF(currentFont()).horizontalAdvance(text);
}

double KitGraphics::TextHeight(const QString& text, double wrapWidth)
{
    const QFontMetricsF metrics(currentFont());
    // Without a wrap width the answer is the font's line height whatever the text. Otherwise the
    // huge box height leaves the width as the only limit on wrapping.
    if (wrapWidth <= 0)
        return metrics.height();
    return metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, text).height();
}

double KitGraphics::FontAscent()
{
    return QFontMetricsF(currentFont()).ascent();
}
