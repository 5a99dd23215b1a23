/*
 * Converts a list's headers and children to a JSON array and rebuilds them from one. Writing runs
 * from Write through headerObject and childObject to valueOf, which picks the form of "value" by
 * the child's type. Reading mirrors this: parse, then readHeader and readChild, with
 * completeByType turning the raw "value" into the typed field. Missing members fall back to
 * defaults, while a wrong structure ends in fail, which throws. A header joins the list before its
 * items are read, so a failure leaves the part read so far in place.
 */
#include "kit/propertylist/PropertyListJson.h"

#include "core/app/RuntimeException.h"
#include "core/settings/ValueText.h"
#include "kit/colors/VexlinColors.h"
#include "kit/propertylist/PropertyListExchange.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <limits>

using core::app::InvalidArgumentException;
using PropertyListExchange::TextOf;
using Types = PropertyListChild::Types;

namespace {

const QString kDateTimeForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Decides whether childObject writes "values". completeByType names the same two types in its own
// switch, so another list type has to be added in both places.
bool isListType(Types type)
{
    return type == Types::PopupList || type == Types::List;
}

// ---- writing ----------------------------------------------------------------------------

// A held value as JSON: nothing is null, numbers stay numbers (whole ones exactly), anything
// else that has a text is that text.
QJsonValue jsonOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return QJsonValue::Null;
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // QJsonValue holds signed 64-bit integers but no unsigned ones. Up to 9223372036854775807
        // the number stays exact; from 9223372036854775808 on it is written as a double, which may
        // round its last digits.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            return value.toLongLong();
        return value.toDouble();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString();
    default:
        if (value.canConvert<QString>())
            return value.toString();
        return QJsonValue::Null;
    }
}

// A node that got no element is written as the empty object.
QJsonValue nodeOf(const QJsonArray& elements)
{
    if (elements.isEmpty())
        return QJsonObject();
    return elements;
}

// Encodes the picture in memory as PNG and then as Base64, whose characters are all ASCII, so
// fromLatin1 loses nothing. A null picture, or one that cannot be encoded, gives an empty text,
// which completeByType skips when reading.
QString pictureText(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return QString::fromLatin1(png.toBase64());
}

QJsonValue valueOf(const PropertyListChild& child)
{
    switch (child.Type) {
    case Types::Color: return VexlinColors::toHex8(child.ValueColor());
    case Types::Boolean: return child.ValueBoolean();
    case Types::Integer: return child.ValueInteger();
    case Types::Picture: return pictureText(child.ValuePicture());
    // The three date types share one form holding both date and time, so a Date child is written
    // with its clock reading too. dateTimeOf depends on the resulting length of 19 characters.
    case Types::Date:
    case Types::Time:
    case Types::DateTime:
        // A date-time never set (host code that has not edited it) keeps its text.
        if (child.ValueDateTime)
            return child.ValueDateTime->toLocalTime().toString(kDateTimeForm);
        return child.Value;
    default: return child.Value;
    }
}

// The keys go in in the order QJsonObject keeps them (sorted), so each one is appended.
QJsonObject childObject(const PropertyListChild& child)
{
    QJsonObject object;
    object.insert(QLatin1String("editorFormat"), child.EditorFormat);
    object.insert(QLatin1String("editorMask"), child.EditorMask);
    object.insert(QLatin1String("readonly"), child.ReadOnly);
    object.insert(QLatin1String("selListTag"), child.SelListTag);
    object.insert(QLatin1String("tag"), jsonOf(child.Tag));
    object.insert(QLatin1String("text"), child.Name);
    // The enumerator's number is what gets stored, so renumbering Types would change the meaning
    // of documents already written.
    object.insert(QLatin1String("type"), qint64(child.Type));
    object.insert(QLatin1String("value"), valueOf(child));
    // This block stands between "value" and "visible" because "values" sorts there.
    if (isListType(child.Type)) {
        QJsonArray entries;
        for (const PropertyListChild::ListItem& item : child.ListItems) {
            QJsonObject entry;
            // An item is a pair of text (first) and tag (second). A numeric tag is written as a
            // number, but readListItems brings both sides back as text, so the tag's type does not
            // survive a round trip.
            entry.insert(QLatin1String("tag"), jsonOf(item.second));
            entry.insert(QLatin1String("text"), jsonOf(item.first));
            entries.append(entry);
        }
        object.insert(QLatin1String("values"), nodeOf(entries));
    }
    object.insert(QLatin1String("visible"), child.Visible);
    return object;
}

