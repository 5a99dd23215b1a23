/*
 * Turns Qt key codes into single characters and tests such characters against a set. FromKey asks
 * NamedKey first, so a key in the table gets its own character whatever text comes with it.
 */
#include "core/ui/KeyText.h"

#include <Qt>

namespace core::ui::KeyText {

char16_t NamedKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return LeftArrow;
    case Qt::Key_Right: return RightArrow;
    case Qt::Key_Up: return UpArrow;
    case Qt::Key_Down: return DownArrow;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Return: return Return;
    case Qt::Key_Enter: return Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Tab; // Shift+Tab: the Shift key tells the direction
    case Qt::Key_Backspace: return Backspace;
    case Qt::Key_Delete: return Delete;
    default: return 0;
    }
}

QString FromKey(int qtKey, const QString& text)
{
    if (const char16_t named = NamedKey(qtKey))
        return QString(QChar(named));
    return text.isEmpty() ? QString() : text.left(1);
}

bool IsOneOf(const QString& key, const char* characters)
{
    // The size test is needed because contains looks for a substring: it would accept an empty
    // key, or "ab" in "abc".
    return key.size() == 1 && QLatin1String(characters).contains(key, Qt::CaseInsensitive);
}

} // namespace core::ui::KeyText
