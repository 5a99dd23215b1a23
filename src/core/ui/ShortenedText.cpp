#include "core/ui/ShortenedText.h"

namespace core::ui {

QString ShortenedText(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    qsizetype keep = most - 1;
    if (text.at(keep - 1).isHighSurrogate())
        --keep; // the cut would split a character in two
    return text.left(keep) + QChar(0x2026);
}

} // namespace core::ui
