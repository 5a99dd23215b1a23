#pragma once

#include "core/settings/Colour.h"
#include "kit/KitFont.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

// The drawing surface that the kit's controls and their hosts paint on: a painter over an area
// of a known width and height, with a current drawing colour, a pen size and a font, as the
// kit's paint events hand it out. Shapes are drawn in the current colour; a host may also use
// painter() directly. Coordinates are those of the area (0, 0 at its top-left corner).
class KitGraphics {
public:
    /// A surface of `width` by `height` over `painter`, whose origin is the area's corner.
    KitGraphics(QPainter& painter, double width, double height);

    double Width() const { return mWidth; }
    double Height() const { return mHeight; }

    core::settings::Colour DrawingColor() const { return mColour; }
    void setDrawingColor(core::settings::Colour colour) { mColour = colour; }
    double PenSize() const { return mPenSize; }
    void setPenSize(double size) { mPenSize = size; }

    // The font of the texts drawn. Sizes are logical pixels (see KitFont).
    QString FontName() const { return mFontName; }
    void setFontName(const QString& name) { mFontName = name; mFontDirty = true; }
    double FontSize() const { return mFontSize; }
    void setFontSize(double size) { mFontSize = size; mFontDirty = true; }
    int FontUnit() const { return mFontUnit; }
    void setFontUnit(int unit) { mFontUnit = unit; mFontDirty = true; }
    bool Bold() const { return mBold; }
    void setBold(bool on) { mBold = on; mFontDirty = true; }
    bool Italic() const { return mItalic; }
    void setItalic(bool on) { mItalic = on; mFontDirty = true; }
    bool Underline() const { return mUnderline; }
    void setUnderline(bool on) { mUnderline = on; mFontDirty = true; }
    /// Takes name, size and style from `font` (its pixel size, or its point size as pixels).
    void setFont(const QFont& font);
    QFont Font() const;

    void FillRectangle(double x, double y, double w, double h);
    void DrawRectangle(double x, double y, double w, double h);
    void FillRoundRectangle(double x, double y, double w, double h, double cornerW, double cornerH);
    void DrawRoundRectangle(double x, double y, double w, double h, double cornerW, double cornerH);
    void DrawOval(double x, double y, double w, double h);
    void FillOval(double x, double y, double w, double h);
    void DrawLine(double x1, double y1, double x2, double y2);
    /// Draws `picture` unscaled with its top-left corner at (x, y).
    void DrawPicture(const QImage& picture, double x, double y);
    /// Draws the whole of `picture` scaled into the rectangle.
    void DrawPicture(const QImage& picture, const QRectF& into);

    /// Draws `text` on one line with its baseline at y. With `condense`, a text wider than
    /// `maxWidth` (when above 0) is shortened to fit and ends in an ellipsis.
    void DrawText(const QString& text, double x, double y, double maxWidth = 0, bool condense = false);
    /// Told of every text DrawText shortens: the whole text, the width it needs and the width
    /// it had. The controls' own texts are not meant to be cut; this is how a check finds
    /// those that are. None by default.
    using ShortenedTextObserver = std::function<void(const QString& text, double needed, double room)>;
    static void SetShortenedTextObserver(ShortenedTextObserver observer);
    double TextWidth(const QString& text);
    /// The height of `text` wrapped at `wrapWidth` (one line when 0).
    double TextHeight(const QString& text, double wrapWidth = 0);
    double FontAscent();

    QPainter& painter() { return mPainter; }

private:
    void applyPen();
    void applyBrush();
    const QFont& currentFont();

    QPainter& mPainter;
    double mWidth;
    double mHeight;
    core::settings::Colour mColour{0, 0, 0};
    double mPenSize = 1;
    QString mFontName;
    double mFontSize = 0;
    int mFontUnit = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
    bool mFontDirty = true;
    QFont mFont;
};
