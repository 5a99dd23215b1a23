/*
 * Turns a chat message into one formatted paragraph at the end of the chat document. Make fills in
 * the time and colour and keeps the text whole; cutting and the replacement of line breaks happen
 * only in AppendTo, when the parts are inserted.
 */
#include "groupserver/ChatLine.h"

#include "core/model/MemberRecord.h"
#include "core/model/TextCut.h"

#include <QColor>
#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

namespace {

QTextCharFormat spanFormat(const QString& colour, bool bold)
{
    QTextCharFormat format;
    format.setForeground(QColor(colour));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// A line break inside a text stays inside its line rather than starting a new paragraph.
QString oneParagraph(QString text)
{
    // The pair goes first; otherwise "\r\n" would turn into two separators and show an empty line.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

QString ChatLine::Shown(const QString& text)
{
    return core::model::TextCut::Shortened(text, MostShownCharacters);
}

ChatLine ChatLine::Make(const QString& sender, const QString& text, bool own)
{
    return {QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat), sender,
            own ? QStringLiteral("#090") : QStringLiteral("#900"), text};
}

void ChatLine::AppendTo(QTextDocument& page) const
{
    QTextCursor cursor(&page);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block;
    block.setTopMargin(4);
    block.setBottomMargin(4);
    block.setLeftMargin(4);
    block.setRightMargin(4);
    // ChatPage recognises chat lines by this mark alone; without it the paragraph would never be
    // counted or removed.
    block.setProperty(LineProperty, true);
    // This opens a new paragraph even on an empty page, so the block that was there before stays
    // in front of the first chat line.
    cursor.insertBlock(block, QTextCharFormat());
    // The right margins of the time and the name are a blank in the plain format.
    const QTextCharFormat gap = spanFormat(QStringLiteral("#000"), false);
    cursor.insertText(QLatin1Char('[') + oneParagraph(Shown(timestamp)) + QLatin1Char(']'),
                      spanFormat(QStringLiteral("#000"), true));
    cursor.insertText(QStringLiteral(" "), gap);
    cursor.insertText(oneParagraph(core::model::MemberRecord::KeptName(username)) + QLatin1Char(':'),
                      spanFormat(usernameColor, true));
    cursor.insertText(QStringLiteral(" "), gap);
    // Cut before the line breaks are replaced, so the replacement runs over the shortened text
    // only.
    cursor.insertText(oneParagraph(Shown(message)), spanFormat(QStringLiteral("#000"), false));
}
