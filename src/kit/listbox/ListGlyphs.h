#pragma once

#include "core/settings/Colour.h"

#include <QImage>

// A glyph of 16 by 16 points with a bitmap for scale 1 and one for scale 2: a black shape whose
// soft edges are partly transparent. Only its shape counts: it is shown tinted.
struct GlyphPicture {
    QImage scale1;
    QImage scale2;

    bool isNull() const { return scale1.isNull() && scale2.isNull(); }
    /// The bitmap that suits a square of `pixels` device pixels best.
    const QImage& bestFor(int pixels) const;
    /// The glyph's shape in `colour` at `scale`: a picture of the best bitmap's size filled with
    /// the colour and masked by the glyph, transparent elsewhere.
    QImage tinted(core::settings::Colour colour, double scale) const;
};

// The list box's four glyphs: the sort chevrons and the disclosure triangles (the expanded one
// is also the header menu's arrow).
namespace ListGlyphs {
/// Decodes Base64 text of a PNG file into a picture.
QImage IconDraw(const char* base64);
GlyphPicture ChevronDown();
GlyphPicture ChevronUp();
GlyphPicture TickCollapsed();
GlyphPicture TickExpanded();
} // namespace ListGlyphs
