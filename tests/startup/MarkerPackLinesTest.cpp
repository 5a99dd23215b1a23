/*
 * Holds the line-based pack reader to two references: the XML reader in MarkerPackStream and the
 * document writer in DomPackWriter. Packs that are in the accepted form, or stray from it, go
 * through Parse. For a pack that is taken in, writing it out as a document must give the same
 * bytes back, and both readers must list the same attributes in the same order. The second test
 * goes the other way and compares a line built from texts with what QXmlStreamWriter gives for the
 * same element.
 */
#include "DomPackWriter.h"

#include "startup/MarkerPackLines.h"
#include "startup/MarkerPackStream.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

namespace {

// Ends in exactly one line feed. The CR LF case relies on that: it chops this one byte off and
// puts its own line end in place.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A pack in the form, with one marker line between its root's tags.
QByteArray packWith(const QByteArray& line)
{
    // Nothing is put around `line`, so it has to bring its own indentation and line end. That lets
    // the cases below vary both.
    return kDeclaration + "<Pack Name=\"user\" Revision=\"1.0\">\n" + line + "</Pack>\n";
}

// The root's and each child's attributes as "name=value" texts, read by the XML reader.
QStringList readAsXml(const QByteArray& bytes)
{
    // The attributes go into one flat list with no mark between elements, so the result equals
    // that of readAsLines() only if both take the root first and then its children in file order.
    QStringList read;
    MarkerPackStream stream(bytes);
    for (auto token = stream.Next(); token != MarkerPackStream::Token::End; token = stream.Next()) {
        if (token == MarkerPackStream::Token::Failed) {
            ADD_FAILURE() << stream.Problem().toStdString();
            // Failed is a token of its own and not End, so the loop condition would not stop on
            // it. The failure recorded above already fails the test, whatever the partial list
            // holds.
            break;
        }
        if (token != MarkerPackStream::Token::StartElement)
            continue;
        for (const QXmlStreamAttribute& a : stream.Attributes())
            read << a.qualifiedName().toString() + '=' + a.value().toString();
    }
    return read;
}

QStringList readAsLines(const MarkerPackLines& lines)
{
    QStringList read;
    // Serves the root and the children alike, in the same "name=value" form that readAsXml()
    // gives.
    const auto add = [&read](const QXmlStreamAttributes& attributes) {
        for (const QXmlStreamAttribute& a : attributes)
            read << a.qualifiedName().toString() + '=' + a.value().toString();
    };
    add(lines.RootAttributes());
    for (qsizetype i = 0; i < lines.Count(); ++i)
        add(lines.Attributes(i));
    return read;
}

} // namespace

