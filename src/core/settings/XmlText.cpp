/*
 * Fits UTF-16 text to XML 1.0 in two ways: escape turns forbidden control characters, U+FFFE and
 * U+FFFF into pairs that unescape turns back, while dropForbidden discards what is forbidden. The
 * loops of escape, canHold and dropForbidden take a valid surrogate pair as one unit, because
 * isAllowed refuses each half by itself. Text written through escape has to pass through unescape
 * exactly once when it is read.
 */
#include "core/settings/XmlText.h"

namespace core::settings {

namespace XmlText {
namespace {

// The escape lives in the private-use area: U+E000 introduces it, U+E100 + n stands for the
// forbidden character n (n < 0x20), U+E1FE and U+E1FF for U+FFFE and U+FFFF. A real U+E000
// is doubled.
constexpr char16_t kEscape = 0xE000;
constexpr char16_t kBase = 0xE100;

} // namespace

bool isAllowed(char32_t c)
{
    if (c == 0x9 || c == 0xA || c == 0xD)
        return true;
    if (c < 0x20)
        return false;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (u == kEscape) {
            // Doubling keeps a marker already in the text from joining the next character into an
            // escape: U+E000 U+E101 is written as U+E000 U+E000 U+E101 and reads back unchanged.
            out += QChar(kEscape);
            out += QChar(kEscape);
        } else if (u < 0x20 && !isAllowed(u)) {
            // Character 30 (0x1E) becomes U+E000 U+E11E; tab, line feed and carriage return are
            // allowed and stay as they are.
            out += QChar(kEscape);
            out += QChar(char16_t(kBase + u));
        } else if (u == 0xFFFE || u == 0xFFFF) {
            out += QChar(kEscape);
            // The low byte gives U+E1FE or U+E1FF, clear of the range U+E100 to U+E11F that the
            // control characters use.
            out += QChar(char16_t(kBase + (u & 0xFF)));
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter); // a lone half of a pair is no text
        } else {
            out += c;
        }
    }
    return out;
}

// Each known pair is consumed as two characters. A marker at the end of the text or before any
// other character is kept literally, so text that was never escaped changes only where it happens
// to hold a known pair.
QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u != kEscape || i + 1 >= text.size()) {
            out += text.at(i);
            continue;
        }
        const char16_t next = text.at(i + 1).unicode();
        if (next == kEscape) {
            out += QChar(kEscape);
            ++i;
        } else if (next >= kBase && next < kBase + 0x20) {
            out += QChar(char16_t(next - kBase));
            ++i;
        } else if (next == kBase + 0xFE || next == kBase + 0xFF) {
            out += QChar(char16_t(0xFF00 | (next & 0xFF)));
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

bool canHold(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (!isAllowed(c.unicode()))
            return false;
    }
    return true;
}

// A lone surrogate half is dropped too, whereas escape puts U+FFFD in its place.
QString dropForbidden(const QString& text)
{
    if (canHold(text))
        return text; // shared, not copied
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (isAllowed(c.unicode())) {
            out += c;
        }
    }
    return out;
}

} // namespace XmlText

} // namespace core::settings
