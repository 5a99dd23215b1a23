/*
 * Checks how a property list is written as JSON and read back. A table of cases exports a filled
 * list or takes a given text, imports it into a list that already holds a header, and compares the
 * raised error, the document and the resulting records. Further tests send a record of every type
 * through both directions, compare the indented with the compact form, and read local times under
 * a fixed time zone. Every import starts from ToJSON output or a literal text, so export and
 * import are checked both together and apart.
 */
#include "PropertyListExchangeFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ctime>

using namespace exchange;

namespace {

// Raised for each well-formed document whose top is not an array, and for a blank text.
const QString kIsArrayError
    = QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: IsArray = False");

QJsonValue parsed(const QString& text)
{
    // A text that fails to parse gives an empty object here, the same as "{}", so checks that
    // depend on this difference must look at the text itself.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The first child object of the first header of an exported document.
QJsonObject firstChild(const QJsonValue& document)
{
    // Indexing a missing or mistyped level gives an undefined value, which turns into an empty
    // object: a wrong document fails the comparison and doesn't crash the test.
    return document[0][QStringLiteral("items")][0].toObject();
}

PropertyListChildPtr firstChild(const VexlinPropertyList& list)
{
    // at() throws on a list without headers or children, so a failed import ends the test instead
    // of reading past the end.
    return list.Headers.at(0)->Children.at(0);
}

QString oneChild(const char* childJson)
{
    // childJson is pasted between the brackets as it is, so it may also hold several objects
    // separated by commas, all becoming children of the header "H".
    return QStringLiteral(R"([{"text":"H","items":[%1]}])").arg(QString::fromUtf8(childJson));
}

// One case: records to export (none: an empty list), a text to import in place of the export,
// the error the import raises, and what the exported document and the list read back hold. The
// list read into held a header "Old" before.
struct JsonCase {
    // Goes to SCOPED_TRACE, so a failure names its case.
    const char* what;
    std::function<void(VexlinPropertyList&)> fill;
    // Null means "use the export"; a text that is given but blank is imported as it stands.
    QString import;
    // Empty when the import must succeed.
    QString error;
    // May be null when only the error matters. It gets the list as the import left it, also after
    // an error.
    std::function<void(const QString& exported, const QJsonValue& document, VexlinPropertyList& back)> check;
};

TEST(PropertyListJsonTest, EdgeCases)
{
    const JsonCase cases[] = {
        {"an empty list is {}, which imports as no array", nullptr, {}, kIsArrayError,
         [](const QString& exported, const QJsonValue&, VexlinPropertyList& back) {
             // Without headers the exporter writes an object, not "[]", so an empty list can't be
             // read back: importing it raises the error, yet the old header is gone.
             EXPECT_EQ(exported, "{}");
             EXPECT_TRUE(back.Headers.empty());
             EXPECT_EQ(back.ListCount(), 0);
         }},
        {"an empty array empties the list", nullptr, QStringLiteral("[]"), {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) { EXPECT_TRUE(back.Headers.empty()); }},
        {"an empty or blank text empties the list and raises", nullptr, QStringLiteral(" \n\t "), kIsArrayError,
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // A blank text is not treated as a syntax error: the list is emptied before the
             // missing array is raised.
             EXPECT_TRUE(back.Headers.empty());
             EXPECT_EQ(back.ListCount(), 0);
         }},
        {"a plain value at the top is no array", nullptr, QStringLiteral("5"), kIsArrayError,
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) { EXPECT_TRUE(back.Headers.empty()); }},
        {"text that is no JSON leaves the list as it was", nullptr, QStringLiteral("[{\"text\": nope}]"),
         QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: illegal value at offset 12"),
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // A syntax error is raised before the list is touched, so the header "Old" and both
             // rows survive. This is the difference from the blank text and the plain value above.
             ASSERT_EQ(back.Headers.size(), 1u);
             EXPECT_EQ(back.Headers[0]->Text, "Old");
             EXPECT_EQ(back.ListCount(), 2);
         }},
        {"a header without children writes items as {}",
         [](VexlinPropertyList& list) { PropertyListHeader::Make("Lonely", list, true); }, {}, {},
         [](const QString& exported, const QJsonValue& document, VexlinPropertyList& back) {
             // Like the whole list, an empty set of children is written as an object; the importer
             // takes that form as no children.
             EXPECT_TRUE(document[0]["items"].isObject()) << exported.toStdString();
             ASSERT_EQ(back.Headers.size(), 1u);
             EXPECT_TRUE(back.Headers[0]->Children.empty());
         }},
        {"hidden records come back hidden and get no row",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("Shown", list, true), "hidden child", "h", Types::Text, false);
             add(PropertyListHeader::Make("Hidden", list, false), "c", "c", Types::Text);
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             EXPECT_EQ(document[1]["visible"], false);
             EXPECT_EQ(firstChild(document)["visible"], false);
             ASSERT_EQ(back.Headers.size(), 2u);
             EXPECT_FALSE(back.Headers[1]->Visible);
             EXPECT_FALSE(firstChild(back)->Visible);
             // Of four records only the header "Shown" has a row: its child is hidden, and a
             // hidden header takes its visible child with it.
             EXPECT_EQ(back.ListCount(), 1);
         }},
        {"a Boolean of lower-case true writes JSON true",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("H", list, true), "b", "true", Types::Boolean); },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             EXPECT_EQ(firstChild(document)["value"], true);
             // The spelling is not preserved: "true" goes out as a JSON boolean and comes back as
             // "True".
             EXPECT_EQ(firstChild(back)->Value, "True");
         }},
        {"a Boolean read from 1, True, yes and a number", nullptr,
         QStringLiteral(R"([{"items":[{"type":6,"value":"1"},{"type":6,"value":"tRUE"},{"type":6,"value":"yes"},
                            {"type":6,"value":1},{"type":6,"value":false},{"type":6}]}])"),
         {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             QStringList values;
             for (const PropertyListChildPtr& child : back.Headers.at(0)->Children)
                 values << child->Value;
             // Text counts as true for "1" or "true" in any case, so "yes" is False. The number 1
             // is True, and a missing value is False.
             EXPECT_EQ(values, QStringList({"True", "True", "False", "True", "False", "False"}));
         }},
        {"colours are written with eight digits",
         [](VexlinPropertyList& list) {
             const PropertyListHeaderPtr h = PropertyListHeader::Make("H", list, true);
             add(h, "red", "#F00", Types::Color);
             add(h, "none", "", Types::Color);
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             // The short form #F00 is widened to FF0000 and gets a fourth byte of 00; an empty
             // colour becomes eight zeros. The importer keeps the long form, so the original
             // spelling is lost.
             EXPECT_EQ(document[0]["items"][0]["value"], "#FF000000");
             EXPECT_EQ(document[0]["items"][1]["value"], "#00000000");
             EXPECT_EQ(back.Headers[0]->Children[0]->Value, "#FF000000");
         }},
        {"an Integer that is no number writes 0; 64-bit numbers stay exact",
         [](VexlinPropertyList& list) {
             const PropertyListHeaderPtr h = PropertyListHeader::Make("H", list, true);
             add(h, "abc", "abc", Types::Integer);
             // The magnitude is 2^53 + 1, the first whole number a double can't hold: a detour
             // through double would turn the final 3 into a 2.
             add(h, "big", "-9007199254740993", Types::Integer);
         },
         {}, {},
         [](const QString& exported, const QJsonValue&, VexlinPropertyList& back) {
             // The raw text is searched, so a conversion while parsing can't hide a digit lost
             // while writing.
             EXPECT_TRUE(exported.contains(R"("value":0)")) << exported.toStdString();
             EXPECT_TRUE(exported.contains(R"("value":-9007199254740993)")) << exported.toStdString();
             EXPECT_EQ(back.Headers[0]->Children[1]->Value, "-9007199254740993");
         }},
        {"a picture without one writes empty, its file path is lost",
         [](VexlinPropertyList& list) {
             // The value names a file that exists, but no picture was set on the child. The export
             // carries the picture only, and so neither the path nor the file's content appears.
             add(PropertyListHeader::Make("H", list, true), "p", CORVANDEL_SOURCE_DIR "/README.md", Types::Picture);
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             EXPECT_EQ(firstChild(document)["value"], "");
             EXPECT_TRUE(firstChild(back)->ValuePicture().isNull());
             EXPECT_EQ(firstChild(back)->Value, "");
         }},
        {"a picture comes back as itself with its Base64 text as value",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("H", list, true), "p", "/some/file.png", Types::Picture)
                 ->setValuePicture(testPicture());
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             const QString base64 = firstChild(document)["value"].toString();
             // The text must be one unbroken line, without the line breaks some Base64 writers
             // insert.
             EXPECT_FALSE(base64.contains('\n'));
             // The path "/some/file.png" is replaced: after an import the value is the encoded
             // picture.
             EXPECT_EQ(firstChild(back)->Value, base64);
             // QImage's comparison also looks at the pixel format, which decoding may change, so
             // the picture is converted before comparing.
             EXPECT_EQ(firstChild(back)->ValuePicture().convertToFormat(QImage::Format_ARGB32), testPicture());
         }},
        {"bytes that are no picture leave none", nullptr, oneChild(R"({"type":9,"value":"bm90IGEgcGljdHVyZQ=="})"), {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // Undecodable data is no error: the picture stays null while the value keeps the text
             // as it was read.
             EXPECT_TRUE(firstChild(back)->ValuePicture().isNull());
             EXPECT_EQ(firstChild(back)->Value, "bm90IGEgcGljdHVyZQ==");
         }},
        {"numeric list tags are written as numbers and read back as text",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("H", list, true), "p", "Red", Types::PopupList)->ListItems
                 = {{QStringLiteral("Red"), 1}, {QStringLiteral("Blue"), qint64(2)}};
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             // Both int and qint64 tags must leave as JSON numbers, not as quoted text.
             EXPECT_EQ(firstChild(document)["values"][0]["tag"], 1);
             EXPECT_TRUE(firstChild(document)["values"][1]["tag"].isDouble());
             const auto& items = firstChild(back)->ListItems;
             ASSERT_EQ(items.size(), 2u);
             // The round trip changes the type: the qint64 2 comes back as the string "2", so code
             // comparing list tags after an import must expect text.
             EXPECT_EQ(items[1].second.typeId(), QMetaType::QString);
             EXPECT_EQ(items[1].second.toString(), "2");
         }},
        {"a list without entries writes values as {}",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("H", list, true), "p", "", Types::List); }, {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             // Empty collections share one form: values are written as {} just like items, and are
             // read back as no entries.
             EXPECT_TRUE(firstChild(document)["values"].isObject());
             EXPECT_TRUE(firstChild(back)->ListItems.empty());
         }},
        {"a plain string in values is both text and tag; values only for lists", nullptr,
         oneChild(R"({"type":8,"values":["Plain",{"text":"T"}],"selListTag":"s"},
                     {"type":1,"values":["Ignored"],"selListTag":"s"},{"type":10,"values":null})"),
         {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             const auto& children = back.Headers.at(0)->Children;
             ASSERT_EQ(children.size(), 3u);
             ASSERT_EQ(children[0]->ListItems.size(), 2u);
             // A bare string fills both halves of the pair, while an object without a tag gets an
             // empty one and not a copy of its text.
             EXPECT_EQ(children[0]->ListItems[0], PropertyListChild::ListItem("Plain", "Plain"));
             EXPECT_EQ(children[0]->ListItems[1], PropertyListChild::ListItem("T", ""));
             EXPECT_EQ(children[0]->SelListTag, "s");
             // Type 1 is no list type, so its values and its selListTag are both ignored. In the
             // third child, null for values is accepted as no entries.
             EXPECT_TRUE(children[1]->ListItems.empty());
             EXPECT_EQ(children[1]->SelListTag, "");
             EXPECT_TRUE(children[2]->ListItems.empty());
         }},
        {"a Text child's selected tag is written but not read",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("H", list, true), "t", "v", Types::Text)->SelListTag = "kept?";
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             EXPECT_EQ(firstChild(document)["selListTag"], "kept?");
             // The loss is on the reading side only: the importer takes selListTag for the list
             // types alone.
             EXPECT_EQ(firstChild(back)->SelListTag, "");
         }},
        {"members of another JSON type are converted", nullptr,
         QStringLiteral(R"([{"text":5,"visible":"false","items":[{"text":true,"type":"7","value":"12.9","visible":0,
                            "readonly":"yes","editorMask":null},{"type":13.9,"value":"2024-01-02T03:04:05"}]}])"),
         {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // The number 5 becomes the text "5", and the text "false" counts as false, not as
             // true for being non-empty.
             EXPECT_EQ(back.Headers.at(0)->Text, "5");
             EXPECT_FALSE(back.Headers[0]->Visible);
             const PropertyListChildPtr child = firstChild(back);
             EXPECT_EQ(child->Name, "True");
             EXPECT_EQ(child->Type, Types::Integer);
             // The fraction is cut, not rounded: 12.9 gives 12. The type is cut likewise, 13.9 to
             // 13, which makes the second child a Date.
             EXPECT_EQ(child->Value, "12");
             EXPECT_FALSE(child->Visible);
             // Flags read text differently from a Boolean child's value: "yes" is true for
             // readonly, but False as a value in the case further up.
             EXPECT_TRUE(child->ReadOnly);
             EXPECT_EQ(child->EditorMask, "");
             EXPECT_EQ(back.Headers[0]->Children.at(1)->Type, Types::Date);
             // The ISO form with a T between date and time is accepted next to the form with a
             // blank.
             EXPECT_EQ(back.Headers[0]->Children[1]->ValueDateTime, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
         }},
        {"missing members take their defaults", nullptr, QStringLiteral(R"([{"items":[{}]}])"), {},
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // An empty object is a valid child. Both name members fall back to "Unknown" and
             // Visible to true, so a sparse document still shows its rows.
             EXPECT_EQ(back.Headers.at(0)->Text, "Unknown");
             EXPECT_TRUE(back.Headers[0]->Visible);
             const PropertyListChildPtr child = firstChild(back);
             EXPECT_EQ(child->Name, "Unknown");
             EXPECT_EQ(child->Type, Types::PlainText);
             EXPECT_TRUE(child->Visible);
             EXPECT_FALSE(child->ReadOnly);
             EXPECT_EQ(child->Tag.typeId(), QMetaType::QString) << "the empty text, not an empty value";
             EXPECT_EQ(child->Value, "");
         }},
        {"tags are written and read as held",
         [](VexlinPropertyList& list) {
             const PropertyListHeaderPtr h = PropertyListHeader::Make("H", list, true);
             add(h, "text", "", Types::Text)->Tag = QStringLiteral("5");
             // Again 2^53 + 1, which shows that tags too avoid a detour through double.
             add(h, "number", "", Types::Text)->Tag = qint64(9007199254740993);
             add(h, "real", "", Types::Text)->Tag = 2.5;
             add(h, "boolean", "", Types::Text)->Tag = true;
             add(h, "none", "", Types::Text)->Tag = QVariant();
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             // The text "5" has to stay quoted, or it would come back as a number. The unset tag
             // becomes null.
             EXPECT_EQ(document[0]["items"][0]["tag"], "5");
             EXPECT_TRUE(document[0]["items"][4]["tag"].isNull());
             const auto& children = back.Headers.at(0)->Children;
             EXPECT_EQ(children[0]->Tag, QVariant(QStringLiteral("5")));
             EXPECT_EQ(children[1]->Tag.toLongLong(), 9007199254740993);
             EXPECT_EQ(children[2]->Tag.toDouble(), 2.5);
             EXPECT_EQ(children[3]->Tag.typeId(), QMetaType::Bool);
             // An explicit null gives an invalid QVariant, unlike a missing tag, which gives the
             // empty text.
             EXPECT_FALSE(children[4]->Tag.isValid());
         }},
        {"type 42 keeps its number and text",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("H", list, true), "n", "forty-two", Types(42)); },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             // A type number outside the known ones is no error: it goes through both directions
             // unchanged, with its value treated as plain text.
             EXPECT_EQ(firstChild(document)["type"], 42);
             EXPECT_EQ(qint64(firstChild(back)->Type), 42);
             EXPECT_EQ(firstChild(back)->Value, "forty-two");
         }},
        {"a Date without a value stops the import, keeping what was read, unshown", nullptr,
         QStringLiteral(R"([{"text":"First","items":[{"text":"a"}]},
                            {"text":"Second","items":[{"text":"b"},{"text":"d","type":13},{"text":"never"}]},
                            {"text":"Third"}])"),
         QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: "
                        "the date \"\" of the child \"d\" is no date-time"),
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             // Headers join the list as they are read, so "Second" is there although its items
             // failed, while "Third" was never reached.
             ASSERT_EQ(back.Headers.size(), 2u);
             EXPECT_EQ(back.Headers[1]->Text, "Second");
             // A child joins its header only after its value was read, so "d" itself is missing as
             // well.
             ASSERT_EQ(back.Headers[1]->Children.size(), 1u);
             EXPECT_EQ(back.Headers[1]->Children[0]->Name, "b");
             EXPECT_EQ(back.ListCount(), 0) << "the rows still show the emptied list";
         }},
        {"a date-time never set writes its text", 
         [](VexlinPropertyList& list) {
             // Only the text is given and ValueDateTime stays unset, so the exporter has to fall
             // back on the text. 29 February exists in 2024, a leap year.
             add(PropertyListHeader::Make("H", list, true), "d", "2024-02-29 23:59:58", Types::DateTime);
         },
         {}, {},
         [](const QString&, const QJsonValue& document, VexlinPropertyList& back) {
             EXPECT_EQ(firstChild(document)["value"], "2024-02-29 23:59:58");
             // The importer parses that text as local time, so the child read back has the
             // ValueDateTime that the source lacked.
             EXPECT_EQ(firstChild(back)->ValueDateTime,
                       QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::LocalTime));
         }},
        {"malformed nodes stop the import", nullptr,
         QStringLiteral(R"([{"text":"A","items":[{"text":"a"},7]}])"),
         QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: "
                        "child 1 of the header \"A\" is not an object"),
         [](const QString&, const QJsonValue&, VexlinPropertyList& back) {
             ASSERT_EQ(back.Headers.size(), 1u);
             // Children are counted from 0, so the 7 is child 1 and child 0, "a", was already
             // added.
             EXPECT_EQ(back.Headers[0]->Children.size(), 1u);
         }},
        {"items that are null are refused", nullptr, QStringLiteral(R"([{"text":"A","items":null}])"),
         QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: "
                        "\"items\" of the header \"A\" is neither an array nor an empty object"),
         nullptr},
        {"an entry of values that is an array is refused", nullptr, oneChild(R"({"text":"p","type":8,"values":[[1]]})"),
         QStringLiteral("InvalidArgumentException: Invalid JSON supplied to VexlinPropertyList.FromJSON: "
                        "an entry of \"values\" of the child \"p\" is an array"),
         nullptr},
    };
    // Each case has its own source and target list, so the order of the cases doesn't matter.
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.what);
        VexlinPropertyList source;
        // Without a fill the source is empty and exports "{}", so the document passed to such a
        // check says nothing about the imported text.
        if (c.fill)
            c.fill(source);
        const QString exported = source.ToJSON(false);
        VexlinPropertyList back;
        // Gives the target content of its own, so that a case can tell an emptied list from an
        // untouched one.
        fillOld(back);
        // isNull and not isEmpty decides, as a given text without content would otherwise be
        // replaced by the export. A null expected error compares equal to the empty text.
        EXPECT_EQ(errorOf([&] { back.FromJSON(c.import.isNull() ? exported : c.import); }), c.error);
        if (c.check)
            c.check(exported, parsed(exported), back);
    }
}

