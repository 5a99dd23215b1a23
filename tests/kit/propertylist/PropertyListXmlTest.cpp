/*
 * Checks the XML form of a property list by writing one list, reading the text into another and
 * comparing the two. Most cases sit in a table whose entries fill the source list, may replace the
 * written text with their own, and then inspect both the text and the list read back. The target
 * list has old content before each read, which shows whether reading replaced it or left it alone.
 * The remaining tests cover a round trip with many kinds of child and the names and texts that
 * writing refuses.
 */
#include "PropertyListExchangeFixture.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Uses at(), so a header or child that wasn't read raises an exception instead of being read out
// of bounds.
PropertyListChildPtr firstChild(const VexlinPropertyList& list)
{
    return list.Headers.at(0)->Children.at(0);
}

QString document(const char* body)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<root>%1</root>").arg(QString::fromUtf8(body));
}

// One case: records to write (none: an empty list), a text to read in place of the written one,
// and what the written text and the list read back hold. The list read into held a header
// "Old" before; `locked` reads while that list is locked.
struct XmlCase {
    const char* what;
    // A null function leaves the source list empty; entries that bring their own text to read use
    // that.
    std::function<void(VexlinPropertyList&)> fill;
    // Whether this is null decides, not whether it's empty: {} means that the written text is
    // read, while QStringLiteral("") is itself the text to read.
    QString import;
    std::function<void(const QString& written, VexlinPropertyList& back)> check;
    bool locked = false;
};

