#pragma once

#include "core/model/MapMarker.h"
#include "core/settings/XmlText.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

// What the marker pack writers wrote while they held a whole pack as a document: the file
// loaded into a QDomDocument, changed there and written out whole, indented, the root's and
// the markers' attributes in their fixed order. The writers that read and write a pack piece
// by piece must write the same bytes, since the files that exist rely on that form.
namespace DomPackWriter {

inline QStringList attributeOrder(const QDomElement& element)
{
    static const QStringList known{"Name", "Revision", "X", "Y", "Icon", "Facet", "Identifier"};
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

inline void writeElement(QXmlStreamWriter& writer, const QDomElement& element)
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

inline QByteArray Format(const QDomDocument& document)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument("1.0");
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            writeElement(writer, node.toElement());
        else if (node.isComment())
            writer.writeComment(node.nodeValue());
    }
    writer.writeEndDocument();
    text.replace(" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\"", "");
    return text;
}

inline QDomDocument load(const QByteArray& pack)
{
    QDomDocument document;
    if (!document.setContent(pack))
        ADD_FAILURE() << "the fixture is no XML document";
    return document;
}

/// `pack` with an element for `marker` added at the end of its root.
inline QByteArray WithMarkerAdded(const QByteArray& pack, const core::model::MapMarker& marker)
{
    using core::settings::XmlText::dropForbidden;
    QDomDocument document = load(pack);
    QDomElement element = document.createElement("Marker");
    element.setAttribute("Name", dropForbidden(marker.Description));
    element.setAttribute("X", QString::number(marker.X));
    element.setAttribute("Y", QString::number(marker.Y));
    element.setAttribute("Icon", dropForbidden(marker.strIcon()));
    element.setAttribute("Facet", QString::number(marker.Facet.value()));
    element.setAttribute("Identifier", dropForbidden(marker.Identifier));
    document.documentElement().appendChild(element);
    return Format(document);
}

/// `pack` without the root's child element at `index` (0 for the first).
inline QByteArray WithChildRemoved(const QByteArray& pack, int index)
{
    QDomDocument document = load(pack);
    QDomElement root = document.documentElement();
    QDomElement child = root.firstChildElement();
    for (int i = 0; i < index && !child.isNull(); ++i)
        child = child.nextSiblingElement();
    root.removeChild(child);
    return Format(document);
}

} // namespace DomPackWriter
