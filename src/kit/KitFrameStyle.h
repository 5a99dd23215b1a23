#pragma once

#include <QProxyStyle>

// The application's style (the program's parts set it as they are joined), with the plain
// frame of Qt's item views and scroll areas (PE_Frame) kept whole at fractional screen scales. The style draws that frame as a line one
// logical pixel wide centred on the edge pixels, so at 150 % half of it lies outside the widget
// and the rest under its viewport, which is placed one logical pixel in: the bottom line is
// lost. At those scales this style draws the frame in the colours the style gives it, along
// the edge device pixels the viewport leaves free (KitPixels::Frame). At whole scales the
// style's own drawing stands, as it always looked.
class KitFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
