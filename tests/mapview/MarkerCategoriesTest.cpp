/*
 * Checks which marker categories the canvas shows, how that choice is stored, and what adding a
 * marker quickly does to it. Known categories come from the application's MarkerIDs, a choice goes
 * in through SetVisibleMarkers, and the results are read back from both the canvas and the
 * settings, where the names are joined by "|". The quick-add tests follow a new marker through the
 * application's list, the user's pack on disk and the stored choice, and check that a refused one
 * leaves no trace in them.
 */
#include "MapCanvasFixture.h"
#include "MessageBoxAnswer.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"

#include <QDir>
#include <QFile>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

class MarkerCategoriesTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        knowCategories({"Towns", "Dungeons", "Shrines"});
    }

    // Replaces the whole dictionary, so a second call within a test acts like a changed pack
    // folder. The order of the names matters: the canvas lists its visible categories in this
    // order, not in that of the choice.
    static void knowCategories(const QStringList& names)
    {
        auto known = std::make_shared<TextDictionary<QString>>();
        for (const QString& name : names)
            known->insert(name, name.toLower() + ".xml");
        App::instance()->MarkerIDs = known;
    }

    static TextDictionary<bool> chosen(const QStringList& names)
    {
        TextDictionary<bool> dictionary;
        for (const QString& name : names)
            dictionary.insert(name, true);
        return dictionary;
    }

    QString markersFolder() const { return QDir(profile.resourceFolder()).filePath("Markers"); }

    int logLinesStarting(const QString& start) const
    {
        int count = 0;
        // startsWith gives a bool, which adds 0 or 1.
        for (const QString& line : profile.logMessages())
            count += line.startsWith(start);
        return count;
    }
};

TEST_F(MarkerCategoriesTest, ChoiceKeepsKnownCategoriesInTheirOrderAndComesBackFromTheFile)
{
    // The choice differs from the known names in letter case and order, and holds an unknown name
    // and the internal category. Only shrines and towns survive, in the spelling and order of
    // MarkerIDs: Towns, Shrines.
    canvas().SetVisibleMarkers(chosen({"shrines", "NoSuchPack", "$Internal$", "towns"}));
    EXPECT_EQ(canvas().VisibleMarkers(), (QStringList{"Towns", "Shrines"}));
    EXPECT_EQ(stored("VisibleMarkers"), "Towns|Shrines");

    // A new run reads the file: the same categories are shown.
    store = &profile.loadSettings();
    canvas().LoadSettings();
    EXPECT_EQ(canvas().VisibleMarkers(), (QStringList{"Towns", "Shrines"}));
    EXPECT_TRUE(canvas().IsVisible("shrines"));
    EXPECT_FALSE(canvas().IsVisible("Dungeons"));
    // The internal category is visible although it was dropped from the stored list, and its
    // letter case does not count.
    EXPECT_TRUE(canvas().IsVisible("$INTERNAL$"));

    canvas().SetVisibleMarkers(chosen({"Elsewhere"}));
    EXPECT_EQ(stored("VisibleMarkers"), "");
    EXPECT_TRUE(canvas().IsVisible("$Internal$"));
}

TEST_F(MarkerCategoriesTest, NewPackIsShownOnceAndOnlyOnce)
{
    knowCategories({"Towns"});
    canvas().EnableNewMarkerPacks(); // first start: nothing is new
    EXPECT_TRUE(canvas().VisibleMarkers().isEmpty());
    EXPECT_EQ(stored("KnownMarkerPacks"), "Towns");

    canvas().SetVisibleMarkers(chosen({"Towns"}));
    knowCategories({"Towns", "Dungeons"}); // a pack put into the folder between two starts
    // Towns was recorded by the first call, so only Dungeons counts as new. It is added to the
    // choice already made instead of replacing it.
    canvas().EnableNewMarkerPacks();
    EXPECT_EQ(canvas().VisibleMarkers(), (QStringList{"Towns", "Dungeons"}));
    EXPECT_EQ(stored("VisibleMarkers"), "Towns|Dungeons");
    EXPECT_EQ(stored("KnownMarkerPacks"), "Towns|Dungeons");

    // The user hides it; the next start knows it and leaves it hidden.
    canvas().SetVisibleMarkers(chosen({"Towns"}));
    canvas().EnableNewMarkerPacks();
    EXPECT_EQ(canvas().VisibleMarkers(), (QStringList{"Towns"}));
    // Three calls were made and one line was logged: neither the first start nor the call after
    // hiding Dungeons announces a pack.
    EXPECT_EQ(logLinesStarting("New marker pack, showing it: "), 1);
    EXPECT_TRUE(profile.logMessages().contains("New marker pack, showing it: Dungeons"));
}

