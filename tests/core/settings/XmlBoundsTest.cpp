/*
 * Checks the guard that keeps deeply nested XML and document type declarations away from the
 * document readers. Refusal gives an empty string for a text it accepts and the reason for one it
 * refuses, alike for bytes and for text. SetContent applies the same bounds while filling a
 * QDomDocument and reports either the refusal or the parser's own error.
 */
#include "NestedXml.h"

#include "core/settings/XmlBounds.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

// One document and its expected verdict; line is compared just for refused documents, so the
// others leave it at 0.
struct BoundsCase {
    const char* what;
    QByteArray document;
    bool refused;
    qint64 line = 0; // where the refusal is met
};

TEST(XmlBoundsTest, RefusesDeepNestingAndDocumentTypesOnly)
{
    const int bound = XmlBounds::MaxDepth;
    const BoundsCase cases[] = {
        {"nesting at the bound", nestedElements(bound), false},
        {"one level past the bound", nestedElements(bound + 1), true, 1},
        {"a hundred thousand levels", nestedElements(100000), true, 1},
        {"the depth falls again after each element",
         "<r>" + QByteArray("<a>" + nestedElements(bound - 2) + "</a>").repeated(50) + "</r>", false},
        {"the line of the first element past the bound",
         "<?xml version=\"1.0\"?>\n<r>\n" + QByteArray("<d>").repeated(bound - 1) + "\n<d/>"
             + QByteArray("</d>").repeated(bound - 1) + "</r>",
         true, 4},
        {"a document type, its entity unused", "<!DOCTYPE r [<!ENTITY e \"text\">]>\n<r/>", true, 1},
        {"a document type without a subset", "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r/>", true, 2},
        {"the predefined entities and character references", "<r a=\"&amp;&lt;\">&gt;&#65;&#x42;&quot;&apos;</r>", false},
        {"text that is not well-formed is left to its reader", "<r><a></r>" + nestedElements(bound + 1), false},
        {"no text at all", "", false},
    };
    for (const BoundsCase& c : cases) {
        // Starts at a value no case expects, so a refusal that fails to set the line is noticed.
        qint64 line = -1;
        const QString refusal = XmlBounds::Refusal(c.document, &line);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.what << ": " << refusal.toStdString();
        if (c.refused)
            EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(XmlBounds::Refusal(QString::fromUtf8(c.document)), refusal) << c.what << " (as text)";
    }
}

TEST(XmlBoundsTest, NamespacePrefixesDoNotHideTheDepth)
{
    // An undeclared prefix is no error without namespaces, as the document readers take it.
    const QByteArray document = "<x:r>" + nestedElements(XmlBounds::MaxDepth) + "</x:r>";
    // The prefixed r is the one level too many. If the scan stopped at the undeclared prefix as it
    // does at malformed text, the result would be empty.
    EXPECT_FALSE(XmlBounds::Refusal(document).isEmpty());
    EXPECT_FALSE(XmlBounds::Refusal(QString::fromUtf8(document)).isEmpty());
}

TEST(XmlBoundsTest, SetContentReadsWithinTheBoundsAndSaysWhyItRefused)
{
    QDomDocument document;
    QString message;
    int line = 0;
    // The r takes one level itself, hence MaxDepth - 1 inside it.
    const QByteArray atTheBound = "<r n=\"1\">" + nestedElements(XmlBounds::MaxDepth - 1) + "</r>";
    ASSERT_TRUE(XmlBounds::SetContent(document, atTheBound, &message, &line));
    EXPECT_EQ(document.documentElement().attribute("n"), "1");

    EXPECT_FALSE(XmlBounds::SetContent(document, "<r>\n" + nestedElements(XmlBounds::MaxDepth), &message, &line));
    EXPECT_EQ(message, QString("elements are nested deeper than %1 levels").arg(XmlBounds::MaxDepth));
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(document.documentElement().isNull()) << "nothing of a refused text stays";

    EXPECT_FALSE(XmlBounds::SetContent(document, "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", &message));
    EXPECT_EQ(message, "a document type declaration is not accepted");

    EXPECT_FALSE(XmlBounds::SetContent(document, "<r><a></r>", &message, &line));
    EXPECT_FALSE(message.isEmpty()) << "the parser's own message for text that is not well-formed";
}

} // namespace
