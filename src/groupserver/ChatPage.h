#pragma once

#include <QtGlobal>

class QTextBlock;
class QTextDocument;
struct ChatLine;

// The chat lines a page keeps: the newest, up to MostLines lines and MostCharacters characters
// in all. A member who chats without end would otherwise grow the page, and the time its
// layout takes, for the whole run. Once a line breaks a bound the oldest lines go, down to
// LinesKept and CharactersKept, so that a long chat removes lines once in a while rather than
// at every line. The page's own blocks (what its file holds) are never counted or removed.
class ChatPage {
public:
    static constexpr int MostLines = 1000;
    static constexpr qsizetype MostCharacters = 1024 * 1024;
    static constexpr int LinesKept = MostLines * 9 / 10;
    static constexpr qsizetype CharactersKept = MostCharacters * 9 / 10;

    /// Appends `line` at the end of `page`; when the page breaks a bound, removes the oldest
    /// lines beyond LinesKept and CharactersKept.
    static void Append(QTextDocument& page, const ChatLine& line);
    /// Whether `block` is a chat line that Append added.
    static bool IsLine(const QTextBlock& block);

private:
    /// The newest chat line of `page` that does not fit within `lines` and `characters` with
    /// the lines after it; the newest line always fits. Invalid when all fit.
    static QTextBlock newestBeyond(const QTextDocument& page, int lines, qsizetype characters);
    static void dropOldest(QTextDocument& page);
};