TEST(PropertyListXmlTest, EdgeCases)
{
    const XmlCase cases[] = {
        {"an empty list writes an empty root and reads back empty", nullptr, {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains("<root/>")) << written.toStdString();
             EXPECT_TRUE(back.Headers.empty());
             EXPECT_EQ(back.ListCount(), 0);
         }},
        {"hidden records are written hidden and get no rows",
         [](VexlinPropertyList& list) {
             // A hidden child under a visible header, then a hidden header. The one row left after
             // reading is that of "Shown".
             add(PropertyListHeader::Make("Shown", list, true), "c", "", Types::Text, false);
             PropertyListHeader::Make("Hidden", list, false);
         },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains(R"(<Hidden Visible="False"/>)")) << written.toStdString();
             EXPECT_TRUE(written.contains(R"(<c Type="1" Tag="" Visible="False")")) << written.toStdString();
             EXPECT_FALSE(back.Headers.at(1)->Visible);
             EXPECT_FALSE(firstChild(back)->Visible);
             EXPECT_EQ(back.ListCount(), 1);
         }},
        {"blanks become _ and every _ a blank",
         [](VexlinPropertyList& list) { PropertyListHeader::Make("Connection Info", list, true); },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             // A blank can't stand in an element name. The way back can't tell a replaced blank
             // from a real underscore, so both become blanks.
             EXPECT_TRUE(written.contains("<Connection_Info ")) << written.toStdString();
             EXPECT_EQ(back.Headers.at(0)->Text, "Connection Info");
         }},
        {"max_size reads as max size", nullptr, document(R"(<H Visible="1"><max_size Type="7">4</max_size></H>)"),
         [](const QString&, VexlinPropertyList& back) { EXPECT_EQ(firstChild(back)->Name, "max size"); }},
        {"attributes are read leniently", nullptr,
         document(R"(<H Visible="2"><a Type="7.9" Visible="0"/><b Type="x" Visible="true"/><c Type="-1" Visible="no"/></H>)"),
         [](const QString&, VexlinPropertyList& back) {
             const auto& children = back.Headers.at(0)->Children;
             // Visible follows the words and numbers that CBool reads, so "2" is true. A type is
             // cut to a whole number, 7.9 to 7, and text without a number gives PlainText. A
             // number outside the known types, such as -1, is kept as it is.
             EXPECT_TRUE(back.Headers[0]->Visible);
             ASSERT_EQ(children.size(), 3u);
             EXPECT_EQ(children[0]->Type, Types::Integer);
             EXPECT_FALSE(children[0]->Visible);
             EXPECT_EQ(children[1]->Type, Types::PlainText);
             EXPECT_TRUE(children[1]->Visible);
             EXPECT_EQ(qint64(children[2]->Type), -1);
             EXPECT_FALSE(children[2]->Visible);
         }},
        {"Boolean, colour and Integer values are written in their forms",
         [](VexlinPropertyList& list) {
             // The typed views do the converting here. "yes" isn't the word "true" and turns into
             // "False", "12.9" is cut to "12", "abc" counts as 0, and the short colour is spelt
             // out with four channels.
             const PropertyListHeaderPtr h = PropertyListHeader::Make("H", list, true);
             add(h, "b", "yes", Types::Boolean);
             add(h, "c", "#fff", Types::Color);
             add(h, "i", "12.9", Types::Integer);
             add(h, "n", "abc", Types::Integer);
         },
         {},
         [](const QString&, VexlinPropertyList& back) {
             QStringList values;
             for (const PropertyListChildPtr& child : back.Headers.at(0)->Children)
                 values << child->Value;
             EXPECT_EQ(values, QStringList({"False", "#FFFFFF00", "12", "0"}));
         }},
        {"Password and Custom values are not written",
         [](VexlinPropertyList& list) {
             const PropertyListHeaderPtr h = PropertyListHeader::Make("H", list, true);
             add(h, "p", "s3cret", Types::Password);
             add(h, "c", "host", Types::Custom);
             // A type number without a name. Its value is left out like that of a Custom child,
             // but the number itself is written and comes back.
             add(h, "u", "unknown", Types(42));
         },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_FALSE(written.contains("s3cret"));
             for (const PropertyListChildPtr& child : back.Headers.at(0)->Children)
                 EXPECT_EQ(child->Value, "") << child->Name.toStdString();
             EXPECT_EQ(qint64(back.Headers[0]->Children[2]->Type), 42);
         }},
        {"a tag of 5 is written as Tag=\"5\" and reads back as text",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("H", list, true), "t", "", Types::Text)->Tag = 5; },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains(R"(Tag="5")"));
             // An attribute holds text alone, so the number 5 doesn't come back as a number. Code
             // that compares tags after reading has to compare text.
             EXPECT_EQ(firstChild(back)->Tag, QVariant(QStringLiteral("5")));
         }},
        {"list items as text|tag pairs",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("H", list, true), "p", "Red", Types::PopupList)->ListItems
                 = {{QStringLiteral("Red"), 1}, {QStringLiteral("Green"), 2}};
         },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains(R"(ListItems="Red|1,Green|2")")) << written.toStdString();
             // The tags went in as the numbers 1 and 2 and come back as text, like the tag of a
             // child.
             const std::vector<PropertyListChild::ListItem> want = {{"Red", "1"}, {"Green", "2"}};
             EXPECT_EQ(firstChild(back)->ListItems, want);
             EXPECT_EQ(firstChild(back)->Value, "Red");
         }},
        {"a , or | inside a list item is lost",
         [](VexlinPropertyList& list) {
             add(PropertyListHeader::Make("H", list, true), "p", "", Types::List)->ListItems
                 = {{QStringLiteral("a,b"), QStringLiteral("t")}, {QStringLiteral("x"), QStringLiteral("y|z")}};
         },
         {},
         [](const QString&, VexlinPropertyList& back) {
             // The items are written as "a,b|t,x|y|z". Splitting at the commas gives "a", "b|t"
             // and "x|y|z"; splitting those at the bars leaves "a" without a tag and drops the
             // "z".
             const std::vector<PropertyListChild::ListItem> want = {{"a", ""}, {"b", "t"}, {"x", "y"}};
             EXPECT_EQ(firstChild(back)->ListItems, want);
         }},
        {"list items are read for every child, an empty attribute gives none", nullptr,
         document(R"(<H Visible="T"><a Type="1" ListItems="one"/><b Type="8" ListItems=""/></H>)"),
         [](const QString&, VexlinPropertyList& back) {
             // Type 1 is plain Text, yet the items are read. An item without a bar has an empty
             // tag.
             const std::vector<PropertyListChild::ListItem> want = {{"one", ""}};
             EXPECT_EQ(back.Headers.at(0)->Children.at(0)->ListItems, want);
             EXPECT_TRUE(back.Headers[0]->Children.at(1)->ListItems.empty());
         }},
        {"a date-time is written as seconds since 1970 and read back in local time",
         [](VexlinPropertyList& list) {
             // This moment is exactly 1000000000 seconds after the start of 1970 in UTC. The
             // number names the same moment in any time zone, so the test compares seconds and not
             // clock times.
             add(PropertyListHeader::Make("H", list, true), "d", "", Types::DateTime)->ValueDateTime
                 = QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC);
         },
         {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains(">1000000000</d>")) << written.toStdString();
             // Value keeps the number as text, next to the date made from it.
             EXPECT_EQ(firstChild(back)->Value, "1000000000");
             ASSERT_TRUE(firstChild(back)->ValueDateTime);
             EXPECT_EQ(firstChild(back)->ValueDateTime->timeSpec(), Qt::LocalTime);
             EXPECT_EQ(firstChild(back)->ValueDateTime->toSecsSinceEpoch(), 1000000000);
         }},
        {"a date-time never set writes nothing and reads back unset",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("H", list, true), "d", "", Types::Date); }, {},
         [](const QString& written, VexlinPropertyList& back) {
             EXPECT_TRUE(written.contains(R"(<d Type="13" Tag="" Visible="True"/>)")) << written.toStdString();
             // Without a number in the element the date has to stay unset and must not become the
             // start of 1970.
             EXPECT_FALSE(firstChild(back)->ValueDateTime);
         }},
        {"another root name, comments and indentation", nullptr,
         QStringLiteral("<settings>\n  <!-- saved -->\n  <H Visible=\"Yes\">\n    <!-- a -->\n    "
                        "<a Type=\"1\" Tag=\"t\" Visible=\"y\">value</a>\n  </H>\n</settings>\n"),
         [](const QString&, VexlinPropertyList& back) {
             // Comments and the blanks between elements must not turn into records, and the name
             // of the outermost element isn't checked.
             ASSERT_EQ(back.Headers.size(), 1u);
             ASSERT_EQ(back.Headers[0]->Children.size(), 1u);
             EXPECT_TRUE(back.Headers[0]->Visible);
             EXPECT_EQ(firstChild(back)->Value, "value");
             EXPECT_EQ(firstChild(back)->Tag, QVariant(QStringLiteral("t")));
             EXPECT_TRUE(firstChild(back)->Visible);
         }},
        {"malformed text leaves the list as it was", nullptr, document("<H Visible=\"True\"><a></H>"),
         [](const QString&, VexlinPropertyList& back) {
             // The text goes wrong after its first header has begun, so nothing of the old list
             // may be dropped until the whole text has been parsed.
             ASSERT_EQ(back.Headers.size(), 1u);
             EXPECT_EQ(back.Headers[0]->Text, "Old");
             EXPECT_EQ(back.ListCount(), 2);
         }},
        {"so does the empty text", nullptr, QStringLiteral(""),
         [](const QString&, VexlinPropertyList& back) { EXPECT_EQ(back.Headers.at(0)->Text, "Old"); }},
        {"and a second document element", nullptr, QStringLiteral("<root/><root/>"),
         [](const QString&, VexlinPropertyList& back) { EXPECT_EQ(back.Headers.at(0)->Text, "Old"); }},
        {"a document type is refused, its entity never expanded", nullptr,
         QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY e \"%1\">]>\n<root><H Visible=\"True\">"
                        "<a Type=\"1\" Visible=\"True\">%2</a></H></root>")
             .arg(QString(4000, QLatin1Char('x')), QStringLiteral("&e;").repeated(1000)),
         [](const QString&, VexlinPropertyList& back) {
             // The entity is 4000 characters long and used 1000 times, which would grow to 4
             // million characters in one value. Refusing the document type keeps that from being
             // built, and the list is left untouched.
             ASSERT_EQ(back.Headers.size(), 1u);
             EXPECT_EQ(back.Headers[0]->Text, "Old");
             EXPECT_EQ(back.ListCount(), 2);
         }},
        {"an absent Visible reads as hidden", nullptr, document("<H><a Type=\"1\">v</a></H>"),
         [](const QString&, VexlinPropertyList& back) {
             // A missing attribute reads as empty text, which counts as false for header and child
             // alike.
             EXPECT_FALSE(back.Headers.at(0)->Visible);
             EXPECT_FALSE(firstChild(back)->Visible);
             EXPECT_EQ(back.ListCount(), 0);
         }},
        {"while locked the headers change at once and the rows at the unlock",
         [](VexlinPropertyList& list) { add(PropertyListHeader::Make("New", list, true), "n", "", Types::Text); }, {},
         [](const QString&, VexlinPropertyList& back) {
             // Reading replaces the records under the lock, but its reload waits, so the first row
             // still shows the old header.
             EXPECT_EQ(back.Headers.at(0)->Text, "New");
             EXPECT_EQ(back.Cell(0, 0), "Old");
             back.UnlockUpdate();
             EXPECT_EQ(back.Cell(0, 0), "New");
         },
         true},
    };
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.what);
        VexlinPropertyList source;
        if (c.fill)
            c.fill(source);
        const QString written = source.ToXML();
        VexlinPropertyList back;
        // Filled before the lock is set, since a locked list would get no rows for the old
        // content.
        fillOld(back);
        if (c.locked)
            back.LockUpdate();
        // The malformed texts go through here as well: FromXML() raises nothing for them, and the
        // unchanged list is the sign of the failure.
        EXPECT_EQ(errorOf([&] { back.FromXML(c.import.isNull() ? written : c.import); }), "");
        c.check(written, back);
    }
}