TEST(PropertyListJsonTest, RoundTripKeepsWhatTheFormCarries)
{
    VexlinPropertyList source;
    // Fills the source with records of each type; the row count at the end of the test depends on
    // what it creates.
    fillEveryType(source);
    source.Headers[0]->Tag = QStringLiteral("header tags are not carried");
    VexlinPropertyList back;
    fillOld(back);
    back.FromJSON(source.ToJSON(true));

    // The callback gets the source's child first and the one read back second, for the fields in
    // which this format has its own rules.
    compareRecords(source, back, [](const PropertyListChild& w, const PropertyListChild& g) {
        EXPECT_EQ(g.ReadOnly, w.ReadOnly);
        EXPECT_EQ(g.EditorFormat, w.EditorFormat);
        EXPECT_EQ(g.EditorMask, w.EditorMask);
        EXPECT_EQ(g.Tag, w.Tag);
        const bool isList = w.Type == Types::PopupList || w.Type == Types::List;
        // For other types the expected tag is empty even when the source has one, as the importer
        // drops it.
        EXPECT_EQ(g.SelListTag, isList ? w.SelListTag : QString());
        switch (w.Type) {
        case Types::Picture:
            EXPECT_EQ(g.ValuePicture().convertToFormat(QImage::Format_ARGB32), w.ValuePicture());
            // The value must itself decode to a picture, so it can't be the source's old value
            // carried along.
            EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(g.Value.toLatin1())).isNull());
            break;
        case Types::Date:
        case Types::Time:
        case Types::DateTime:
            EXPECT_EQ(g.ValueDateTime, w.ValueDateTime);
            // All three types carry the full date and time as text. A Date keeps its time of day
            // and a Time its date.
            EXPECT_EQ(g.Value, "2025-07-14 18:05:09");
            break;
        default: EXPECT_EQ(g.Value, w.Value);
        }
    });
    // One row for the first header, 17 for its visible children and one for the header without
    // children, 19 in all.
    EXPECT_EQ(back.ListCount(), 1 + 17 + 1) << "the hidden header has no rows, the empty one only its own";
}