QJsonObject headerObject(const PropertyListHeader& header)
{
    QJsonArray items;
    for (const PropertyListChildPtr& child : header.Children)
        items.append(childObject(*child));
    QJsonObject object;
    object.insert(QLatin1String("items"), nodeOf(items));
    object.insert(QLatin1String("text"), header.Text);
    object.insert(QLatin1String("visible"), header.Visible);
    return object;
}

// ---- reading ----------------------------------------------------------------------------

[[noreturn]] void fail(const QString& what)
{
    // Throwing without ever returning is what lets parse and elementsOf end in a call to fail with
    // no return value after it.
    throw InvalidArgumentException(QStringLiteral("Invalid JSON supplied to VexlinPropertyList.FromJSON: %1").arg(what));
}

// The document's top value. An empty or blank text counts as an empty object; a lone plain
// value (which QJsonDocument refuses) is read as what it is.
QJsonValue parse(const QString& json)
{
    if (json.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError)
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    QJsonParseError wrappedError;
    // In brackets, a lone 5 becomes [5] and its only element is the answer. The size check refuses
    // a text such as 1,2, which the brackets alone would make valid.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    // Reports the error of the first attempt, because offsets in the bracketed text are one byte
    // too high.
    fail(QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
}

// Objects and arrays become compact JSON text instead of being refused; plain values go through
// TextOf, so true gives "True" and null gives the empty text.
QString textOf(const QJsonValue& value)
{
    if (value.isObject() || value.isArray()) {
        const QJsonDocument document = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
        return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    }
    return TextOf(value.toVariant());
}

// `missing` applies only when the key is absent. A key present with null gives the empty text, so
// a header with "text": null gets an empty caption, not "Unknown".
QString textAt(const QJsonObject& object, QLatin1String key, const QString& missing = QString())
{
    const auto found = object.constFind(key);
    return found == object.constEnd() ? missing : textOf(*found);
}

// A number is true unless it is 0, so 0.5 counts as true. Texts, null and nested values are turned
// into text and left to CBool.
bool booleanAt(const QJsonObject& object, QLatin1String key, bool missing)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return missing;
    if (found->isBool())
        return found->toBool();
    if (found->isDouble())
        return found->toDouble() != 0;
    return VexlinPropertyList::CBool(textOf(*found));
}

qint64 wholeNumberAt(const QJsonObject& object, QLatin1String key)
{
    const auto found = object.constFind(key);
    if (found == object.constEnd())
        return 0;
    if (found->isDouble()) {
        // An integer held as such is taken without passing through a double: 9007199254740993
        // stays exact, where a double would round it to 9007199254740992.
        const QVariant number = found->toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return core::settings::TruncateToInteger(found->toDouble());
    }
    return PropertyListExchange::WholeNumber(textOf(*found));
}

// The elements of a node: an array's, none for an empty object (and for a missing member
// when `missingIsEmpty`); anything else is refused.
QJsonArray elementsOf(const QJsonObject& object, QLatin1String key, bool nullIsEmpty, const QString& what)
{
    const auto found = object.constFind(key);
    // A missing key gives no elements whatever the flag says. `nullIsEmpty` only adds an explicit
    // null, which readListItems accepts for "values" and readHeader refuses for "items".
    if (found == object.constEnd() || (nullIsEmpty && found->isNull()))
        return {};
    if (found->isArray())
        return found->toArray();
    // nodeOf writes {} for a node without elements, so that form has to be readable; an object
    // with members is refused.
    if (found->isObject() && found->toObject().isEmpty())
        return {};
    fail(QStringLiteral("\"%1\" of %2 is neither an array nor an empty object").arg(key, what));
}

