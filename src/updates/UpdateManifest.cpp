/*
 * Read() parses the body, walks the root's children and turns each one whose AppName matches into
 * an EntryReading, in document order. One set of values is carried through the walk: readValues()
 * overwrites what the entry names and a copy is appended to the result. A body that does not parse
 * gives a Reading with readable false and no entries.
 */
#include "updates/UpdateManifest.h"

#include "core/settings/XmlBounds.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace UpdateManifest {
namespace {

bool named(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

/// The text of an element's first child; empty when it has none.
QString firstChildText(const QDomElement& element)
{
    // Only the first node counts: text after a comment or a nested element is not read, and a
    // missing node gives an empty string.
    return element.firstChild().nodeValue();
}

/// Overwrites the values `entry` names; the others stay as they were.
void readValues(const QDomElement& entry, EntryReading& values)
{
    // A child that is present but empty still overwrites, with 0 or an empty text; of two with the
    // same name the later wins.
    for (QDomElement child = entry.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (named(name, "CurrentMajorVersion"))
            values.major = LenientNumber(firstChildText(child));
        else if (named(name, "CurrentMinorVersion"))
            values.minor = LenientNumber(firstChildText(child));
        else if (named(name, "CurrentBugVersion"))
            values.bug = LenientNumber(firstChildText(child));
        else if (named(name, "CurrentBuildVersion"))
            values.build = LenientNumber(firstChildText(child));
        else if (named(name, "WinDownload64"))
            values.downloadAddress = firstChildText(child);
        else if (named(name, "Changes"))
            values.changes = firstChildText(child);
    }
}

} // namespace

QString EntryReading::VersionText() const
{
    return QStringLiteral("%1.%2.%3 (BUILD %4)").arg(major).arg(minor).arg(bug).arg(build);
}

qint64 LenientNumber(const QString& text)
{
    // Eighteen digits always fit a qint64, so the conversion cannot overflow; a longer number is
    // cut to its first 18 digits.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?\\d{1,18}"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

Reading Read(const QByteArray& body, const QString& applicationName, qint64 runningBuild)
{
    Reading reading;
    QDomDocument document;
    if (!core::settings::XmlBounds::SetContent(document, body))
        return reading;
    reading.readable = true;
    EntryReading values;
    const QDomElement root = document.documentElement();
    for (QDomElement entry = root.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        if (entry.attribute(QStringLiteral("AppName")).compare(applicationName, Qt::CaseInsensitive) != 0)
            continue;
        readValues(entry, values);
        // Strictly above: with build 170 running, 170 is not newer and 171 is.
        values.newer = runningBuild < values.build;
        reading.entries << values;
    }
    return reading;
}

} // namespace UpdateManifest