TEST(PropertyListJsonTest, CompactAndIndentedHoldTheSameDocument)
{
    VexlinPropertyList list;
    fillEveryType(list);
    const QString indented = list.ToJSON(true);
    const QString compact = list.ToJSON(false);
    // QJsonObject orders its members by name, which puts "items" first in a header and
    // "editorFormat" first in a child, whatever order they are inserted in.
    EXPECT_TRUE(indented.startsWith("[\n    {\n        \"items\": [\n            {\n                \"editorFormat\""))
        << "four blanks a level";
    EXPECT_FALSE(compact.contains('\n'));
    // Comparing the parsed documents leaves only the white space as a permitted difference.
    EXPECT_EQ(parsed(indented), parsed(compact));
    EXPECT_EQ(list.ToJSON(false), compact) << "writing changes nothing";
}

// The process's time zone for the life of the guard.
class TimeZoneGuard {
public:
    // Both members are read before TZ is overwritten. mWasSet is needed because qgetenv gives an
    // empty array for an unset variable as well as for an empty one.
    explicit TimeZoneGuard(const char* zone) : mSaved(qgetenv("TZ")), mWasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone need not affect local
        // times already set up.
        tzset();
    }
    // Runs on early returns too, so a failed ASSERT doesn't leave later tests in the foreign zone.
    ~TimeZoneGuard()
    {
        // An unset variable is removed again and not set to an empty text, which the C library
        // would read as UTC.
        if (mWasSet)
            qputenv("TZ", mSaved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray mSaved;
    bool mWasSet;
};

// A date written where the clock had no gap can fall in this zone's gap: it reads as the first
// valid time after it.
TEST(PropertyListJsonTest, ADateInADaylightSavingGapMovesToTheGapsEnd)
{
    // Has to stand before the import, since the texts are read as local times. In Berlin the clock
    // jumps from 02:00 to 03:00 on 29 March 2026, so 02:30:15 doesn't exist that day.
    const TimeZoneGuard berlin("Europe/Berlin");
    VexlinPropertyList list;
    ASSERT_EQ(errorOf([&] {
                  list.FromJSON(oneChild(R"({"type":15,"value":"2026-03-29 02:30:15"},{"type":14,"value":"2026-03-29 01:59:59"})"));
              }),
              "");
    const std::optional<QDateTime> moved = list.Headers.at(0)->Children.at(0)->ValueDateTime;
    ASSERT_TRUE(moved && moved->isValid());
    // The gap ends at 03:00 summer time, two hours ahead of UTC, hence 01:00 UTC. The 30 minutes
    // and 15 seconds are dropped, not carried over to 03:30:15.
    EXPECT_EQ(moved->toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC));
    // Only the ValueDateTime moves; the text stays as it was written, so the two differ for such a
    // child.
    EXPECT_EQ(list.Headers[0]->Children[0]->Value, "2026-03-29 02:30:15");
    const std::optional<QDateTime> before = list.Headers[0]->Children.at(1)->ValueDateTime;
    ASSERT_TRUE(before);
    // 01:59:59 is the last second before the jump and still winter time, one hour ahead of UTC,
    // which gives 00:59:59.
    EXPECT_EQ(before->toUTC(), QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC)) << "outside the gap nothing moves";
}

} // namespace
