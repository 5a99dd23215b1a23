/*
 * Adds chat lines to a document and trims the oldest ones in batches, telling them from other
 * blocks by the mark ChatLine sets.
 */
#include "groupserver/ChatPage.h"

#include "groupserver/ChatLine.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void ChatPage::Append(QTextDocument& page, const ChatLine& line)
{
    line.AppendTo(page);
    dropOldest(page);
}

bool ChatPage::IsLine(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(ChatLine::LineProperty);
}

QTextBlock ChatPage::newestBeyond(const QTextDocument& page, int lines, qsizetype characters)
{
    int counted = 0;
    qsizetype counting = 0;
    for (QTextBlock block = page.lastBlock(); block.isValid(); block = block.previous()) {
        if (!IsLine(block))
            continue;
        // The test on counted lets the newest line through whatever its length. A block's length
        // includes its paragraph end.
        if (counted > 0 && (counted + 1 > lines || counting + block.length() > characters))
            return block;
        ++counted;
        counting += block.length();
    }
    return {};
}

void ChatPage::dropOldest(QTextDocument& page)
{
    if (!newestBeyond(page, MostLines, MostCharacters).isValid())
        return;
    const QTextBlock newestDropped = newestBeyond(page, LinesKept, CharactersKept);
    QTextBlock oldest = page.begin();
    while (!IsLine(oldest))
        oldest = oldest.next();
    // The lines from the oldest to the newest dropped go with the block ends after them, so the
    // line after them starts where the oldest did.
    QTextCursor cursor(&page);
    cursor.setPosition(oldest.position());
    // A next block exists, because newestBeyond never returns the newest line.
    cursor.setPosition(newestDropped.next().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
