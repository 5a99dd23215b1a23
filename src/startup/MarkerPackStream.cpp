/*
 * Turns the bytes of a pack into a flat run of tokens with depths, and builds on that a whole-pack
 * reading that hands the root and its children to callbacks. Next pulls from the XML reader until
 * it meets something worth giving and records the depth belonging to it; Depth, Name, Attributes
 * and Text then describe that token until the next call. A failure is kept in the object, so a
 * loop over Next has to end on Failed as well as on End. ReadElements tries the line form first
 * and falls back to the tokens when the bytes are not in it.
 */
#include "startup/MarkerPackStream.h"

#include "core/settings/ValueText.h"
#include "startup/MarkerPackLines.h"

#include <QFile>

MarkerPackStream::MarkerPackStream(const QByteArray& bytes) : mReader(bytes)
{
    // Names and attributes as written, prefixes included: the packs use no namespaces, and a
    // pack that declares some is copied as it stands.
    mReader.setNamespaceProcessing(false);
}

bool MarkerPackStream::ReadFile(const QString& path, QByteArray& bytes, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = file.errorString();
        return false;
    }
    bytes = file.readAll();
    // A read that breaks off still returns the bytes it got, so only the error state tells a cut
    // file from a short one.
    if (file.error() != QFileDevice::NoError) {
        if (problem)
            *problem = file.errorString();
        return false;
    }
    return true;
}

MarkerPackStream::Token MarkerPackStream::fail(const QString& why)
{
    mFailed = true;
    mProblem = QStringLiteral("line %1: %2").arg(mReader.lineNumber()).arg(why);
    return Token::Failed;
}

MarkerPackStream::Token MarkerPackStream::Next()
{
    if (mFailed)
        return Token::Failed;
    // A continue inside the switch goes back to this loop and fetches another token, so the caller
    // is not shown what was skipped.
    for (;;) {
        switch (mReader.readNext()) {
        case QXmlStreamReader::StartElement:
            mTokenDepth = ++mDepth;
            if (mDepth > kMaxDepth)
                return fail(QStringLiteral("the elements are nested deeper than %1").arg(kMaxDepth));
            return Token::StartElement;
        case QXmlStreamReader::EndElement:
            // The token gets the depth of the element being closed before the count drops to its
            // parent: closing a child of the root gives 2 and leaves mDepth at 1.
            mTokenDepth = mDepth--;
            return Token::EndElement;
        case QXmlStreamReader::Characters:
            mTokenDepth = mDepth;
            // Tested before the blank check, so that a CDATA section holding only white space is
            // still kept.
            if (mReader.isCDATA())
                return Token::CData;
            if (mReader.text().trimmed().isEmpty())
                continue; // indentation, not content
            return Token::Text;
        case QXmlStreamReader::Comment:
            mTokenDepth = mDepth;
            return Token::Comment;
        case QXmlStreamReader::EndDocument:
            return Token::End;
        case QXmlStreamReader::Invalid:
            return fail(mReader.errorString());
        case QXmlStreamReader::DTD:
            // As every document the program reads: no format of ours declares one, and its
            // entities could grow a short file into gigabytes.
            return fail(QStringLiteral("a document type declaration is not accepted"));
        default:
            continue; // the declaration, processing instructions
        }
    }
}

bool MarkerPackStream::ReadElements(const QString& path, const std::function<void(const QXmlStreamAttributes&)>& root,
                                    const std::function<void(const QXmlStreamAttributes&, const QString&)>& child,
                                    QString* problem)
{
    QByteArray bytes;
    return ReadFile(path, bytes, problem) && ReadElements(bytes, root, child, problem);
}

bool MarkerPackStream::ReadElements(const QByteArray& bytes,
                                    const std::function<void(const QXmlStreamAttributes&)>& root,
                                    const std::function<void(const QXmlStreamAttributes&, const QString&)>& child,
                                    QString* problem)
{
    MarkerPackLines lines;
    if (lines.Parse(bytes)) {
        root(lines.RootAttributes());
        for (qsizetype i = 0; i < lines.Count(); ++i)
            child(lines.Attributes(i), QString());
        return true;
    }
    MarkerPackStream stream(bytes);
    QXmlStreamAttributes attributes;
    QString text;
    bool ok = true;
    while (ok) {
        switch (stream.Next()) {
        case Token::StartElement:
            if (stream.Depth() == 1) {
                root(stream.Attributes());
            } else if (stream.Depth() == 2) {
                // Copied because the child is handed on only at its end tag, when its text is
                // complete and the reader no longer stands on its start tag.
                attributes = stream.Attributes();
                text.clear();
            }
            break;
        case Token::Text:
        case Token::CData:
            // Text directly in the root has depth 1 and belongs to no child. Deeper text is joined
            // in file order: a child holding "a", a nested element with "b", then "c" gives "abc".
            if (stream.Depth() >= 2)
                text += stream.Text();
            break;
        case Token::EndElement:
            if (stream.Depth() == 2)
                child(attributes, text);
            break;
        case Token::Comment:
            break;
        case Token::End:
            return true;
        case Token::Failed:
            ok = false;
            break;
        }
    }
    if (problem)
        *problem = stream.Problem();
    return false;
}

QString MarkerPackStream::CategoryOf(const QXmlStreamAttributes& element, const QString& packName, bool userPack)
{
    if (userPack) {
        const QStringView identifier = element.value(QLatin1String("Identifier"));
        // A missing Identifier reads as empty too, so both cases fall through to the pack's name.
        if (!identifier.isEmpty())
            return identifier.toString();
    }
    return packName;
}

qint64 MarkerPackStream::NumberOf(const QXmlStreamAttributes& element, QLatin1String name)
{
    return core::settings::ValInteger(element.value(name).toString());
}

QString MarkerPackStream::LoadFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not load Marker XML File: ") + path + QStringLiteral("\n\nError Number: 1 (") + reason
           + QStringLiteral(")");
}
