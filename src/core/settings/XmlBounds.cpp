#include "core/settings/XmlBounds.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace core::settings {

namespace XmlBounds {
namespace {

// Without namespaces the reader stops only where the text is not well-formed, which every
// reader of the program stops at too; past that point there is nothing left to check.
QString refusalOf(QXmlStreamReader& reader, qint64* line)
{
    reader.setNamespaceProcessing(false);
    int depth = 0;
    QString refusal;
    while (refusal.isEmpty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            refusal = QStringLiteral("a document type declaration is not accepted");
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > MaxDepth)
                refusal = QStringLiteral("elements are nested deeper than %1 levels").arg(MaxDepth);
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    if (line && !refusal.isEmpty())
        *line = reader.lineNumber();
    return refusal;
}

} // namespace

QString Refusal(const QByteArray& document, qint64* line)
{
    QXmlStreamReader reader(document);
    return refusalOf(reader, line);
}

QString Refusal(const QString& document, qint64* line)
{
    QXmlStreamReader reader(document);
    return refusalOf(reader, line);
}

bool SetContent(QDomDocument& document, const QByteArray& text, QString* message, int* line)
{
    qint64 refusedAt = 0;
    const QString refusal = Refusal(text, &refusedAt);
    if (refusal.isEmpty())
        return document.setContent(text, message, line);
    document.clear();
    if (message)
        *message = refusal;
    if (line)
        *line = int(refusedAt);
    return false;
}

} // namespace XmlBounds

} // namespace core::settings
