/*
 * Decodes the embedded Base64 pictures and paints their shapes in a colour the caller chooses. A
 * GlyphPicture is built by one of the four functions at the end, through IconDraw; tinted then
 * picks a bitmap with bestFor and uses it as a mask over a plain coloured square. Nothing is
 * cached: each call of the four functions decodes its text again, so a caller that paints often
 * does well to keep the result.
 */
#include "kit/listbox/ListGlyphs.h"

#include <QByteArray>
#include <QPainter>

#include <cmath>

using namespace core::settings;

// The glyphs as PNG files, Base64: black shapes with soft edges on a transparent ground.
namespace {
const char kChevronDown16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAnUlEQVQ4jdXRPQrCQBCG"
    "4ScI6dNbeQQrU3gNPYvexXgSbT2BeAJB9AJ22oyQbOKidr4wLMx877I//D2jWKeY4/iht0CJC4xxxgNrFBmxiMwjnDEcovGq"
    "JnZPKbFNsgeocUsGe1QtuYpeO3MNF0xwSgKn6OdmHSrskuBQ7ZLT9e7ZZOTNm/fpUGA1IK/kf6jHEveoxTdimxqzX+U/4QlN"
    "zzzjIQePFwAAAABJRU5ErkJggg==";
const char kChevronDown32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABG0lEQVRYhe2VvY0CMRCF"
    "v9UhuACSowQogxYgB3qgA64IroIjogDID4ghhxpogICfZIwWy17PGlaX+JNGWsnjN/vz3hoSicQzLaBToX4HaPoWa8AKOAG9"
    "Cob3RHsJfLgafoCb1BkYvXH4WDSN/sxumOQW8/UNZC8MzkTDpT0xTQPg6mm6AXOgETG8IXt9uhegD7AvaDK1Br5KDG/LnpDu"
    "rkzzEegqhnelN6T3l3+o0OsyFUqIcXpI5xeo25szYKrY7EuI7XRfTQkYe6QUMgkpcrp948OiwXm0r3Ih9eqnc6I1U6gO6Mzr"
    "RJsQldNj0SZE5fRYtAlROz2WUEJKOT0WX0KqOsad2AnR/qbfShvYAhu5/hc+iTuqE4nEgzt+9ur2rQxwCQAAAABJRU5ErkJg"
    "gg==";
const char kChevronUp16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAkUlEQVQ4jd3RMQ6CUBCE"
    "4Y+Gnp7KG9ipB8GzyF3Uk0jLETiBjV7ADguXBF+QBEsmmWbnn7y8XVavPXb/lo94haslxQw1+sR1ZLPKcZ0oD74EM6kCzUx5"
    "cBPslzboErCL+VwGDngmwC15pYjZmHn4XEmbBOcf/8xjB2O2hRL3GJzMbzoLpo9OOQRby25dRWcNegMWbTtnsPfwgQAAAABJ"
    "RU5ErkJggg==";
const char kChevronUp32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABHUlEQVRYhe2WzW3CQBCF"
    "P5Qo5JATlEDKoARSQKAHOoAioIJwSe5QQCB37nENbsAHAgdmEFnZ3tkFc2E/6UmWPevnn/dkQyJx7zxcuP5ZzrG7wrUE0wV+"
    "gI1s35RXIAP2okz23YQ+kJ+Zq3I51igjoCgxVxXAsAnjFjCtMXY1lTVXoQ0sAsxVC1l7EV1gHWGuWgOdWHM36bGKakhV0l19"
    "Al+GuaCG+JKumnAMWku2ffPehliTXgDvJeuHxgsvbYg16b5HaX11/xpiTfovtjBZw3tqyNYw/E1Ynaw3tQV4A/5qhj6ApwBz"
    "xfdad8BAh8cVQ5r0WOoaMnaH52cHq5Iei9uQWdnQI7Ciuc+qNmRJzZ/YC9BrwFzpiUcikThxADR96/Acqv1OAAAAAElFTkSu"
    "QmCC";
const char kTickCollapsed32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA10lEQVRYhdXXsU2CQRzG"
    "4QdjAoWNVnZY0kptrwO4gG7gBLIBEzgBAzgANTWlJZUVhQUxfwtDYgyEhu9eveTa7/ck991djj8+pjhJAgozDJKAwhwXSUBh"
    "iaskoLDCOAkorHGXBBQ2eEwCtnOSBhRecJoEFF5xlgQUFrhMAgpvGCUBhXfcJAGFD9wnAYVPPB0KdH3V1jE+8O+WIPoTRrdh"
    "9CCKHsXRy+i5q/AhwAYPXcf3Ada4bRHfBVjhulX8N2CJYcv4T8Ac563jW8AM/USc78dpLxVvMr4A4kvun4RnMX4AAAAASUVO"
    "RK5CYII=";
const char kTickExpanded16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAfklEQVQ4jeXPIQ7CUBBF"
    "0UOC7w6QIKkFjYcFUIPsgrrAOjAgQDRpAqY/IaT97ccRbjLu3Tcz/DwznLD40q9hhQueiXPGMjTluCXIV6w/z9niMUG+YzP0"
    "0w5NRG66TJQD2h65xX5MDhQ9BcepcqB8k8uh0DxSUCHrCqrU7f/EC55xPswny2INAAAAAElFTkSuQmCC";
const char kTickExpanded32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAzUlEQVRYhe3OPQ4BQRiA"
    "4ddfIhqJSsIBnMAR3MEhOAUVJ6DiADQ0W21DvQUHoN5yKxI03yjIZv9mRiTzJJvJbGa+d8BxHAfmwPMH30w9oAysLcdX0n2r"
    "AXtL8Z30vjSAo+H4QTqxWsDZUPwk8xN1gavm+AXopIkrPSDUFA9lXmZ9ICoYj2RObgPgnjN+k/uFDXPEH3JPm3HGB4x0xpVp"
    "yvjERBygBCwT4gs5Z0wV2MbEN0DFZFypA/5H3Jf/1jSBQOKB7K1rA56sjuP8rxdIsga+zwkzTwAAAABJRU5ErkJggg==";
} // namespace

