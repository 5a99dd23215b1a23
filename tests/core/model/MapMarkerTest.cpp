/*
 * Checks how a line of a marker file becomes a MapMarker, how facet numbers convert and how a
 * marker finds its picture. A line with a tab is read as six tab-separated fields; other lines are
 * read in the legacy form, with the icon between marks and numbers behind it. A line that fits
 * neither throws, with a different exception for each form. Icon pictures come from the list
 * handed to the constructor or to setStrIcon.
 */
#include "TestProfile.h"
#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerFacet.h"
#include "core/model/MarkerIcon.h"

using namespace core::app;
using namespace core::model;

namespace {

struct MarkerFields {
    const char* icon;
    qint64 x, y, facet;
    const char* description;
    const char* identifier;
};

// The line under test goes into each message, since a failure inside this helper would not show
// which table row caused it.
void expectFields(const MapMarker& m, const MarkerFields& e, const QString& line)
{
    const std::string where = line.toStdString();
    EXPECT_EQ(m.strIcon(), e.icon) << where;
    EXPECT_EQ(m.X, e.x) << where;
    EXPECT_EQ(m.Y, e.y) << where;
    EXPECT_EQ(m.Facet.value(), e.facet) << where;
    EXPECT_EQ(m.Description, e.description) << where;
    EXPECT_EQ(m.Identifier, e.identifier) << where;
}

// The fields are icon, x, y, facet, description and identifier; anything after the sixth is
// ignored. A tab decides the form, so "+bank:" keeps its marks here. Numbers are read as far as
// they go and cut towards zero: "7px" gives 7, "-3.7" gives -3 and "abc" gives 0.
TEST(MarkerLineTest, TabLinesGiveSixFieldsAsTheyStand)
{
    const std::pair<const char*, MarkerFields> cases[] = {
        {"bank\t1500\t1600\t1\tBank of Britain\tCities", {"bank", 1500, 1600, 1, "Bank of Britain", "Cities"}},
        {"bank\t1500\t1600\t1\tBank of Britain\tCities\textra", {"bank", 1500, 1600, 1, "Bank of Britain", "Cities"}},
        {"+bank:\t12.9\t-3.7\tx\t a: b \t", {"+bank:", 12, -3, 0, " a: b ", ""}},
        {"\t\t\t\t\t", {"", 0, 0, 0, "", ""}},
        {"moon\tabc\t7px\t-1\tnowhere\tc", {"moon", 0, 7, -1, "nowhere", "c"}},
    };
    for (const auto& [line, expected] : cases)
        expectFields(MapMarker(QString::fromUtf8(line), {}), expected, QString::fromUtf8(line));
}

// Empty fields count, so five tabs alone make a marker, while a single tab gives two fields and
// throws.
TEST(MarkerLineTest, ATabLineOfFewerThanSixFieldsGivesNoMarker)
{
    for (const char* line : {"bank\t1500\t1600\t1\tBank", "bank\t1", "\t"})
        EXPECT_THROW(MapMarker(QString::fromUtf8(line), {}), OutOfBoundsException) << line;
}

// Behind the icon come three numbers parted by single blanks, and the rest is the description with
// its own blanks and colons untouched. The identifier stays empty because the legacy form has no
// place for it.
TEST(MarkerLineTest, LegacyLinesTakeTheIconBetweenItsMarksAndTheRestAsDescription)
{
    const std::pair<const char*, MarkerFields> cases[] = {
        {"+bank: 1500 1600 1 Bank of Britain", {"bank", 1500, 1600, 1, "Bank of Britain", ""}},
        {"+bank: 1500 1600 1 two  blanks kept ", {"bank", 1500, 1600, 1, "two  blanks kept ", ""}},
        {"+ab: 1 2 3", {"ab", 1, 2, 3, "", ""}},
        {"+ab: 1 2 3 ", {"ab", 1, 2, 3, "", ""}},
        {"+: 1 2 3 short icon", {"", 1, 2, 3, "short icon", ""}},
        {"+bank: 12.9 -3.7 1 x", {"bank", 12, -3, 1, "x", ""}},
        // Icon names with blanks: the name runs from after the first character to the first ": ".
        {"-point of interest: 1967 946 0 North Gate", {"point of interest", 1967, 946, 0, "North Gate", ""}},
        {"-merchants guild: 2000 557 1 Guildhall", {"merchants guild", 2000, 557, 1, "Guildhall", ""}},
        {"+a b: 1 2 3", {"a b", 1, 2, 3, "", ""}},
        {"+a b: 1 2 3 desc: with colon", {"a b", 1, 2, 3, "desc: with colon", ""}},
    };
    for (const auto& [line, expected] : cases)
        expectFields(MapMarker(QString::fromUtf8(line), {}), expected, QString::fromUtf8(line));
}

// A legacy line without numbers where x, y and the facet belong is no marker, not one at 0, 0.
TEST(MarkerLineTest, ALegacyLineWithoutItsNumbersGivesNoMarker)
{
    // Unlike the tab form, a word in place of a number is refused here instead of read as 0. A
    // doubled blank leaves an empty field where a number belongs, so "+b:  5 6 7" and "+gate: 1 2
    // 3" fail too, and "12:30 meeting" has no blank after its colon to end an icon name.
    for (const char* line : {"+b:  5 6 7", "note:", "+bank: 1500 1600", "+bank: x 1600 1", "+bank: 1500 1600 north",
                             "-point of interest 1967 946 0 North Gate", "12:30 meeting", "+gate: 1 2  3"})
        EXPECT_THROW(MapMarker(QString::fromUtf8(line), {}), InvalidArgumentException) << line;
}

// A marker facet is the map facet plus one, except that marker facet 0 stands for two maps and
// converts to map facet 1. The way back is therefore not exact: 0 becomes 1, and 1 becomes marker
// facet 2. Numbers beyond the known names show the map number, so 7 is "Facet 6".
TEST(MarkerFacetTest, NamesAndConversionsFollowTheMarkerNumbering)
{
    const std::tuple<qint64, const char*, qint64> cases[] = {
        // marker facet, name, map facet
        {0, "Fel/Tram", 1}, {1, "Felucca", 0}, {2, "Trammel", 1}, {3, "Ilshenar", 2}, {4, "Malas", 3},
        {5, "Tokuno", 4},   {6, "TerMur", 5},  {7, "Facet 6", 6}, {-1, "Unknown", -2},
    };
    for (const auto& [markerFacet, name, mapFacet] : cases) {
        MapMarker m(0, 0, MarkerFacet(markerFacet), "", "", "", {});
        EXPECT_EQ(m.FacetName(), name) << markerFacet;
        EXPECT_EQ(core::model::MarkerFacetToMapFacet(MarkerFacet(markerFacet)), mapFacet) << markerFacet;
    }
    const std::pair<qint64, qint64> toMarker[] = {{0, 1}, {1, 2}, {5, 6}, {6, 7}, {-1, 0}};
    for (const auto& [mapFacet, markerFacet] : toMarker)
        EXPECT_EQ(core::model::MapFacetToMarkerFacet(mapFacet).value(), markerFacet) << mapFacet;
}

class MarkerIconTest : public ProfileTest {
protected:
    // The picture has a single colour, so one pixel is enough to tell which icon a marker took.
    static QImage picture(QRgb colour)
    {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }
};

TEST_F(MarkerIconTest, TheLastIconOfTheNameWinsWhateverTheCase)
{
    const QImage first = picture(qRgb(255, 0, 0));
    const QImage last = picture(qRgb(0, 0, 255));
    const MarkerIconList icons{std::make_shared<MarkerIcon>("bank", "bank", first),
                               std::make_shared<MarkerIcon>("moongate", "moongate", picture(qRgb(0, 255, 0))),
                               std::make_shared<MarkerIcon>("Bank", "Bank", last)};
    // "BANK" fits both the first and the third icon; the blue one must win because it stands later
    // in the list.
    MapMarker marker(1, 2, MarkerFacet::Felucca, "BANK", "", "", icons);
    EXPECT_EQ(marker.Icon, last);

    marker.setStrIcon("moongate", icons);
    EXPECT_EQ(marker.Icon.pixel(0, 0), qRgb(0, 255, 0));

    // No icon of that name: the picture stays as it was.
    marker.setStrIcon("nothing", icons);
    EXPECT_EQ(marker.strIcon(), "nothing");
    EXPECT_EQ(marker.Icon.pixel(0, 0), qRgb(0, 255, 0));
    // A new marker has no earlier picture to keep, so an unknown name leaves it with a null image.
    EXPECT_TRUE(MapMarker(1, 2, MarkerFacet::Felucca, "nothing", "", "", icons).Icon.isNull());
}

} // namespace
