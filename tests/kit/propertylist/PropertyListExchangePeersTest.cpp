// The exchange forms against readers and writers that are not this program's: Python's json and
// ElementTree, and xmllint. A peer that is missing fails the test.
#include "PropertyListExchangeFixture.h"
#include "XmlLint.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The path is joined from string literals at compile time, so the script is found whatever
// directory the test runs in.
const QString kPeer = QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/kit/propertylist/exchange_peer.py");

// What the Python peer printed for the command; empty (with a failure) when it failed.
QByteArray runPeer(const QStringList& arguments)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // EXPECT is used here because ASSERT returns without a value and so only works in void
    // functions; the early return below stops the run instead.
    EXPECT_FALSE(python.isEmpty()) << "python3 is missing (tools/install-deps.sh installs it)";
    if (python.isEmpty())
        return {};
    QProcess process;
    process.start(python, QStringList{kPeer} + arguments);
    // Waits up to 60 seconds. The exit status and code are looked at only after this succeeded,
    // since they mean nothing for a process that never started or is still running.
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Output that is not a JSON object gives an empty object, so the callers' checks on sizes and
// values fail instead of the parsing.
QJsonObject peerJson(const QStringList& arguments)
{
    return QJsonDocument::fromJson(runPeer(arguments)).object();
}

// Writes the text as UTF-8 with its line ends unchanged. The file is closed on return, so a peer
// started afterwards sees all of it; the path is good only as long as `folder` lives.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QString& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

TEST(PropertyListExchangePeersTest, PythonReadsTheJsonWithTheExpectedTypes)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) << "python3 is missing";
    VexlinPropertyList list;
    fillEveryType(list);
    // This becomes the fourth header, after the three of the fixture, and is read back below as
    // `headers[3]`. Its children cover tags that are not text.
    const PropertyListHeaderPtr tags = PropertyListHeader::Make(QStringLiteral("Tags"), list, true);
    add(tags, "number", "", Types::Text)->Tag = qint64(-9007199254740993);
    add(tags, "none", "", Types::Text)->Tag = QVariant();
    add(tags, "yes", "", Types::Text)->Tag = true;
    add(tags, "quote", "\"quoted\" \\ back", Types::Text);
    QTemporaryDir folder;
    // The peer gets both layouts in one call, so it can compare them itself.
    const QJsonObject read = peerJson({QStringLiteral("json-read"),
                                       writeFile(folder, QStringLiteral("compact.json"), list.ToJSON(false)),
                                       writeFile(folder, QStringLiteral("indented.json"), list.ToJSON(true))});
    EXPECT_EQ(read["equal"], true) << "the compact and the indented text hold the same data";
    const QJsonArray headers = read["headers"].toArray();
    ASSERT_EQ(headers.size(), 4);
    // For most fields the peer answers with the name of the Python type it found, not with the
    // value.
    EXPECT_EQ(headers[0]["visible"], "bool");
    EXPECT_EQ(headers[2]["items"], "dict") << "a header without children has an empty object";

    const QJsonArray children = headers[0]["children"].toArray();
    // One child for each type from 0 to 15, and the one of type 42.
    ASSERT_EQ(children.size(), 17);
    for (const QJsonValue& child : children) {
        SCOPED_TRACE(child["name"].toString().toStdString());
        EXPECT_EQ(child["text"], "str");
        EXPECT_EQ(child["type"], "int");
        EXPECT_EQ(child["tag"], "str");
        EXPECT_EQ(child["visible"], "bool");
        EXPECT_EQ(child["readonly"], "bool");
        EXPECT_EQ(child["editorFormat"], "str");
        EXPECT_EQ(child["editorMask"], "str");
        EXPECT_EQ(child["selListTag"], "str");
    }
    struct Value {
        int index;
        const char* kind;
        const char* text;
    };
    // For types 0 to 15 the index is also the type number; 16 is the child of the unknown type.
    // The integer is 2^53 + 1, which a double cannot hold, so its exact digits show that it was
    // not rounded on the way.
    for (const Value& v : {Value{3, "str", "#12345678"}, Value{6, "bool", "True"}, Value{7, "int", "9007199254740993"},
                           Value{15, "str", "2025-07-14 18:05:09"}, Value{16, "str", "kept as text"}}) {
        EXPECT_EQ(children[v.index]["value"], v.kind) << v.index;
        EXPECT_EQ(children[v.index]["value_text"], v.text) << v.index;
    }
    EXPECT_EQ(children[8]["values_kind"], "list");
    EXPECT_FALSE(children[0].toObject().contains("values_kind")) << "only lists have values";
    const QJsonArray tagged = headers[3]["children"].toArray();
    EXPECT_EQ(tagged[0]["tag"], "int");
    EXPECT_EQ(tagged[1]["tag"], "NoneType");
    EXPECT_EQ(tagged[2]["tag"], "bool");
    EXPECT_EQ(tagged[3]["value_text"], "\"quoted\" \\ back");
}

