/*
 * Turns the header and child records of a property list into XML text and back. Writing walks
 * headers, then children, and passes each name and each free text through a character check that
 * throws, so a partly built document is never returned. Reading goes the other way through one
 * stream reader that each step must leave on the end of its own element, and collects into a fresh
 * vector that replaces the list's headers only after the last token parsed without error. The two
 * halves share no code for the format: element names, attribute names and value texts have to be
 * changed on both sides together.
 */
#include "kit/propertylist/PropertyListXml.h"

#include "core/app/RuntimeException.h"
#include "core/settings/XmlBounds.h"
#include "core/settings/ValueText.h"
#include "kit/colors/VexlinColors.h"
#include "kit/propertylist/PropertyListExchange.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

using core::app::XmlException;
using Types = PropertyListChild::Types;

namespace {

// ---- what XML 1.0 can hold --------------------------------------------------------------

bool isNameStart(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// Digits, hyphen and dot may follow the first character but not be it: "Item2" passes and "2nd" is
// refused.
bool isNameChar(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Besides surrogates, this refuses the control characters below 0x20 other than tab, line feed and
// carriage return, and also U+FFFE and U+FFFF.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The code points of a text; a lone surrogate comes out as U+FFFF, which XML cannot hold.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        char32_t c = unit.unicode();
        // A valid pair advances the index a second time, so its two units give one visit: D83D
        // DE00 arrives once, as U+1F600.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text[++i]);
        else if (unit.isSurrogate())
            c = 0xFFFF;
        if (!visit(c))
            return;
    }
}

// The first character of the text that XML 1.0 cannot hold, if any.
std::optional<char32_t> badCharacter(const QString& text)
{
    std::optional<char32_t> bad;
    forEachCodePoint(text, [&](char32_t c) {
        if (isXmlChar(c))
            return true;
        bad = c;
        return false;
    });
    return bad;
}

// An element name without namespaces: XML's Name rule without the colon, which a namespace
// reader takes for an undeclared prefix.
bool isElementName(const QString& name)
{
    bool first = true;
    // For an empty name the visitor never runs, so this starting value is the answer.
    bool valid = !name.isEmpty();
    forEachCodePoint(name, [&](char32_t c) {
        valid = first ? isNameStart(c) : isNameChar(c);
        first = false;
        // Stopping at the first refused character keeps a later good one from overwriting the
        // verdict.
        return valid;
    });
    return valid;
}

// Pads to at least four digits, so 0xB reads U+000B, while 0x1F600 keeps its five. A lone
// surrogate is reported as U+FFFF.
QString codePoint(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// ---- writing ----------------------------------------------------------------------------

QString elementNameOf(const QString& text, const QString& what)
{
    // "Line Width" becomes "Line_Width". The check runs on the changed name, which is also the one
    // the message quotes.
    QString name = text;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (!isElementName(name))
        throw XmlException(QStringLiteral("%1 cannot be written as XML: \"%2\" is no element name").arg(what, name));
    return name;
}

// Returns its own argument by reference. Callers pass temporaries, which live until the end of the
// full expression, so use the result within that expression and don't bind it to a reference.
const QString& checkedText(const QString& text, const QString& what)
{
    if (const std::optional<char32_t> bad = badCharacter(text))
        throw XmlException(QStringLiteral("%1 cannot be written as XML: it holds %2").arg(what, codePoint(*bad)));
    return text;
}

// The element's text by type; none for the types whose value the form leaves out.
std::optional<QString> valueText(const PropertyListChild& child)
{
    switch (child.Type) {
    case Types::PlainText:
    case Types::Text:
    case Types::MultiLineText:
    case Types::File:
    case Types::Folder:
    case Types::PopupList:
    case Types::Picture:
    case Types::List: return child.Value;
    case Types::Color: return VexlinColors::toHex8(child.ValueColor());
    case Types::Boolean: return child.ValueBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Types::Integer: return QString::number(child.ValueInteger());
    // Whole seconds are written, so any milliseconds of the date-time are dropped.
    case Types::Date:
    case Types::Time:
    case Types::DateTime:
        // A date-time never set writes nothing, and reads back unset.
        if (child.ValueDateTime)
            return QString::number(child.ValueDateTime->toSecsSinceEpoch());
        return std::nullopt;
    default: return std::nullopt;
    }
}

QString visibleText(bool visible)
{
    return visible ? QStringLiteral("True") : QStringLiteral("False");
}

// A reader turns a carriage return in text into a line feed; written as a character reference
// it comes back as itself.
void writeText(QXmlStreamWriter& writer, const QString& text)
{
    // Each gap between two pieces stands for one carriage return: "a\r\nb" splits into "a" and
    // "\nb" and is written as a, the reference, then the line feed and b. A text of just "\r"
    // gives two empty pieces and one reference.
    const QStringList lines = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!lines[i].isEmpty())
            writer.writeCharacters(lines[i]);
    }
}

