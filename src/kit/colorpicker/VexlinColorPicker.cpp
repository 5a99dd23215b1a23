/*
 * Shows one colour as a swatch that opens the shared picker window when clicked. The setters
 * change the state and ask for a redraw; each paint renders the whole swatch anew into picBuffer
 * at the current scale and then copies that to the screen. Colour and hex text are two forms of
 * one value, so setting either updates the other before ColorChange is emitted. A click is acted
 * on at release, where the host's Click handler comes before the window.
 */
#include "kit/colorpicker/VexlinColorPicker.h"

#include "kit/KitPictures.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colors/VexlinColors.h"

#include <QPainter>

#include <algorithm>

using namespace core::settings;

VexlinColorPicker::VexlinColorPicker(QWidget* parent) : Vexlinor::BaseCanvas(parent)
{
}

void VexlinColorPicker::setColorValue(Colour colour)
{
    // An unchanged value stops here, so a ColorChange handler that writes the same colour back
    // does not loop.
    if (colour == mColorvalue)
        return;
    mColorvalue = colour;
    mHexvalue = VexlinColors::toHex(colour);
    Invalidate();
    emit ColorChange();
}

// The text is kept as written, so a host reads back what it wrote.
void VexlinColorPicker::setHexValue(const QString& text)
{
    // The texts are compared, not the colours, so the same text in other letter case keeps the
    // stored spelling, and an empty text is ignored.
    if (text.isEmpty() || text.compare(mHexvalue, Qt::CaseInsensitive) == 0)
        return;
    mHexvalue = text;
    mColorvalue = VexlinColors::FromHex(text);
    Invalidate();
    emit ColorChange();
}

void VexlinColorPicker::setBrightness(int level)
{
    mBrightness = level;
    Invalidate();
}

void VexlinColorPicker::setShowGlare(bool on)
{
    mShowglare = on;
    Invalidate();
}

void VexlinColorPicker::setShowInnerBorder(bool on)
{
    mShowinnerborder = on;
    Invalidate();
}

void VexlinColorPicker::setInnerBorderColor(Colour colour)
{
    mInnerbordercolor = colour;
    Invalidate();
}

void VexlinColorPicker::setShowOuterBorder(bool on)
{
    mShowouterborder = on;
    Invalidate();
}

void VexlinColorPicker::setOuterBorderColor(Colour colour)
{
    mOuterbordercolor = colour;
    Invalidate();
}

void VexlinColorPicker::ShowColorPicker()
{
    VexlinColorPickerWindow::instance()->ShowColorPicker(this);
}

bool VexlinColorPicker::Event_MouseDown(int, int)
{
    // Taking the press is what makes BaseCanvas report the release, where the click is handled.
    return true;
}

// A press that began on the swatch counts wherever it is released.
void VexlinColorPicker::Event_MouseUp(int, int)
{
    // A Click that returns true has dealt with the click, and the window stays closed.
    if (Click && Click())
        return;
    ShowColorPicker();
}

const QImage& VexlinColorPicker::renderAt(double s)
{
    mScale = s;
    const int w = int(width() * s), h = int(height() * s);
    // The buffer is reused while the size holds. At width or height 0 the new picture is still at
    // least 1 pixel each way, so the test fails and it is made again on each call.
    if (picBuffer.isNull() || picBuffer.width() != w || picBuffer.height() != h)
        picBuffer = KitPictures::gsNewPicture(w, h);
    Repaint_();
    return picBuffer;
}

void VexlinColorPicker::Repaint_()
{
    if (picBuffer.isNull())
        return;
    const int W = picBuffer.width(), H = picBuffer.height();
    picBuffer.fill(Qt::white);
    QPainter g(&picBuffer);
    // The checker cells are 5 points wide; they start at whole pixels.
    const double d = 5 * mScale;
    const QColor grey(150, 150, 150);
    int column = 0;
    // At scale 1.5 a cell is 7.5 pixels and the starts are cut to 0, 7, 14 and 21.
    for (int x = 0; x <= W; x = int(x + d), ++column) {
        int row = 0;
        for (int y = 0; y <= H; y = int(y + d), ++row) {
            if ((column + row) % 2 == 0)
                g.fillRect(QRectF(x, y, d, d), grey);
        }
        if (d < 1)
            break;
    }
    // Painted over the checker, which shows through as far as the colour is transparent.
    g.fillRect(QRect(0, 0, W, H), mColorvalue.toQColor());
    if (mShowglare)
        DrawGlare(g, W, H);
    // Outlines one device pixel wide, drawn inside their rectangles.
    if (mShowinnerborder) {
        g.setPen(QPen(mInnerbordercolor.toQColor(), 1));
        g.setBrush(Qt::NoBrush);
        // A one-pixel pen reaches one pixel past the rectangle's width: with W = 30 this outline
        // runs from column 1 to 28, just inside the outer one at 0 and 29.
        g.drawRect(QRect(1, 1, W - 3, H - 3));
    }
    if (mShowouterborder) {
        g.setPen(QPen(mOuterbordercolor.toQColor(), 1));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRect(0, 0, W - 1, H - 1));
    }
}

// White over the upper half, at the opacity the mask's grey gives it.
void VexlinColorPicker::DrawGlare(QPainter& g, int width, int height) const
{
    QImage glare = KitPictures::gsNewPicture(width, height);
    QImage mask = KitPictures::gsNewMask(glare.width(), glare.height());
    const int level = std::clamp(mBrightness, 0, 255);
    // A higher level means a fainter glare: 100 leaves the white at opacity 155, and 255 hides it.
    mask.fill(QColor(level, level, level));
    {
        QPainter m(&mask);
        // White in the mask clears the lower half of the glare.
        m.fillRect(QRectF(0, height * 0.5, width, height * 0.5), Qt::white);
    }
    KitPictures::ApplyMask(glare, mask);
    g.drawImage(0, 0, glare);
}

void VexlinColorPicker::Event_Paint(QPainter& g)
{
    DrawBuffer(g, renderAt(ScaleFactor()));
}

void VexlinColorPicker::Event_ScaleFactorChanged()
{
    Invalidate();
}
