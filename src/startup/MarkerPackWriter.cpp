#include "startup/MarkerPackWriter.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/settings/SafeFile.h"
#include "core/settings/ValueText.h"
#include "core/settings/XmlText.h"
#include "gamefiles/FacetSourceNames.h"
#include "startup/MarkerPackFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QXmlStreamWriter>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace modGlobal {
namespace {

// Logs a failure, hands it on as the writers always have, and tells the caller.
bool fail(const QString& message, QString* error)
{
    core::log::LogMessage(message);
    core::log::RaiseError(message);
    if (error)
        *error = message;
    return false;
}

// The pack file of that name in "Markers", its letters' case as the folder has it (the loader
// reads "User.xml" as the user's pack too); the name as given when no file matches.
QString packPath(const QString& fileName)
{
    return UOFiles::ChildPath(MarkerPackFile::MarkersFolder(), fileName);
}

QString loadFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Could not load Marker XML File: ") + path + QStringLiteral("\n\nError Number: 1 (")
           + reason + QStringLiteral(")");
}

QDomDocument newUserPack()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Pack"));
    root.setAttribute(QStringLiteral("Name"), QStringLiteral("user"));
    root.setAttribute(QStringLiteral("Revision"), QStringLiteral("1.0"));
    document.appendChild(root);
    return document;
}

// Texts XML cannot hold would make the pack unreadable; they are dropped on the way in.
QDomElement markerElement(QDomDocument& document, const MapMarker& marker)
{
    QDomElement element = document.createElement(QStringLiteral("Marker"));
    element.setAttribute(QStringLiteral("Name"), XmlText::dropForbidden(marker.Description));
    element.setAttribute(QStringLiteral("X"), QString::number(marker.X));
    element.setAttribute(QStringLiteral("Y"), QString::number(marker.Y));
    element.setAttribute(QStringLiteral("Icon"), XmlText::dropForbidden(marker.strIcon()));
    element.setAttribute(QStringLiteral("Facet"), QString::number(marker.Facet.value()));
    element.setAttribute(QStringLiteral("Identifier"), XmlText::dropForbidden(marker.Identifier));
    return element;
}

bool writePack(const QString& path, const QDomDocument& document, QString* reason)
{
    return SafeFile::write(path, Format(document), reason);
}

bool sameNumber(const QDomElement& element, const char* name, qint64 value)
{
    return core::settings::Val(element.attribute(QLatin1String(name))) == double(value);
}

bool sameText(const QDomElement& element, const char* name, const QString& value)
{
    return element.attribute(QLatin1String(name)).compare(value, Qt::CaseInsensitive) == 0;
}

bool matches(const QDomElement& element, const MapMarker& marker)
{
    return sameNumber(element, "X", marker.X) && sameNumber(element, "Y", marker.Y)
           && sameNumber(element, "Facet", marker.Facet.value()) && sameText(element, "Icon", marker.strIcon())
           && sameText(element, "Name", marker.Description);
}

// The last child element of the root that matches the marker; null when none does.
QDomElement lastMatch(const QDomElement& root, const MapMarker& marker)
{
    for (QDomNode node = root.lastChild(); !node.isNull(); node = node.previousSibling()) {
        const QDomElement element = node.toElement();
        if (!element.isNull() && matches(element, marker))
            return element;
    }
    return {};
}

// The pack's attributes in the order the program writes them; any others follow by name.
QStringList attributeOrder(const QDomElement& element)
{
    static const QStringList known{QStringLiteral("Name"), QStringLiteral("Revision"), QStringLiteral("X"),
                                   QStringLiteral("Y"),    QStringLiteral("Icon"),     QStringLiteral("Facet"),
                                   QStringLiteral("Identifier")};
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList present;
    for (int i = 0; i < attributes.count(); ++i)
        present << attributes.item(i).nodeName();
    QStringList ordered;
    for (const QString& name : known) {
        if (present.removeOne(name))
            ordered << name;
    }
    present.sort();
    return ordered + present;
}

