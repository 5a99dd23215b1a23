#pragma once

#include <QString>

namespace core::ui {

/// `text` when it holds at most `most` UTF-16 units; otherwise its start followed by an ellipsis
/// ("…"), `most` units in all, the cut never splitting a character in two. For texts from
/// outside whose laying out in one piece would hold a window for minutes. `most` is at least 2.
QString ShortenedText(const QString& text, qsizetype most);

} // namespace core::ui