QImage ListGlyphs::IconDraw(const char* base64)
{
    // Text that can't be decoded leaves the picture null, and converting a null picture gives a
    // null one again. The failure thus reaches isNull and tinted without an exception. The
    // premultiplied format matches the one tinted paints in.
    QImage picture;
    picture.loadFromData(QByteArray::fromBase64(QByteArray(base64)), "PNG");
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// With bitmaps 16 and 32 wide, 16 pixels give scale1, 20 give scale2, and 48 still give scale2,
// the largest there is. If both are null the result is the null scale2. The reference points into
// this object, so it must not outlive a temporary GlyphPicture.
const QImage& GlyphPicture::bestFor(int pixels) const
{
    // The smallest bitmap at least as large as asked, else the largest.
    if (scale1.isNull())
        return scale2;
    if (scale2.isNull() || scale1.width() >= pixels)
        return scale1;
    return scale2;
}

QImage GlyphPicture::tinted(Colour colour, double scale) const
{
    // The glyph measures 16 points, so a scale of 1.25 asks for 20 device pixels. This number only
    // chooses the bitmap: the result keeps the bitmap's own size and the caller has to fit it to
    // the target.
    const int pixels = int(16 * scale);
    const QImage& shape = bestFor(pixels);
    if (shape.isNull())
        return {};
    QImage out(shape.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(colour.toQColor());
    QPainter p(&out);
    // DestinationIn keeps the colour already in `out` and multiplies it by the alpha of the shape
    // drawn over it. The black of the glyph has no effect, and an edge pixel of half alpha ends up
    // with half the colour. The fill must therefore come before the drawing.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, shape);
    return out;
}

GlyphPicture ListGlyphs::ChevronDown() { return {IconDraw(kChevronDown16), IconDraw(kChevronDown32)}; }
GlyphPicture ListGlyphs::ChevronUp() { return {IconDraw(kChevronUp16), IconDraw(kChevronUp32)}; }
// One bitmap serves both slots, so bestFor returns the same picture at every scale. QImage shares
// its pixels, so the second copy costs no extra memory for them.
GlyphPicture ListGlyphs::TickCollapsed()
{
    const QImage large = IconDraw(kTickCollapsed32);
    return {large, large};
}
GlyphPicture ListGlyphs::TickExpanded() { return {IconDraw(kTickExpanded16), IconDraw(kTickExpanded32)}; }
