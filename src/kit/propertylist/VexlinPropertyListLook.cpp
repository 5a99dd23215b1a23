// The property list's appearance properties and the pictures its painting draws.
#include "kit/propertylist/VexlinPropertyList.h"

#include "kit/colors/VexlinColors.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/propertylist/PropertyListArt.h"

#include <QPainter>

#include <cmath>

using namespace core::settings;
using Shape = PropertyListArt::Shape;

// ---- the properties that reach the list box at once, locked or not -----------------------

void VexlinPropertyList::setHeadingName(const QString& text)
{
    mHeadingName = text;
    Heading(0, text);
}

void VexlinPropertyList::setHeadingValue(const QString& text)
{
    mHeadingValue = text;
    Heading(1, text);
}

void VexlinPropertyList::setResizeColumns(bool on)
{
    mResizeColumns = on;
    setColumnsResizable(on);
}

// The same height is kept in mRowHeight because EditorWindowPosition and clickCustom compute their
// positions from it; if the two values drifted apart, editors would open beside the wrong row.
void VexlinPropertyList::setRowHeight(qint64 height)
{
    mRowHeight = height;
    setDefaultRowHeight(height);
}

// ---- the colours of the pictures: a repaint, and the pictures follow at the next paint ---

void VexlinPropertyList::repaintRows()
{
    // Only schedules a paint. The new colours are picked up when that paint asks for the palette
    // and the button pictures.
    lbBody_()->viewport()->update();
}

void VexlinPropertyList::setExpanderColor(Colour colour)
{
    mStyle.ExpanderColor = colour;
    // The palette is cached by this serial as well as by the paint, so raising it forces a
    // rebuild. The button pictures do not use it: their key contains the colours themselves.
    ++mStyleSerial;
    repaintRows();
}

void VexlinPropertyList::setIconColor(Colour colour)
{
    mStyle.IconColor = colour;
    ++mStyleSerial;
    repaintRows();
}

// ---- pictures ---------------------------------------------------------------------------

void VexlinPropertyList::Init_Buttons()
{
    const double s = ScaleFactor();
    const Colour text = VexlinColors::SystemAware::TextControl();
    // The key joins every input the pictures below depend on. An input added to the drawing has to
    // be added here too, or the old pictures stay in use after it changes.
    const QString key = QStringList{QString::number(s), mStyle.CustomStyle ? QStringLiteral("True") : QStringLiteral("False"),
                                    VexlinColors::toHex8(mStyle.IconColor), VexlinColors::toHex8(mStyle.ExpanderColor),
                                    VexlinColors::toHex8(text)}
                            .join(QLatin1Char('|'));
    if (key == mButtonsKey && !mButtonChecked.isNull())
        return;
    mButtonsKey = key;
    // Buttons take their large art only above 1.5, the expanders from 1.5 on.
    const bool largeButtons = s > 1.5;
    // Without a custom style both the buttons and the expanders take the system's control text
    // colour, and the two style colours have no effect on the pictures.
    const Colour icon = mStyle.CustomStyle ? mStyle.IconColor : text;
    Init_EditButton(largeButtons, icon);
    Init_IntButton(largeButtons, icon);
    Init_PopupButton(largeButtons, icon);
    Init_Checkbox_Checked(largeButtons, icon);
    Init_Checkbox_Unchecked(largeButtons, icon);
    // At a scale of exactly 1.5 the buttons still use the small art while the folders already use
    // the large one.
    const bool largeExpanders = s >= 1.5;
    const Colour expander = mStyle.CustomStyle ? mStyle.ExpanderColor : text;
    mIconFolderOpen = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::FolderOpen, largeExpanders), expander);
    mIconFolderClosed =
        PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::FolderClosed, largeExpanders), expander);
}

void VexlinPropertyList::Init_EditButton(bool large, Colour colour)
{
    mButtonEdit = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::Edit, large), colour);
}

void VexlinPropertyList::Init_IntButton(bool large, Colour colour)
{
    mButtonInt = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::Int, large), colour);
}

void VexlinPropertyList::Init_PopupButton(bool large, Colour colour)
{
    mButtonPopup = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::Popup, large), colour);
}

void VexlinPropertyList::Init_Checkbox_Checked(bool large, Colour colour)
{
    // This picture doubles as the sign that a set has been built: Init_Buttons and
    // initButtonsForPaint both go on when it is null, even if their stored key or serial matches.
    mButtonChecked = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::Checked, large), colour);
}

void VexlinPropertyList::Init_Checkbox_Unchecked(bool large, Colour colour)
{
    mButtonUnchecked = PropertyListArt::Icon_Draw(PropertyListArt::Base64(Shape::Unchecked, large), colour);
}

QImage VexlinPropertyList::GetColorPicture(Colour colour) const
{
    // The swatch is drawn inside the unchecked box and takes its size, so it needs Init_Buttons to
    // have run; before that the result is a null image, which drawCentred skips.
    if (mButtonUnchecked.isNull())
        return {};
    QImage picture(mButtonUnchecked.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QRectF(picture.rect()), mButtonUnchecked, QRectF(mButtonUnchecked.rect()));
    const double s = ScaleFactor();
    const int less = s < 1.5 ? 1 : 0;
    // The fill leaves 2 points on each side. A 32 pixel box at scale 2 gets a 24 pixel fill
    // starting at 4; a 16 pixel box at scale 1 gets 16 - 4 - 1 = 11, starting at 2.
    const int w = int(picture.width() - 4 * s) - less;
    const int h = int(picture.height() - 4 * s) - less;
    KitGraphics g(p, picture.width(), picture.height());
    g.setDrawingColor(colour);
    g.FillRoundRectangle(2 * s, 2 * s, w, h, 4 * s, 4 * s);
    return picture;
}

QString VexlinPropertyList::toPasswordString(qint64 length)
{
    // One dot per character, so a length of 3 gives three dots. Zero or a negative length gives an
    // empty string.
    return length > 0 ? QString(qsizetype(length), QChar(0x25CF)) : QString();
}

QString VexlinPropertyList::ListItems_ToString(const std::vector<PropertyListChild::ListItem>& items)
{
    QStringList pieces;
    // Each item becomes its caption, a bar and its tag, and commas join the items: Red with 1 and
    // Blue with 2 give "Red|1,Blue|2". No items give an empty string.
    for (const PropertyListChild::ListItem& item : items)
        pieces << item.first.toString() + QLatin1Char('|') + item.second.toString();
    return pieces.join(QLatin1Char(','));
}
