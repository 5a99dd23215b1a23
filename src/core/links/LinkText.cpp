/*
 * Takes a link text out of a start-up command line, tells its kind, splits it into raw name and
 * value pairs and blanks passwords for the log. CommandLineFrom builds the quoted line that
 * FromCommandLine cuts; Fields relies on parameterText to isolate the part after the scheme.
 * Values stay percent-encoded for the caller to decode.
 */
#include "core/links/LinkText.h"

#include <QRegularExpression>

namespace core::links {

namespace LinkText {

QString CommandLineFrom(const QString& program, const QStringList& arguments)
{
    QString text = QLatin1Char('"') + program + QLatin1Char('"');
    for (const QString& argument : arguments)
        text += QStringLiteral(" \"") + argument + QLatin1Char('"');
    return text;
}

QString FromCommandLine(const QString& commandLine)
{
    const qsizetype pair = commandLine.indexOf(QStringLiteral("\" "));
    if (pair >= 0)
        return commandLine.mid(pair + 2);
    return commandLine.mid(1);
}

LinkKind KindOf(const QString& linkText)
{
    if (linkText.contains(QLatin1String("zvmarker"), Qt::CaseInsensitive))
        return LinkKind::Marker;
    if (linkText.contains(QLatin1String("zvserver"), Qt::CaseInsensitive))
        return LinkKind::Server;
    return LinkKind::None;
}

namespace {

// What follows the first `scheme` up to the next one, without the line end and the closing
// quote of a quoted link.
QString parameterText(const QString& linkText, const QString& scheme)
{
    const qsizetype start = linkText.indexOf(scheme, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + scheme.size();
    const qsizetype next = linkText.indexOf(scheme, from, Qt::CaseInsensitive);
    QString text = next < 0 ? linkText.mid(from) : linkText.mid(from, next - from);
    // Line ends go first because they stand behind the closing quote; the quote test below would
    // miss it otherwise.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text;
}

} // namespace

QList<std::pair<QString, QString>> Fields(const QString& linkText, const QString& scheme)
{
    QList<std::pair<QString, QString>> fields;
    const QString text = parameterText(linkText, scheme);
    // Splitting an empty text would still give one piece, and so a pair with an empty name.
    if (text.isEmpty())
        return fields;
    for (const QString& field : text.split(QLatin1Char('&'))) {
        // A split gives at least one part, so at(0) exists even for "&&"; "x=1=2" gives x and 1.
        const QStringList parts = field.split(QLatin1Char('='));
        fields.append({parts.at(0), parts.size() > 1 ? parts.at(1) : QString()});
    }
    return fields;
}

QString ForLog(const QString& linkText)
{
    // A `w` field starts the link's fields (after "://") or follows an "&"; its value runs to
    // the next "&".
    static const QRegularExpression password(QStringLiteral("((?:^|&|://)w=)[^&]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = linkText;
    return text.replace(password, QStringLiteral("\\1"));
}

} // namespace LinkText

} // namespace core::links