QString childWhat(const PropertyListChild& child)
{
    return QStringLiteral("the child \"%1\"").arg(child.Name);
}

void readListItems(PropertyListChild& child, const QJsonObject& object)
{
    child.SelListTag = textAt(object, QLatin1String("selListTag"));
    for (const QJsonValue& element : elementsOf(object, QLatin1String("values"), true, childWhat(child))) {
        if (element.isArray())
            fail(QStringLiteral("an entry of \"values\" of %1 is an array").arg(childWhat(child)));
        // A plain entry serves as its own tag: 3 becomes an item with text "3" and tag "3", and
        // null one with both sides empty.
        if (!element.isObject()) {
            const QString text = textOf(element);
            child.ListItems.emplace_back(text, text);
            continue;
        }
        const QJsonObject entry = element.toObject();
        // Unlike a plain entry, an object without "tag" gets an empty tag, not a copy of its text.
        child.ListItems.emplace_back(textAt(entry, QLatin1String("text")), textAt(entry, QLatin1String("tag")));
    }
}

// Data that is no picture gives a null image and no exception, so unlike a bad date it does not
// make this step fail.
QImage pictureOf(const QString& base64)
{
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()));
}

// The writer's form, with "T" in place of the blank, or a date alone (midnight). The reading is
// local time; one that falls in a gap of this zone moves to the gap's end.
std::optional<QDateTime> dateTimeOf(const QString& text)
{
    // The trimmed length decides the form: 10 characters are a date, 19 are a date, a separator at
    // index 10 and a time. A time without seconds or with a zone suffix therefore gives none, and
    // so does an impossible date such as one in month 13, which parses to an invalid QDate.
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    if (trimmed.size() == 10)
        return PropertyListExchange::LocalDateTime(date, QTime(0, 0));
    if (trimmed.size() != 19 || (trimmed[10] != QLatin1Char(' ') && trimmed[10] != QLatin1Char('T')))
        return std::nullopt;
    return PropertyListExchange::LocalDateTime(date, QTime::fromString(trimmed.mid(11), QStringLiteral("HH:mm:ss")));
}

