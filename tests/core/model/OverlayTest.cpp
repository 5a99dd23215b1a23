/*
 * Checks how an Overlay is built from an XML file. Each test writes a small document to the
 * profile's temporary folder, constructs an Overlay from its path and looks at the name and the
 * list of parts. Parts are held by their base type, so tests cast them to the rectangle, line or
 * oval they expect before reading its fields.
 */
#include "TestProfile.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"

#include <QDir>

using namespace core::model;
using namespace core::settings;

namespace {

class OverlayTest : public ProfileTest {
protected:
    QString overlayFile(const QString& name, const QByteArray& content)
    {
        // The name matters as well as the content, because its ending decides whether the file is
        // read. Using a name again overwrites the earlier file.
        const QString path = QDir(profile.temporary()).filePath(name);
        writeFile(path, content);
        return path;
    }

    // The parts of a file whose root holds `children`.
    QList<std::shared_ptr<OverlayPart>> partsOf(const QByteArray& children)
    {
        // The Overlay lives only for this statement; the returned list shares ownership of the
        // parts and keeps them alive.
        return Overlay(overlayFile("o.xml", "<overlay Name=\"Test\">" + children + "</overlay>")).Parts;
    }

    // Returns null both when there is no part and when the first part is of another kind, so
    // callers assert the result before using it.
    template <class Kind>
    std::shared_ptr<Kind> only(const QByteArray& element)
    {
        const auto parts = partsOf(element);
        EXPECT_EQ(parts.size(), 1) << element.toStdString();
        return parts.isEmpty() ? nullptr : std::dynamic_pointer_cast<Kind>(parts.first());
    }
};

TEST_F(OverlayTest, ShapesKeepDocumentOrderAndUnknownElementsArePassedOver)
{
    // The root may have any name. Elements match in any case, as RECT and Oval show, while image,
    // circle and the comment add nothing to the list.
    const Overlay overlay(overlayFile("mixed.xml", "<?xml version=\"1.0\"?><anything Name=\"Roads\" other=\"x\">"
                                                   "<rect x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
                                                   "<image x=\"9\"/><!-- note --><circle/>"
                                                   "<RECT X=\"7\" y=\"8\"/>"
                                                   "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" repeatmax=\"-1\"/>"
                                                   "<Oval centerx=\"100\" centery=\"200\" radius=\"30\" fill=\"Yes\" penwidth=\"0\"/>"
                                                   "</anything>"));
    EXPECT_EQ(overlay.Name, "Roads");
    ASSERT_EQ(overlay.Parts.size(), 4);
    const auto first = std::dynamic_pointer_cast<OverlayRect>(overlay.Parts[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Bounds, (MapRect{1, 2, 3, 4}));
    const auto upper = std::dynamic_pointer_cast<OverlayRect>(overlay.Parts[1]);
    ASSERT_TRUE(upper);
    // The element has X, not x, so x stays 0 just like the missing w and h.
    EXPECT_EQ(upper->Bounds, (MapRect{0, 8, 0, 0})) << "attribute names are matched exactly";
    const auto line = std::dynamic_pointer_cast<OverlayLine>(overlay.Parts[2]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->p1, (MapPoint{1, 2}));
    EXPECT_EQ(line->p2, (MapPoint{3, 4}));
    EXPECT_EQ(line->RepeatMax, -1);
    const auto oval = std::dynamic_pointer_cast<OverlayOval>(overlay.Parts[3]);
    ASSERT_TRUE(oval);
    EXPECT_EQ(oval->Position, (MapPoint{100, 200}));
    EXPECT_EQ(oval->Radius, 30);
    EXPECT_TRUE(oval->Fill);
    EXPECT_EQ(oval->PenWidth, 1);
    EXPECT_EQ(oval->PenHeight, 1);
}

TEST_F(OverlayTest, PenSizesAreNumbersOfAtLeastOne)
{
    // The whole number at the start of the text is taken first and then raised to at least 1: 2.5
    // gives 2, while abc gives 0 and so ends as 1.
    const std::tuple<const char*, qint64> cases[] = {
        {"", 1}, {"0", 1}, {"-4", 1}, {"2.5", 2}, {"7px", 7}, {"abc", 1}, {"12", 12},
    };
    for (const auto& [text, expected] : cases) {
        const auto rect = only<OverlayRect>("<rect penwidth=\"" + QByteArray(text) + "\" penheight=\"" + text + "\"/>");
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->PenWidth, expected) << text;
        EXPECT_EQ(rect->PenHeight, expected) << text;
    }
    const auto oval = only<OverlayOval>("<oval penwidth=\"3\" penheight=\"5\"/>");
    EXPECT_EQ(oval->PenHeight, 1) << "ovals have no pen height";
}

TEST_F(OverlayTest, CommonAttributesFollowTheirValueRules)
{
    // Facet and interval are cut to whole numbers and may be negative. The axis is None when
    // missing or empty, X for x in either case, and Y for every other text here. Nothing is
    // trimmed, so " x" with its leading space also gives Y.
    const struct {
        const char* attributes;
        qint64 facet;
        OverlayPart::RepeatAxes axis;
        qint64 interval;
    } cases[] = {
        {"", 0, OverlayPart::RepeatAxes::None, 0},
        {"facet=\"-1\" repeataxis=\"\"", -1, OverlayPart::RepeatAxes::None, 0},
        {"facet=\"-2\" repeataxis=\"X\" repeatinterval=\"-50\"", -2, OverlayPart::RepeatAxes::X, -50},
        {"facet=\"2.9\" repeataxis=\"x\"", 2, OverlayPart::RepeatAxes::X, 0},
        {"repeataxis=\"horizontal\"", 0, OverlayPart::RepeatAxes::Y, 0},
        {"repeataxis=\"y\" repeatinterval=\"10.5\"", 0, OverlayPart::RepeatAxes::Y, 10},
        {"repeataxis=\" x\"", 0, OverlayPart::RepeatAxes::Y, 0},
    };
    for (const auto& c : cases) {
        const auto line = only<OverlayLine>("<line " + QByteArray(c.attributes) + "/>");
        ASSERT_TRUE(line) << c.attributes;
        EXPECT_EQ(line->Facet, c.facet) << c.attributes;
        EXPECT_EQ(line->RepeatAxis, c.axis) << c.attributes;
        EXPECT_EQ(line->RepeatInterval, c.interval) << c.attributes;
        EXPECT_EQ(line->RepeatMax, 0) << "a missing repeatmax gives 0";
    }

    const auto rect = only<OverlayRect>("<rect desc=\" Britain \" red=\"255\" green=\"300\" blue=\"-5\" alpha=\"100\""
                                        " relative=\"T\"/>");
    EXPECT_EQ(rect->Description, " Britain ");
    // Each colour part is limited to 0 to 255, so green 300 becomes 255 and blue -5 becomes 0;
    // alpha is the fourth argument.
    EXPECT_EQ(rect->ForeColor, Colour(255, 255, 0, 100));
    EXPECT_TRUE(rect->Relative);
    // The whole text has to be one of the true words, so a text that merely begins with yes is
    // false. Missing colour parts give 0, alpha included.
    const auto plain = only<OverlayRect>("<rect relative=\"yes please\"/>");
    EXPECT_EQ(plain->ForeColor, Colour(0, 0, 0, 0));
    EXPECT_FALSE(plain->Relative);
}

TEST_F(OverlayTest, OnlyReadableFilesWhoseNamesEndInXmlYieldParts)
{
    const QByteArray content = "<o Name=\"N\"><rect/></o>";
    // Only the last three letters count, in any case and without a dot, so gridxml is read. In
    // broken.xml the name and a rectangle come before the error, yet neither is kept.
    const std::tuple<QString, QByteArray, int> cases[] = {
        {"routes.XML", content, 1},
        {"gridxml", content, 1},
        {"readme.txt", content, 0},
        {"broken.xml", "<o Name=\"N\"><rect/>", 0},
        {"empty.xml", "", 0},
    };
    for (const auto& [name, text, parts] : cases) {
        const QString path = overlayFile(name, text);
        const Overlay overlay(path);
        EXPECT_EQ(overlay.Parts.size(), parts) << name.toStdString();
        EXPECT_EQ(overlay.Name, parts ? "N" : "") << name.toStdString();
        // The path is stored even when nothing was read from the file.
        EXPECT_EQ(overlay.Path, path);
    }
    // A missing file and a null path give an empty overlay instead of an exception.
    EXPECT_TRUE(Overlay(QDir(profile.temporary()).filePath("missing.xml")).Parts.isEmpty());
    EXPECT_TRUE(Overlay(QString()).Parts.isEmpty());
    const Overlay noName(overlayFile("noname.xml", "<o><rect/><line/></o>"));
    EXPECT_EQ(noName.Name, "");
    EXPECT_EQ(noName.Parts.size(), 2);
    EXPECT_FALSE(noName.Enabled);
    EXPECT_EQ(noName.Order, 0);
}

TEST_F(OverlayTest, AFileInAnotherDeclaredEncodingIsDecodedByItsDeclaration)
{
    // The literal is split after \xdf because the e that follows would otherwise be read as
    // another hex digit. These bytes are not valid UTF-8, so the text comes out right only if the
    // declared encoding is used.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                              "<o Name=\"Stra\xdf" "e\"><rect desc=\"M\xfc" "hle\"/></o>";
    const Overlay overlay(overlayFile("latin.xml", latin1));
    EXPECT_EQ(overlay.Name, QStringLiteral("Straße"));
    ASSERT_EQ(overlay.Parts.size(), 1);
    EXPECT_EQ(overlay.Parts[0]->Description, QStringLiteral("Mühle"));

    // The byte order mark for little-endian UTF-16; the explicit length makes it exactly two
    // bytes.
    QByteArray utf16 = QByteArray("\xff\xfe", 2);
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><o Name=\"Ter Mur ü\"><oval/></o>");
    // QString counts 16-bit units, hence two bytes for each. They are copied in the machine's own
    // order, which fits the mark on a little-endian machine.
    utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const Overlay wide(overlayFile("wide.xml", utf16));
    EXPECT_EQ(wide.Name, QStringLiteral("Ter Mur ü"));
    EXPECT_EQ(wide.Parts.size(), 1);
}

} // namespace