TEST(PropertyListXmlTest, RoundTripKeepsWhatTheFormCarries)
{
    VexlinPropertyList source;
    fillEveryType(source);
    source.Headers[0]->Tag = QStringLiteral("header tags are not carried");
    // An XML parser turns tabs and line breaks in an attribute into blanks unless they are written
    // as character references, so this tag would come back changed if it were written plainly.
    source.Headers[0]->Children[0]->Tag = QStringLiteral(" tab\there\r\nnext ");
    // A value of blanks alone must not be taken for indentation between elements.
    source.Headers[0]->Children[1]->Value = QStringLiteral("   ");
    // A parser reads a plain carriage return and line feed as a single line feed, so the return
    // needs a reference too, besides the usual escapes for & and <.
    source.Headers[0]->Children[2]->Value = QStringLiteral("  first\r\nsecond & <third>\n");
    VexlinPropertyList back;
    fillOld(back);
    back.FromXML(source.ToXML());

    compareRecords(source, back, [](const PropertyListChild& w, const PropertyListChild& g) {
        EXPECT_EQ(g.Tag, QVariant(w.Tag.toString())) << "the tag comes back as its text";
        // Not carried: they come back as a new child has them.
        EXPECT_FALSE(g.ReadOnly);
        EXPECT_EQ(g.SelListTag, "");
        EXPECT_EQ(g.EditorFormat, "");
        EXPECT_EQ(g.EditorMask, "");
        EXPECT_TRUE(g.ValuePicture().isNull());
        // The written type decides what the value should be: nothing for the kinds whose value is
        // left out, the seconds for dates, and the unchanged text for the rest.
        switch (w.Type) {
        case Types::Password:
        case Types::Custom:
        case Types(42): EXPECT_EQ(g.Value, ""); break;
        case Types::Date:
        case Types::Time:
        case Types::DateTime:
            EXPECT_EQ(g.ValueDateTime, w.ValueDateTime);
            EXPECT_EQ(g.Value, QString::number(w.ValueDateTime->toSecsSinceEpoch()));
            break;
        default: EXPECT_EQ(g.Value, w.Value);
        }
    });
}