void writeElement(QXmlStreamWriter& writer, const QDomElement& element)
{
    writer.writeStartElement(element.tagName());
    for (const QString& name : attributeOrder(element))
        writer.writeAttribute(name, element.attribute(name));
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            writeElement(writer, node.toElement());
        else if (node.isCDATASection())
            writer.writeCDATA(node.nodeValue());
        else if (node.isText())
            writer.writeCharacters(node.nodeValue());
        else if (node.isComment())
            writer.writeComment(node.nodeValue());
    }
    writer.writeEndElement();
}

} // namespace

bool AddMarkerToFileNew(const QString& category, const std::shared_ptr<MapMarker>& marker, QString* error)
{
    if (!marker)
        return fail(QStringLiteral("No marker to add."), error);
    return AddMarkersToFileNew(category, {marker}, error);
}

bool AddMarkersToFileNew(const QString&, const QList<std::shared_ptr<MapMarker>>& markers, QString* error)
{
    const QString path = packPath(MarkerPackFile::UserPackName());
    if (path.isEmpty())
        return fail(QStringLiteral("Could Not Add Marker to XML File: no resource folder"), error);
    if (markers.contains(nullptr))
        return fail(QStringLiteral("No marker to add."), error);
    const QString failed = QStringLiteral("Could Not Add Marker to XML File: ") + path;
    if (!QFileInfo(MarkerPackFile::MarkersFolder()).isDir())
        return fail(failed + QStringLiteral(" (the Markers folder does not exist)"), error);

    QDomDocument document;
    if (QFileInfo::exists(path)) {
        QString reason;
        if (!MarkerPackFile::Load(path, document, &reason))
            return fail(loadFailure(path, reason), error);
    } else {
        document = newUserPack();
    }
    QDomElement root = document.documentElement();
    if (root.isNull())
        return fail(loadFailure(path, QStringLiteral("no root element")), error);
    for (const auto& marker : markers)
        root.appendChild(markerElement(document, *marker));

    QString reason;
    if (!writePack(path, document, &reason))
        return fail(failed + QStringLiteral(" (") + reason + QStringLiteral(")"), error);
    // The markers belong to the user's pack now, so a removal in this run finds them there.
    QList<std::shared_ptr<MapMarker>>& list = App::instance()->Markers;
    for (const auto& marker : markers) {
        marker->UserFile = true;
        list.append(marker);
    }
    return true;
}

bool RemoveMarkerFromFileNew(const QString& category, const std::shared_ptr<MapMarker>& marker, QString* error)
{
    if (!marker)
        return fail(QStringLiteral("No marker to remove."), error);
    if (!marker->UserFile && !MarkerPackFile::IsPlainCategory(category))
        return fail(QStringLiteral("Could Not Remove Marker from XML File: the category \"") + category
                        + QStringLiteral("\" names no file in the Markers folder"),
                    error);
    const QString path =
        packPath(marker->UserFile ? MarkerPackFile::UserPackName() : category + QStringLiteral(".xml"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("Could Not Remove Marker from XML File: ") + path + QStringLiteral(" (no such file)"),
                    error);

    QDomDocument document;
    QString reason;
    if (!MarkerPackFile::Load(path, document, &reason))
        return fail(loadFailure(path, reason), error);
    QDomElement root = document.documentElement();
    if (root.isNull())
        return fail(loadFailure(path, QStringLiteral("no root element")), error);
    const QDomElement match = lastMatch(root, *marker);
    if (!match.isNull())
        root.removeChild(match);

    if (!writePack(path, document, &reason))
        return fail(QStringLiteral("Could Not Remove Marker from XML File: ") + path + QStringLiteral(" (") + reason
                        + QStringLiteral(")"),
                    error);
    // Only once the file no longer holds it, so that map and file stay in step.
    App::instance()->Markers.removeOne(marker);
    return true;
}

QByteArray Format(const QDomDocument& document)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"));
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            writeElement(writer, node.toElement());
        else if (node.isComment())
            writer.writeComment(node.nodeValue());
    }
    writer.writeEndDocument();
    // The reserved prefix is never declared in a pack.
    text.replace(" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"", "");
    return text;
}

} // namespace modGlobal