void writeChild(QXmlStreamWriter& writer, const PropertyListChild& child, const QString& headerWhat)
{
    const QString what = QStringLiteral("The child \"%1\" of %2").arg(child.Name, headerWhat);
    writer.writeStartElement(elementNameOf(child.Name, what));
    // The enumerator's number is the stored form and readChild casts it straight back, so
    // renumbering Types would change the meaning of saved documents.
    writer.writeAttribute(QStringLiteral("Type"), QString::number(qint64(child.Type)));
    writer.writeAttribute(QStringLiteral("Tag"), checkedText(PropertyListExchange::TextOf(child.Tag), what + " (its tag)"));
    writer.writeAttribute(QStringLiteral("Visible"), visibleText(child.Visible));
    if (child.Type == Types::PopupList || child.Type == Types::List)
        writer.writeAttribute(QStringLiteral("ListItems"),
                              checkedText(VexlinPropertyList::ListItems_ToString(child.ListItems), what + " (its list items)"));
    // The value comes last because the stream writer takes attributes only directly after the
    // start element, before any content.
    if (const std::optional<QString> value = valueText(child))
        writeText(writer, checkedText(*value, what + " (its value)"));
    writer.writeEndElement();
}

void writeHeader(QXmlStreamWriter& writer, const PropertyListHeader& header)
{
    const QString what = QStringLiteral("the header \"%1\"").arg(header.Text);
    writer.writeStartElement(elementNameOf(header.Text, QStringLiteral("The header \"%1\"").arg(header.Text)));
    writer.writeAttribute(QStringLiteral("Visible"), visibleText(header.Visible));
    for (const PropertyListChildPtr& child : header.Children)
        writeChild(writer, *child, what);
    writer.writeEndElement();
}

// ---- reading ----------------------------------------------------------------------------

QString recordName(QStringView elementName)
{
    // Undoes the blank replacement of elementNameOf; an underscore that was in the record's own
    // name comes back as a blank too.
    return elementName.toString().replace(QLatin1Char('_'), QLatin1Char(' '));
}

// "text|tag" pairs joined with ","; a piece without "|" has the empty tag, and what follows a
// second "|" is dropped. An absent or empty attribute gives no pair.
std::vector<PropertyListChild::ListItem> listItemsOf(const QString& text)
{
    std::vector<PropertyListChild::ListItem> items;
    // Splitting an empty text would yield one empty piece, and so one blank item.
    if (text.isEmpty())
        return items;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QStringList sides = piece.split(QLatin1Char('|'));
        // A missing side gives an empty string here, so "Red|1,Blue" becomes Red with tag 1 and
        // Blue with no tag.
        items.emplace_back(sides.value(0), sides.value(1));
    }
    return items;
}

