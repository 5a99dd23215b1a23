#pragma once

#include <QString>
#include <QTextFormat>

class QTextDocument;

// One line of the chat page: the time it was added, the sender's name and its colour, and the
// text. Every part goes onto the page as plain text, so markup in a name or a text shows as
// typed and is never interpreted.
struct ChatLine {
    QString timestamp;     // the local time of day in the user's locale format
    QString username;      // "Me" for the user's own lines
    QString usernameColor; // "#090" for the user's own lines, "#900" for others
    QString message;

    /// The most characters of a text the page shows: laying out one endless line would hold
    /// the window for minutes. The rest is cut and an ellipsis ("…") shown instead. A name is
    /// cut as the member list keeps it (MemberRecord::MostNameCharacters).
    static constexpr qsizetype MostShownCharacters = 4000;
    /// `text` as the page shows it: at most MostShownCharacters, never half a character.
    static QString Shown(const QString& text);
    /// The property of the block format that marks a chat line's paragraph on the page.
    static constexpr int LineProperty = QTextFormat::UserProperty + 1;

    /// The line for a text from `sender` now; own lines are shown under "Me".
    static ChatLine Make(const QString& sender, const QString& text, bool own);

    /// Appends the line at the end of the page: one paragraph with a 4-pixel margin holding the
    /// bold time in brackets, the bold name and a colon in its colour, then the text. The page
    /// keeps every line; ChatPage keeps the newest.
    void AppendTo(QTextDocument& page) const;
};