// Names and texts that XML cannot hold raise, naming the record, instead of writing a document
// that reads back as nothing.
TEST(PropertyListXmlTest, WhatXmlCannotHoldIsRefusedByName)
{
    struct Case {
        const char* header;
        // Null for the cases that fail on the header itself; value and tag aren't used then.
        const char* child;
        QString value;
        QVariant tag;
        const char* error;
    };
    // A name may not begin with a digit or a hyphen, and a colon is refused as well, since XML
    // uses it to set off a namespace prefix. In values and tags the control characters are refused
    // and named by their code; half of a surrogate pair is reported as U+FFFF.
    const Case cases[] = {
        {"Connection_<1>", nullptr, {}, {}, R"(The header "Connection_<1>" cannot be written as XML: "Connection_<1>" is no element name)"},
        {"2nd", nullptr, {}, {}, R"(The header "2nd" cannot be written as XML: "2nd" is no element name)"},
        {"", nullptr, {}, {}, R"(The header "" cannot be written as XML: "" is no element name)"},
        {"a:b", nullptr, {}, {}, R"(The header "a:b" cannot be written as XML: "a:b" is no element name)"},
        {"H", "x&y", {}, {}, R"(The child "x&y" of the header "H" cannot be written as XML: "x&y" is no element name)"},
        {"H", "-x", {}, {}, R"(The child "-x" of the header "H" cannot be written as XML: "-x" is no element name)"},
        {"H", "v", QStringLiteral("bell\x07"), {}, R"(The child "v" of the header "H" (its value) cannot be written as XML: it holds U+0007)"},
        {"H", "v", QString(QChar(0xD800)), {}, R"(The child "v" of the header "H" (its value) cannot be written as XML: it holds U+FFFF)"},
        {"H", "t", {}, QStringLiteral("nul\x01"), R"(The child "t" of the header "H" (its tag) cannot be written as XML: it holds U+0001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        VexlinPropertyList list;
        const PropertyListHeaderPtr header = PropertyListHeader::Make(QString::fromUtf8(c.header), list, true);
        if (c.child) {
            add(header, QString::fromUtf8(c.child), c.value, Types::Text)->Tag = c.tag;
        }
        EXPECT_EQ(errorOf([&] { list.ToXML(); }), QStringLiteral("XmlException: ") + QString::fromUtf8(c.error));
    }

    // What XML's name rule takes, beyond ASCII letters, writes and reads back.
    VexlinPropertyList list;
    // Letters outside ASCII are legal in element names, and the blank makes the trip as an
    // underscore.
    const PropertyListHeaderPtr header = PropertyListHeader::Make(QStringLiteral("Größe 名前"), list, true);
    // The emoji is a complete surrogate pair in a QString and is accepted, unlike the lone half
    // above. The leading underscore is legal XML but comes back as a blank.
    add(header, "_a-b.c·9", "smile \U0001F600", Types::Text);
    VexlinPropertyList back;
    back.FromXML(list.ToXML());
    ASSERT_EQ(back.Headers.size(), 1u);
    EXPECT_EQ(back.Headers[0]->Text, "Größe 名前");
    EXPECT_EQ(firstChild(back)->Name, " a-b.c·9");
    EXPECT_EQ(firstChild(back)->Value, "smile \U0001F600");
}

} // namespace