TEST(PropertyListExchangePeersTest, ADocumentPythonWroteImports)
{
    const QByteArray text = runPeer({QStringLiteral("json-write")});
    ASSERT_FALSE(text.isEmpty());
    VexlinPropertyList list;
    list.FromJSON(QString::fromUtf8(text));
    ASSERT_EQ(list.Headers.size(), 2u);
    const PropertyListHeader& header = *list.Headers[0];
    EXPECT_EQ(header.Text, "From Python");
    ASSERT_EQ(header.Children.size(), 7u);
    const PropertyListChild& name = *header.Children[0];
    EXPECT_EQ(name.Name, "Name");
    EXPECT_EQ(name.Value, "plain");
    EXPECT_EQ(name.Type, Types::Text);
    EXPECT_EQ(name.Tag.toLongLong(), 7);
    const PropertyListChild& nullTag = *header.Children[1];
    EXPECT_FALSE(nullTag.Tag.isValid());
    EXPECT_FALSE(nullTag.Visible);
    EXPECT_TRUE(nullTag.ReadOnly);
    EXPECT_EQ(header.Children[2]->Value, "9007199254740993");
    EXPECT_EQ(header.Children[2]->Tag.toDouble(), 1.5);
    EXPECT_EQ(header.Children[3]->Value, "True");
    // The type is checked, not just the value, because a text "true" would also convert to a
    // boolean.
    EXPECT_EQ(header.Children[3]->Tag.typeId(), QMetaType::Bool);
    const PropertyListChild& pick = *header.Children[4];
    const std::vector<PropertyListChild::ListItem> items = {{"A", "A"}, {"B", "2"}, {"C", ""}};
    EXPECT_EQ(pick.ListItems, items);
    EXPECT_EQ(pick.SelListTag, "b");
    EXPECT_EQ(header.Children[5]->Value, "#00FF0000");
    // A leap day, with the time taken as local.
    EXPECT_EQ(header.Children[6]->ValueDateTime, QDateTime(QDate(2024, 2, 29), QTime(12, 34, 56), Qt::LocalTime));
    EXPECT_FALSE(list.Headers[1]->Visible);
    EXPECT_TRUE(list.Headers[1]->Children.empty());
    // One row for the header and six for its seven children: the hidden child takes no row, and
    // neither does the hidden second header.
    EXPECT_EQ(list.ListCount(), 1 + 6);
}

TEST(PropertyListExchangePeersTest, XmllintAcceptsEveryWrittenDocument)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) << "xmllint is missing";
    QTemporaryDir folder;
    VexlinPropertyList every;
    fillEveryType(every);
    // The text mixes markup characters, both kinds of quotes, line ends and "]]>", which XML does
    // not allow unescaped in character data.
    every.Headers[0]->Children[2]->Value = QStringLiteral("<b>&amp; \"quotes\" 'and' ]]> \r\n\t");
    // List items are written into an attribute, where quotes, tabs and line ends need escaping as
    // well.
    every.Headers[0]->Children[8]->ListItems.emplace_back(QStringLiteral("<\"&'>"), QStringLiteral("\t\n"));
    EXPECT_TRUE(xmllintAccepts(writeFile(folder, QStringLiteral("every.xml"), every.ToXML())));
    VexlinPropertyList empty;
    EXPECT_TRUE(xmllintAccepts(writeFile(folder, QStringLiteral("empty.xml"), empty.ToXML())));

    // Hostile names and texts: either the export raises or xmllint reads what it wrote.
    const char* names[] = {"Connection_<1>", "2nd", "", "a:b", "x&y", "-x", "Größe", "名前", "_", "a\u00B7b",
                           "tab\there", "xml_reserved", "\U00010000plane"};
    // Counts the documents that were written and also numbers their files, so each one is kept
    // under its own name.
    int written = 0;
    for (const char* name : names) {
        // Each name is tried once as the header's and once as the child's, with a plain name in
        // the other place.
        for (const bool asHeader : {true, false}) {
            VexlinPropertyList list;
            const PropertyListHeaderPtr header
                = PropertyListHeader::Make(asHeader ? QString::fromUtf8(name) : QStringLiteral("H"), list, true);
            // The character 0x01 cannot appear in XML 1.0, but a password's value is left out of
            // the export. So only the name under test can make the export raise.
            add(header, asHeader ? QStringLiteral("c") : QString::fromUtf8(name), QStringLiteral("v\x01"), Types::Password);
            QString text;
            try {
                text = list.ToXML();
            } catch (const core::app::XmlException&) {
                // Only the XML error counts as a refusal; another exception leaves the test and
                // fails it.
                continue;
            }
            ++written;
            EXPECT_TRUE(xmllintAccepts(writeFile(folder, QStringLiteral("name%1.xml").arg(written), text))) << name;
        }
    }
    // Six of the thirteen names pass, each in both places, which makes 12 files. Without this
    // count an export that refused every name would pass the loop above.
    EXPECT_EQ(written, 2 * 6) << "the valid names are written";
}