TEST_F(MarkerCategoriesTest, QuickAddWritesTheUsersPackAndShowsItsCategory)
{
    QDir().mkpath(markersFolder());
    // Emptied so that the size of 1 and first() below can only mean the marker added here. The
    // scene gets a pointer to this same list, not a copy.
    App::instance()->Markers.clear();
    canvas().Scene().myMarkers = &App::instance()->Markers;
    canvas().SetVisibleMarkers(chosen({"Towns"}));

    canvas().QuickAddMarker("Mine entrance", MapPoint{120, 80}, "");

    // A reference, so last() further down also sees the markers added later in the test.
    const auto& markers = App::instance()->Markers;
    ASSERT_EQ(markers.size(), 1);
    const MapMarker& added = *markers.first();
    EXPECT_EQ(added.Description, "Mine entrance");
    EXPECT_EQ(added.Identifier, "My Markers");
    // The empty icon name passed in became OTHER; a given name such as "bank" below is kept.
    EXPECT_EQ(added.strIcon(), "OTHER");
    EXPECT_EQ(added.Facet, MarkerFacet::Felucca); // the facet shown, never both
    EXPECT_TRUE(added.UserFile);
    const QByteArray pack = readFile(QDir(markersFolder()).filePath("user.xml"));
    EXPECT_TRUE(pack.contains("Name=\"Mine entrance\"")) << pack.toStdString();
    EXPECT_TRUE(pack.contains("Identifier=\"My Markers\""));
    EXPECT_TRUE(App::instance()->HasID("my markers"));
    // The marker itself is written to user.xml, while MarkerIDs gets a path named after the
    // category.
    EXPECT_EQ(App::instance()->MarkerIDs->value("My Markers"), QDir(markersFolder()).filePath("My Markers.xml"));
    EXPECT_EQ(stored("VisibleMarkers"), "Towns|My Markers");

    // Into a category already shown: the choice stays as it was.
    store->SetValue("quickaddcategory", " Towns ");
    canvas().QuickAddMarker("Bank", MapPoint{1, 2}, "bank");
    EXPECT_EQ(markers.last()->Identifier, " Towns "); // used as read, blanks included
    EXPECT_EQ(markers.last()->strIcon(), "bank");
    // Blanks alone count as no category and give My Markers, unlike " Towns " above, which has
    // some text in it.
    store->SetValue("quickaddcategory", "   ");
    canvas().QuickAddMarker("Gate", MapPoint{1, 2}, "");
    EXPECT_EQ(markers.last()->Identifier, "My Markers");
}

TEST_F(MarkerCategoriesTest, QuickAddRefusesACategoryHoldingTheSeparator)
{
    QDir().mkpath(markersFolder());
    // The stored choice joins names with "|", so this one category would be read back as two,
    // Mines and Caves.
    store->SetValue("quickaddcategory", "Mines|Caves");
    // Has to exist before the call, so that the message box raised by it is recorded in seen.
    MessageBoxAnswer answer;
    canvas().QuickAddMarker("Entrance", MapPoint{10, 10}, "");
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen.first().text.contains("\"|\"")) << answer.seen.first().text.toStdString();
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(markersFolder()).filePath("user.xml")));
    EXPECT_FALSE(App::instance()->HasID("Mines|Caves"));
    EXPECT_EQ(stored("VisibleMarkers"), "");
}

TEST_F(MarkerCategoriesTest, QuickAddThatCannotWriteShowsWhyAndAddsNothing)
{
    // No Markers folder: the user's pack cannot be written.
    MessageBoxAnswer answer;
    canvas().QuickAddMarker("Entrance", MapPoint{10, 10}, "");
    ASSERT_EQ(answer.seen.size(), 1);
    const QString& told = answer.seen.first().text;
    EXPECT_TRUE(told.startsWith("Could Not Add Marker to XML File: ")) << told.toStdString();
    EXPECT_TRUE(told.endsWith("(the Markers folder does not exist)")) << told.toStdString();
    EXPECT_EQ(answer.seen.first().window, canvas().window()) << "the map's window owns the notice";
    // A failed write must leave the memory untouched too. Otherwise the marker would be on the map
    // until the program ends and be gone at the next start.
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_FALSE(App::instance()->HasID("My Markers"));
    EXPECT_FALSE(canvas().IsVisible("My Markers"));
}

TEST_F(MarkerCategoriesTest, GetIconTakesTheFirstOfTheName)
{
    QImage first(4, 4, QImage::Format_ARGB32);
    first.fill(Qt::red);
    QImage second(8, 8, QImage::Format_ARGB32);
    second.fill(Qt::blue);
    auto& icons = App::instance()->Icons;
    // The two names differ only in letter case, so both match "Bank"; the sizes tell which was
    // taken, and 4 × 4 means the first in the list.
    icons = {std::make_shared<MarkerIcon>("bank", "Bank", first), std::make_shared<MarkerIcon>("BANK", "Bank", second)};
    EXPECT_EQ(canvas().GetIcon("Bank").size(), QSize(4, 4));
    EXPECT_TRUE(canvas().GetIcon("moongate").isNull());
}

} // namespace