// Completes a new child from its "value" by its type.
void completeByType(PropertyListChild& child, const QJsonObject& object)
{
    switch (child.Type) {
    case Types::Color: child.setValueColor(VexlinColors::FromHex(child.Value)); break;
    case Types::Boolean:
        // A JSON true arrives here as "True", because readChild passed it through textOf. Other
        // texts count as false, including "yes" and "2".
        child.setValueBoolean(child.Value == QLatin1String("1")
                              || child.Value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        break;
    // Goes back to the JSON member instead of using Value, so a number is not taken through its
    // text.
    case Types::Integer: child.setValueInteger(wholeNumberAt(object, QLatin1String("value"))); break;
    case Types::PopupList:
    case Types::List: readListItems(child, object); break;
    case Types::Picture:
        if (!child.Value.isEmpty())
            child.setValuePicture(pictureOf(child.Value));
        break;
    case Types::Date:
    case Types::Time:
    case Types::DateTime:
        // A missing or empty "value" fails as well, since length 0 fits neither date form; a date
        // child cannot be imported unset.
        child.ValueDateTime = dateTimeOf(child.Value);
        if (!child.ValueDateTime)
            fail(QStringLiteral("the date \"%1\" of %2 is no date-time").arg(child.Value, childWhat(child)));
        break;
    default: break;
    }
}

// The child is completed before readHeader appends it, so a failure in here leaves no half-read
// child in the header. A missing "type" gives the type numbered 0.
PropertyListChildPtr readChild(const QJsonObject& object)
{
    auto child = std::make_shared<PropertyListChild>(textAt(object, QLatin1String("text"), QStringLiteral("Unknown")),
                                                     textAt(object, QLatin1String("value")),
                                                     Types(wholeNumberAt(object, QLatin1String("type"))),
                                                     booleanAt(object, QLatin1String("visible"), true));
    completeByType(*child, object);
    child->ReadOnly = booleanAt(object, QLatin1String("readonly"), false);
    const auto tag = object.constFind(QLatin1String("tag"));
    // A missing tag becomes the empty text, while a present one keeps its JSON type, so a number
    // stays a number.
    child->Tag = tag == object.constEnd() ? QVariant(QString()) : tag->toVariant();
    // toVariant turns null into a variant holding a nullptr. It is replaced by an invalid variant,
    // the plain form of "nothing"; jsonOf writes either one as null.
    if (child->Tag.typeId() == QMetaType::Nullptr)
        child->Tag = QVariant();
    child->EditorFormat = textAt(object, QLatin1String("editorFormat"));
    child->EditorMask = textAt(object, QLatin1String("editorMask"));
    return child;
}

void readHeader(VexlinPropertyList& list, const QJsonValue& element, qsizetype index)
{
    // Header and child positions in the messages count from 0.
    if (!element.isObject())
        fail(QStringLiteral("header %1 is not an object").arg(index));
    const QJsonObject object = element.toObject();
    const PropertyListHeaderPtr header
        = PropertyListHeader::Make(textAt(object, QLatin1String("text"), QStringLiteral("Unknown")), list,
                                   booleanAt(object, QLatin1String("visible"), true));
    const QString what = QStringLiteral("the header \"%1\"").arg(header->Text);
    const QJsonArray items = elementsOf(object, QLatin1String("items"), false, what);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].isObject())
            fail(QStringLiteral("child %1 of %2 is not an object").arg(i).arg(what));
        header->Children.push_back(readChild(items[i].toObject()));
    }
}

} // namespace

namespace PropertyListJson {

QString Write(const std::vector<PropertyListHeaderPtr>& headers, bool prettyPrint)
{
    QJsonArray elements;
    for (const PropertyListHeaderPtr& header : headers)
        elements.append(headerObject(*header));
    const QJsonValue top = nodeOf(elements);
    // QJsonDocument is built from an array or an object, not from a QJsonValue, hence the
    // unpacking. A list without headers comes out as {}, which Read does not accept as a list: it
    // empties the list and raises.
    const QJsonDocument document = top.isArray() ? QJsonDocument(top.toArray()) : QJsonDocument(top.toObject());
    return QString::fromUtf8(document.toJson(prettyPrint ? QJsonDocument::Indented : QJsonDocument::Compact));
}

void Read(VexlinPropertyList& list, const QString& json)
{
    // Parsing has to come before Reset: a syntax error then throws while the old content is still
    // there.
    const QJsonValue document = parse(json);
    list.Reset();
    // A blank text ends here too, because parse made it an empty object.
    if (!document.isArray())
        throw InvalidArgumentException(QStringLiteral("Invalid JSON supplied to VexlinPropertyList.FromJSON: IsArray = False"), 0);
    const QJsonArray headers = document.toArray();
    for (qsizetype i = 0; i < headers.size(); ++i)
        readHeader(list, headers[i], i);
    // Make and the appended children leave the rows alone, so this one call brings the whole
    // import on screen.
    list.Reload();
}

} // namespace PropertyListJson

QString VexlinPropertyList::ToJSON(bool prettyPrint) const
{
    return PropertyListJson::Write(Headers, prettyPrint);
}

void VexlinPropertyList::FromJSON(const QString& json)
{
    PropertyListJson::Read(*this, json);
}