// Only a file that the program itself would write again byte for byte is taken in: it is then
// read as the XML reader reads it. Anything else goes to the XML reader and writer.
TEST(MarkerPackLinesTest, TakesInExactlyTheFormTheProgramWrites)
{
    // `taken` is what Parse must return. Being good XML is not enough: a marker with X before Name
    // reads perfectly well, but the writer would put Name first, so its bytes would change.
    // Likewise an open root without children would be written as a single empty tag.
    const struct {
        const char* what;
        QByteArray bytes;
        bool taken;
    } cases[] = {
        {"markers with every escape and wide characters",
         packWith("  <Marker Name=\"&lt;A&gt; &amp; &quot;B&quot;&#9;&#10;&#13;'\" X=\"-1\" Y=\"2.5\" Icon=\"\" Facet=\"1\" "
                  "Identifier=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\"/>\n"
                  "  <Other Alpha=\"a\" beta=\"b\"/>\n"),
         true},
        {"attributes of its own after the known ones, by name",
         packWith("  <Marker Name=\"a\" Facet=\"1\" Alpha=\"x\" Colour=\"y\"/>\n"), true},
        {"an empty pack", kDeclaration + "<Pack Name=\"user\" Revision=\"1.0\"/>\n", true},
        {"a root of another name", kDeclaration + "<Markers Name=\"m\">\n  <M/>\n</Markers>\n", true},
        {"no declaration", "<Pack Name=\"user\"/>\n", false},
        {"a declaration without its encoding", "<?xml version=\"1.0\"?>\n<Pack Name=\"user\"/>\n", false},
        {"a byte-order mark", "\xEF\xBB\xBF" + kDeclaration + "<Pack Name=\"user\"/>\n", false},
        {"CR LF line ends", kDeclaration.chopped(1) + "\r\n<Pack Name=\"user\"/>\r\n", false},
        {"an indentation of a tab", packWith("\t<Marker Name=\"a\"/>\n"), false},
        {"an indentation of four blanks", packWith("    <Marker Name=\"a\"/>\n"), false},
        {"known attributes out of order", packWith("  <Marker X=\"1\" Name=\"a\"/>\n"), false},
        {"its own attribute before a known one", packWith("  <Marker Alpha=\"1\" Name=\"a\"/>\n"), false},
        {"its own attributes out of order", packWith("  <Marker beta=\"1\" Alpha=\"a\"/>\n"), false},
        {"an attribute twice", packWith("  <Marker Alpha=\"1\" Alpha=\"2\"/>\n"), false},
        {"a value in single quotes", packWith("  <Marker Name='a'/>\n"), false},
        {"a raw \">\"", packWith("  <Marker Name=\"a>b\"/>\n"), false},
        {"a raw tab", packWith("  <Marker Name=\"a\tb\"/>\n"), false},
        {"an entity the writer never writes", packWith("  <Marker Name=\"&apos;\"/>\n"), false},
        {"a character reference the writer never writes", packWith("  <Marker Name=\"&#65;\"/>\n"), false},
        {"a character reference in hexadecimal", packWith("  <Marker Name=\"&#x9;\"/>\n"), false},
        {"an element with text", packWith("  <Marker Name=\"a\">info</Marker>\n"), false},
        {"a comment", packWith("  <!-- note -->\n"), false},
        {"a nested element", packWith("  <Marker Name=\"a\">\n    <Inner/>\n  </Marker>\n"), false},
        {"no last line end", packWith("  <Marker Name=\"a\"/>\n").chopped(1), false},
        {"an empty line at the end", packWith("  <Marker Name=\"a\"/>\n") + "\n", false},
        {"an open root without children", kDeclaration + "<Pack Name=\"user\">\n</Pack>\n", false},
        {"an end tag of another name", kDeclaration + "<Pack>\n  <M/>\n</Other>\n", false},
        {"a byte that is no UTF-8", packWith("  <Marker Name=\"Caf\xE9\"/>\n"), false},
        {"an overlong UTF-8 form", packWith("  <Marker Name=\"\xC0\xAF\"/>\n"), false},
        {"half of a surrogate pair", packWith("  <Marker Name=\"\xED\xA0\x80\"/>\n"), false},
        {"U+FFFE", packWith("  <Marker Name=\"\xEF\xBF\xBE\"/>\n"), false},
        {"a control character", packWith("  <Marker Name=\"\x01\"/>\n"), false},
        {"a name XML keeps for itself", packWith("  <Marker xmlns=\"urn:x\"/>\n"), false},
        {"a name with a prefix", packWith("  <a:Marker Name=\"a\"/>\n"), false},
        {"a name beginning with a digit", packWith("  <Marker 1a=\"a\"/>\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkerPackLines lines;
        // An assertion and not an expectation: after a wrong verdict `lines` would hold nothing
        // worth comparing, so the test ends at that case.
        ASSERT_EQ(lines.Parse(c.bytes), c.taken);
        if (!c.taken)
            continue;
        // Shows that acceptance is right and not merely allowed: load the bytes as a document,
        // write them by the fixed attribute order and indentation, and nothing may differ.
        EXPECT_EQ(DomPackWriter::Format(DomPackWriter::load(c.bytes)), c.bytes) << "the program would write it so";
        EXPECT_EQ(readAsLines(lines), readAsXml(c.bytes));
    }
}

// A new marker's line is what the XML writer writes for its element, whatever its texts hold.
TEST(MarkerPackLinesTest, ANewLineIsWhatTheXmlWriterWrites)
{
    // Covers markup characters, the blanks that need a character reference (an XML reader turns a
    // raw tab or line feed in an attribute into a space), letters beyond ASCII, a character
    // outside the 16-bit range, an apostrophe and the empty text.
    const QString texts[] = {"plain", "<b>&amp;\"quoted\"</b>", "tab\tline\nreturn\r", "Caf\u00e9 \U0001F600 '", ""};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QByteArray expected;
        // Without automatic formatting and without a document start the writer gives the bare
        // element. The two blanks before it and the line feed after it are what Line has to add,
        // so they are joined on in the comparison.
        QXmlStreamWriter writer(&expected);
        writer.writeStartElement("Marker");
        writer.writeAttribute("Name", text);
        writer.writeAttribute("Other", text);
        writer.writeEndElement();
        EXPECT_EQ(MarkerPackLines::Line("Marker", {{"Name", text}, {"Other", text}}), "  " + expected + "\n");
    }
}
