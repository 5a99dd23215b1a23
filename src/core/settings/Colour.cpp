/*
 * Converts a colour to and from text that puts transparency last, although the stored value holds
 * it in the top byte.
 */
#include "core/settings/Colour.h"

namespace core::settings {

QString Colour::toText() const
{
    QString text = QStringLiteral("&c%1%2%3")
                       .arg(red(), 2, 16, QLatin1Char('0'))
                       .arg(green(), 2, 16, QLatin1Char('0'))
                       .arg(blue(), 2, 16, QLatin1Char('0'));
    // Six digits read back as alpha 0, so leaving out an opaque alpha loses nothing.
    if (alpha() != 0)
        text += QStringLiteral("%1").arg(alpha(), 2, 16, QLatin1Char('0'));
    return text;
}

// `result` must not be null; it is assigned only after the last check, so a false return leaves it
// unchanged.
bool Colour::fromText(const QString& text, Colour* result)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("&c"), Qt::CaseInsensitive)
        || digits.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    else if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    else
        return false;
    if (digits.size() != 6 && digits.size() != 8)
        return false;
    bool ok = false;
    const quint32 rgb = digits.left(6).toUInt(&ok, 16);
    if (!ok)
        return false;
    // Six digits keep this 0; "&c00ff0080" gives rgb 0x00ff00 and alpha 0x80, stored as
    // 0x8000ff00.
    quint32 alpha = 0;
    if (digits.size() == 8) {
        alpha = digits.mid(6).toUInt(&ok, 16);
        if (!ok)
            return false;
    }
    *result = Colour((alpha << 24) | rgb);
    return true;
}

} // namespace core::settings
