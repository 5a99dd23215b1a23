#include "core/model/TextCut.h"

namespace core::model::TextCut {

QString Shortened(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    qsizetype keep = most - 1;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep; // the cut would split a character in two
    return text.left(keep) + QChar(0x2026);
}

} // namespace core::model::TextCut