// Seconds since 1970 UTC, in local time; a text that is no number leaves no date-time.
std::optional<QDateTime> dateTimeOf(const QString& seconds)
{
    if (!core::settings::StartsWithNumber(seconds))
        return std::nullopt;
    const double milliseconds = std::round(core::settings::Val(seconds) * 1000.0);
    // The bound lies below the largest qint64, about 9.22e18; converting a double beyond that
    // range is undefined.
    if (std::abs(milliseconds) > 9.0e18)
        return std::nullopt;
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::LocalTime);
    return instant.isValid() ? std::optional<QDateTime>(instant) : std::nullopt;
}

// The leading text of the current element (whitespace kept); nested elements are skipped.
QString leadingText(QXmlStreamReader& reader)
{
    QString text;
    bool leading = true;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            // Appends, since the reader may deliver one run of text in several pieces.
            if (leading)
                text += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            leading = false;
            // Consumes the nested element up to its end, so the next end element seen by this loop
            // is the child's own.
            reader.skipCurrentElement();
            break;
        case QXmlStreamReader::EndElement: return text;
        // A comment or processing instruction also ends the leading text: "ab", a comment, then
        // "cd" gives "ab".
        default: leading = false; break;
        }
    }
    // Reached when the document breaks off or is malformed; Read then finds the reader's error and
    // discards the partial result.
    return text;
}

PropertyListChildPtr readChild(QXmlStreamReader& reader)
{
    // Name and attributes are copied first because leadingText moves the reader on, after which it
    // no longer describes this element.
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString name = recordName(reader.name());
    const auto type = Types(PropertyListExchange::WholeNumber(attributes.value(QStringLiteral("Type")).toString()));
    const bool visible = VexlinPropertyList::CBool(attributes.value(QStringLiteral("Visible")).toString());
    auto child = std::make_shared<PropertyListChild>(name, leadingText(reader), type, visible,
                                                     listItemsOf(attributes.value(QStringLiteral("ListItems")).toString()));
    // Value keeps the seconds as text, while ValueDateTime is what valueText writes from for these
    // types.
    if (type == Types::Date || type == Types::Time || type == Types::DateTime)
        child->ValueDateTime = dateTimeOf(child->Value);
    child->Tag = attributes.value(QStringLiteral("Tag")).toString();
    return child;
}

PropertyListHeaderPtr readHeader(QXmlStreamReader& reader)
{
    auto header = std::make_shared<PropertyListHeader>(
        recordName(reader.name()), VexlinPropertyList::CBool(reader.attributes().value(QStringLiteral("Visible")).toString()));
    // The loop ends at the header's own end element. This works because readChild returns with the
    // reader on the child's end element.
    while (reader.readNextStartElement())
        header->Children.push_back(readChild(reader));
    return header;
}

} // namespace

namespace PropertyListXml {

QString Write(const std::vector<PropertyListHeaderPtr>& headers)
{
    QString text;
    QXmlStreamWriter writer(&text);
    // The added indentation lies between elements, where readNextStartElement passes over it.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("root"));
    for (const PropertyListHeaderPtr& header : headers)
        writeHeader(writer, *header);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

void Read(VexlinPropertyList& list, const QString& xml)
{
    // The whole text is read before the list changes: malformed text leaves it as it was. The
    // form declares no document type, whose entities could make a short text a huge value.
    if (!core::settings::XmlBounds::Refusal(xml).isEmpty())
        return;
    QXmlStreamReader reader(xml);
    std::vector<PropertyListHeaderPtr> headers;
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement())
            headers.push_back(readHeader(reader));
    }
    // Runs through whatever follows the document element, so an error after it, such as stray
    // text, is found too. An error also makes atEnd true, which ends the loop.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return;
    // Headers is set before Reload, which builds the rows from it. A well-formed document without
    // header elements therefore empties the list.
    list.Headers = std::move(headers);
    list.Reload();
}

} // namespace PropertyListXml

QString VexlinPropertyList::ToXML() const
{
    return PropertyListXml::Write(Headers);
}

// A refused or malformed text returns just like a success, so a caller that needs to know must
// compare Headers itself.
void VexlinPropertyList::FromXML(const QString& xml)
{
    PropertyListXml::Read(*this, xml);
}