TEST(PropertyListExchangePeersTest, ElementTreeReadsNamesAndAttributesBack)
{
    VexlinPropertyList list;
    fillEveryType(list);
    // Spaces at both ends and an ampersand, to see that the text comes back neither trimmed nor
    // still escaped.
    list.Headers[0]->Children[1]->Value = QStringLiteral("  a & b  ");
    QTemporaryDir folder;
    const QJsonObject read = peerJson({QStringLiteral("xml-read"), writeFile(folder, QStringLiteral("list.xml"), list.ToXML())});
    EXPECT_EQ(read["root"], "root");
    const QJsonArray headers = read["headers"].toArray();
    ASSERT_EQ(headers.size(), 3);
    // An element name cannot hold a space, so each one is written as an underscore.
    EXPECT_EQ(headers[0]["tag"], "All_Types");
    EXPECT_EQ(headers[0]["attrib"].toObject(), QJsonObject({{"Visible", "True"}}));
    EXPECT_EQ(headers[1]["tag"], "Hidden_Header");
    EXPECT_EQ(headers[1]["attrib"]["Visible"], "False");
    const QJsonArray children = headers[0]["children"].toArray();
    ASSERT_EQ(children.size(), 17);
    EXPECT_EQ(children[1]["text"], "  a & b  ");
    EXPECT_EQ(children[8]["tag"], "Popup");
    // The whole attribute set is compared, so an extra attribute fails too. Each item is written
    // as text|tag, with commas between the items.
    EXPECT_EQ(children[8]["attrib"].toObject(),
              QJsonObject({{"Type", "8"}, {"Tag", "tag of Popup"}, {"Visible", "True"}, {"ListItems", "Red|1,Green|2"}}));
    // XML carries a date as seconds since the epoch, where JSON has a readable text. The number is
    // computed here because the local time zone decides it.
    EXPECT_EQ(children[15]["text"], QString::number(testDateTime().toSecsSinceEpoch()));
    EXPECT_EQ(children[11]["text"], "") << "no password is written";
    EXPECT_EQ(headers[1]["children"][0]["tag"], "Hidden_Child");
}

TEST(PropertyListExchangePeersTest, ADocumentElementTreeWroteImports)
{
    const QByteArray text = runPeer({QStringLiteral("xml-write")});
    ASSERT_FALSE(text.isEmpty());
    VexlinPropertyList list;
    list.FromXML(QString::fromUtf8(text));
    ASSERT_EQ(list.Headers.size(), 2u);
    const PropertyListHeader& header = *list.Headers[0];
    EXPECT_EQ(header.Text, "Connection Info");
    EXPECT_TRUE(header.Visible);
    ASSERT_EQ(header.Children.size(), 5u);
    EXPECT_EQ(header.Children[0]->Name, "Network Name");
    EXPECT_EQ(header.Children[0]->Value, "Home & Away");
    EXPECT_EQ(header.Children[0]->Tag, QVariant(QStringLiteral("n")));
    EXPECT_EQ(header.Children[1]->Type, Types::Integer);
    EXPECT_EQ(header.Children[1]->Value, "12000");
    // The tag is a valid but empty text, unlike the null tag in JSON, which comes back as an
    // invalid variant.
    EXPECT_EQ(header.Children[1]->Tag, QVariant(QString())) << "an absent tag is the empty text";
    const std::vector<PropertyListChild::ListItem> items = {{"Red", "1"}, {"Green", "2"}};
    EXPECT_EQ(header.Children[2]->ListItems, items);
    EXPECT_EQ(header.Children[3]->Value, "   ") << "whitespace-only text survives";
    // 86400 seconds is one day after the epoch; the result is expressed in local time.
    EXPECT_EQ(header.Children[4]->ValueDateTime, QDateTime::fromSecsSinceEpoch(86400, Qt::LocalTime));
    EXPECT_FALSE(list.Headers[1]->Visible);
    // The visible header and its five children; the hidden second header adds no row.
    EXPECT_EQ(list.ListCount(), 1 + 5);
}

} // namespace
