#pragma once

#include <QString>

namespace core::model {

// Texts from outside (the group server's names and chats, the update service's notes) can be of
// any length; what the program keeps and shows of them is cut to a bound the same way wherever it
// is cut, so that two cuts of one text are equal.
namespace TextCut {

/// `text` when it has at most `most` UTF-16 units; otherwise its start and an ellipsis ("…"),
/// `most` units in all, never ending in half a character.
QString Shortened(const QString& text, qsizetype most);

} // namespace TextCut

} // namespace core::model
