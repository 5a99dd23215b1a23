#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace core::settings {

// A colour as the program stores it: one 32-bit value with alpha in bits 24 to 31, red, green
// and blue below. Alpha here is transparency (0 opaque, 255 clear), the opposite of Qt's; the
// conversion happens only in toQColor and fromQColor.
class Colour {
public:
    constexpr Colour() = default;
    constexpr explicit Colour(quint32 value) : mValue(value) {}
    constexpr Colour(int red, int green, int blue, int transparency = 0)
        : mValue((quint32(transparency & 0xff) << 24) | (quint32(red & 0xff) << 16)
                 | (quint32(green & 0xff) << 8) | quint32(blue & 0xff))
    {
    }

    /// A colour of channels that may lie outside 0 to 255 (a lightened or darkened colour):
    /// each is held to the nearest end of the range instead of wrapping.
    static constexpr Colour Clamped(int red, int green, int blue, int transparency = 0)
    {
        const auto held = [](int channel) { return channel < 0 ? 0 : (channel > 255 ? 255 : channel); };
        return Colour(held(red), held(green), held(blue), held(transparency));
    }

    constexpr int red() const { return int((mValue >> 16) & 0xff); }
    constexpr int green() const { return int((mValue >> 8) & 0xff); }
    constexpr int blue() const { return int(mValue & 0xff); }
    /// Transparency: 0 is opaque, 255 fully clear.
    constexpr int alpha() const { return int((mValue >> 24) & 0xff); }
    constexpr quint32 value() const { return mValue; }

    QColor toQColor() const { return QColor(red(), green(), blue(), 255 - alpha()); }
    static Colour fromQColor(const QColor& c)
    {
        return Colour(c.red(), c.green(), c.blue(), 255 - c.alpha());
    }

    /// "&c" and six hexadecimal digits, two more for a colour that is not opaque.
    QString toText() const;
    /// Reads "&c" (or "&h", "#") followed by RRGGBB or RRGGBBAA; false when `text` is neither.
    static bool fromText(const QString& text, Colour* result);

    friend constexpr bool operator==(Colour a, Colour b) { return a.mValue == b.mValue; }
    friend constexpr bool operator!=(Colour a, Colour b) { return a.mValue != b.mValue; }

private:
    quint32 mValue = 0;
};

} // namespace core::settings

Q_DECLARE_METATYPE(core::settings::Colour)
