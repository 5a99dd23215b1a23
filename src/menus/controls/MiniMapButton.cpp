/*
 * Paints a small push button into an image buffer and keeps the pressed and hovered state that
 * decides its colours. The mouse handlers only set flags and request an update; the next
 * Event_Paint sizes the buffer, has Repaint_ compose ground, text and outline in that order, and
 * copies the result to the widget. The static drawing helpers read no button state, so other
 * buttons can share the look by passing their own painter, size and face colour.
 */
#include "menus/controls/MiniMapButton.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using core::settings::Colour;

namespace {

const Colour Fill(157, 124, 73);
const Colour FaceNormal(191, 151, 94);
const Colour FaceOver(226, 179, 113);
const Colour FacePressed(152, 120, 75);
const Colour TextShadow(50, 50, 50);
const Colour TextPressed(100, 100, 100);
const Colour TextNormal(255, 255, 255);
const Colour Outline(127, 94, 43);
const Colour DisabledWash(255, 255, 255, 150);
// Diameter of the corner arcs. The drawing calls halve it because drawRoundedRect takes radii, so
// 6 gives a radius of 3.
constexpr int CornerArc = 6;

/// Webdings symbols the program's buttons use, and a look-alike character for each.
struct SymbolLookAlike {
    QChar symbol;
    QChar lookAlike;
};
constexpr SymbolLookAlike WebdingsLookAlikes[] = {
    {u'q', QChar(0x21BB)}, // refresh: a clockwise open circle arrow
    {u':', QChar(0x00BB)}, // next: a right-pointing double angle
};

} // namespace

Colour MiniMapButton::DarkEnd(Colour face)
{
    // Held at 0: a channel below would wrap round to a bright one (the normal face's blue, 94).
    return Colour::Clamped(face.red() - 100, face.green() - 100, face.blue() - 100);
}

QString MiniMapButton::DrawnText(const QString& text, const QString& face, const QString& matchedFamily)
{
    // Webdings was asked for but the font system matched another family, in which the symbols
    // would come out as plain letters: "q" is then drawn as the circle arrow.
    const bool symbolFontMissing = face.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0
                                   && matchedFamily.compare(face, Qt::CaseInsensitive) != 0;
    if (!symbolFontMissing)
        return text;
    QString drawn = text;
    for (QChar& c : drawn) {
        for (const SymbolLookAlike& entry : WebdingsLookAlikes) {
            if (c == entry.symbol) {
                c = entry.lookAlike;
                // Stops at the first match, so a character already replaced is not compared with
                // later entries.
                break;
            }
        }
    }
    return drawn;
}

MiniMapButton::MiniMapButton(QWidget* parent) : BaseCanvas(parent) {}

void MiniMapButton::setText(const QString& text)
{
    mText = text;
    update();
}

bool MiniMapButton::Event_MouseDown(int, int)
{
    IsMouseDown = true;
    update();
    return true;
}

void MiniMapButton::Event_MouseEnter()
{
    IsMouseOver = true;
    update();
}

void MiniMapButton::Event_MouseExit()
{
    IsMouseOver = false;
    update();
}

// The flag is cleared before Action is raised, so a connected slot already sees the button as
// released.
void MiniMapButton::Event_MouseUp(int, int)
{
    IsMouseDown = false;
    update();
    emit Action();
}

void MiniMapButton::Event_Paint(QPainter& g)
{
    // The buffer is reallocated only when the widget's size changes. A new one has undefined
    // pixels, which the ground fill in Repaint_ covers.
    if (mPicBuffer.isNull() || mPicBuffer.size() != size())
        mPicBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    // An empty widget size yields a null image, which cannot be painted on.
    if (mPicBuffer.isNull())
        return;
    Repaint_();
    // The wash lies over the finished picture, text included. It does not build up over repeated
    // paints, as Repaint_ redraws the whole buffer first.
    if (!isEnabled()) {
        QPainter wash(&mPicBuffer);
        wash.fillRect(mPicBuffer.rect(), DisabledWash.toQColor());
    }
    g.drawImage(QPoint(0, 0), mPicBuffer);
}

Colour MiniMapButton::FaceColour(bool pressed, bool over)
{
    // Pressed wins over hovered, since both flags are usually set during a press.
    if (pressed)
        return FacePressed;
    return over ? FaceOver : FaceNormal;
}

void MiniMapButton::Repaint_()
{
    // Repaint_ is public and may be called before the first paint has made a buffer.
    if (mPicBuffer.isNull())
        return;
    const int width = mPicBuffer.width();
    const int height = mPicBuffer.height();
    QPainter g(&mPicBuffer);
    QFont font = g.font();
    if (!mFontFace.isEmpty())
        font.setFamily(mFontFace);
    const QString text = DrawnText(mText, mFontFace, QFontInfo(font).family());
    // Must precede the metrics below, so that the text is measured in the font it is drawn with.
    if (text != mText)
        font.setFamily(QString()); // the look-alikes come from the default font
    g.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text) + 1;
    const int textHeight = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text).height();
    // Text wider than the button gives a negative x and is cut off at both sides.
    const int x = int(width / 2.0 - textWidth / 2.0);
    // With height 20, text height 13 and ascent 10 this is int(13.5) = 13, so the text area below
    // starts at row 3.
    const int baseline = int(height / 2.0 - textHeight / 2.0 + metrics.ascent());

    DrawGround(g, mPicBuffer.size(), FaceColour(IsMouseDown, IsMouseOver));

    const QRect textArea(x, baseline - metrics.ascent(), textWidth, textHeight);
    g.setPen(TextShadow.toQColor());
    g.drawText(textArea.translated(1, 1), Qt::TextWordWrap, text);
    g.setPen((IsMouseDown ? TextPressed : TextNormal).toQColor());
    g.drawText(textArea, Qt::TextWordWrap, text);

    DrawOutline(g, mPicBuffer.size());
}

void MiniMapButton::DrawGround(QPainter& g, QSize size, Colour face)
{
    const int width = size.width();
    const int height = size.height();
    g.fillRect(QRect(QPoint(0, 0), size), Fill.toQColor());
    // The face shows only inside the rounded outline; the fill stays in the corners.
    QImage facePicture(width, height, QImage::Format_ARGB32_Premultiplied);
    facePicture.fill(Qt::transparent);
    {
        QPainter faceGraphics(&facePicture);
        DrawGradient(faceGraphics, facePicture.size(), DarkEnd(face), face, true);
        QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        QPainter maskGraphics(&mask);
        maskGraphics.setPen(Qt::NoPen);
        maskGraphics.setBrush(Qt::black);
        maskGraphics.drawRoundedRect(QRectF(0, 0, width, height), CornerArc / 2.0, CornerArc / 2.0);
        maskGraphics.end();
        // Keeps the gradient only where the mask is opaque and clears the corners, letting the
        // fill show through.
        faceGraphics.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        faceGraphics.drawImage(0, 0, mask);
    }
    g.drawImage(0, 0, facePicture);
}

void MiniMapButton::DrawOutline(QPainter& g, QSize size)
{
    g.setPen(Outline.toQColor());
    g.setBrush(Qt::NoBrush);
    // One less than the size, because the one-pixel pen would otherwise put the right and bottom
    // edges outside the picture.
    g.drawRoundedRect(QRectF(0, 0, size.width() - 1, size.height() - 1), CornerArc / 2.0, CornerArc / 2.0);
}

void MiniMapButton::DrawGradient(QPainter& g, QSize size, Colour a, Colour b, bool vertical)
{
    const double length = vertical ? size.height() : size.width();
    // Also guards the divisions by length below.
    if (length <= 0)
        return;
    // Starts one row or column past the edge, where a is pure; that line is clipped. For height
    // 20, a red 91 and b red 191, row 10 gets 141 and row 0 gets 191.
    for (int i = int(length); i >= 0; --i) {
        const double towardB = (length - i) / length;
        const double towardA = i / length;
        const QColor colour(int(towardB * b.red() + towardA * a.red()), int(towardB * b.green() + towardA * a.green()),
                            int(towardB * b.blue() + towardA * a.blue()));
        // The pixels of a one-pixel line from edge to edge, filled far faster than a line is
        // drawn with a new pen.
        if (vertical)
            g.fillRect(QRect(0, i, size.width() + 1, 1), colour);
        else
            g.fillRect(QRect(i, 0, 1, size.height() + 1), colour);
    }
}
