/*
 * Runs a ResourceLoader over small folders of pictures and XML files and compares what it leaves
 * behind with exact expectations. The fixture tests write their input first, then call one load
 * step or the whole Run, then read three places: the App singleton for the loaded data, the shared
 * SplashProgress for status and counts, and the profile's log. Status texts and log lines are
 * compared literally, so rewording one in the loader breaks tests here. The facet list is supplied
 * through the loader's RefreshFacetList function, so a full run needs no real map files.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/log/DebugLog.h"
#include "core/model/HouseIconTable.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// Saves a 4 by 4 picture of one colour; the colour later tells which of two files was loaded.
// ASSERT_TRUE leaves only this helper, so after a failed save the calling test is marked failed
// but still carries on.
void writePicture(const QString& path, QColor colour)
{
    // QImage::save does not create folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    // The format is named outright, so it does not depend on how the file name ends.
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Fixture that gives a test its own resource folder, loaded settings and a loader tied to a
// progress object the test can read.
class ResourceLoaderTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        App::instance()->LogAll = true;
        // App is reached through a singleton, so a new empty table keeps categories of an earlier
        // test out of the key lists compared below.
        App::instance()->MarkerIDs = std::make_shared<TextDictionary<QString>>();
    }

    QString resource(const QString& relative) const { return QDir(profile.resourceFolder()).filePath(relative); }

    // A facet list of one facet whose pictures are files of this test.
    void listOneFacet(bool readable = true)
    {
        const QString flat = resource("Maps/felucca.png");
        const QString rotated = resource("Maps/felucca_rot.png");
        if (readable) {
            writePicture(flat, Qt::blue);
            writePicture(rotated, Qt::blue);
        }
        // The paths are captured by value because the function runs after this method has returned
        // and is also copied into a second loader. A call builds a new MapFacet, so a facet loaded
        // by an earlier run is not carried over.
        loader.RefreshFacetList = [flat, rotated] { modFacets::Facets() = {std::make_shared<MapFacet>(0, flat, rotated)}; };
    }

    // Must stay declared before the loader: members are initialised in order of declaration, and
    // the loader's initialiser uses this pointer.
    std::shared_ptr<SplashProgress> progress = std::make_shared<SplashProgress>();
    ResourceLoader loader{progress};
};

TEST(ResourceLoaderNames, FieldsAndPictureRule)
{
    struct Case {
        const char* name;
        const char* key;
        bool picture;
    };
    // Names are split at dots. The key is the first field, and the picture rule looks at the
    // second, ignoring case: "Tower.png.bak" counts as a picture, while "Small.Tower.png" does not
    // because its second field is "Tower". A name starting with a dot has an empty key yet can
    // still be a picture. "flag_2x.png" passes here; leaving out double-size pictures is the
    // business of LoadIcons.
    const Case cases[] = {
        {"Tower.png", "Tower", true},       {"Tower.PNG", "Tower", true},  {"Tower.png.bak", "Tower", true},
        {"Small.Tower.png", "Small", false}, {"Tower", "Tower", false},    {".png", "", true},
        {"flag_2x.png", "flag_2x", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceLoader::NameField(c.name, 0), c.key) << c.name;
        EXPECT_EQ(ResourceLoader::IsPictureName(c.name), c.picture) << c.name;
    }
}

TEST_F(ResourceLoaderTest, HousesTakeCustomPicturesOverClassicOnesIgnoringCase)
{
    writePicture(resource("Icons/houses/Tower.png"), Qt::red);
    writePicture(resource("Icons/houses/Keep.png"), Qt::red);
    writeFile(resource("Icons/houses/readme.txt"), "not a picture");
    // Differs from the classic file in case alone, so it must replace that picture instead of
    // adding a fourth entry.
    writePicture(resource("Icons/houses/custom/tower.png"), Qt::green);
    writePicture(resource("Icons/houses/custom/Villa.png"), Qt::green);

    loader.LoadHouses();

    const HouseIconTable& houses = *App::instance()->HouseIcons;
    // The replaced entry keeps the spelling that came first: the custom file is "tower.png", but
    // the key stays "Tower".
    EXPECT_EQ(houses.keys(), (QStringList{"Keep", "Tower", "Villa"}));
    EXPECT_EQ(houses.value("TOWER").pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(houses.value("Keep").pixelColor(0, 0), QColor(Qt::red));
    // The second pass counts the custom folder alone; its last entry is the second.
    EXPECT_EQ(progress->intProgressMax(), 2);
    EXPECT_EQ(progress->intProgress(), 2);
    EXPECT_EQ(progress->strStatus(), "Loading Custom Houses...");
    const QStringList log = profile.logMessages();
    // The log names directory entries, not just pictures, which is why the subfolder "custom" and
    // the text file are expected too.
    for (const char* name : {"custom", "Keep.png", "Tower.png", "readme.txt", "tower.png", "Villa.png"})
        EXPECT_TRUE(log.contains(QStringLiteral("Found House Icon: ") + name)) << name;
}

TEST_F(ResourceLoaderTest, NoHousesFolderLeavesAnEmptyTable)
{
    writePicture(resource("Icons/flag.png"), Qt::red);
    loader.LoadHouses();
    // The table must exist even without a folder, since it is dereferenced on the next line.
    ASSERT_TRUE(App::instance()->HouseIcons);
    EXPECT_TRUE(App::instance()->HouseIcons->isEmpty());
    // The status stays at the classic pass, so the custom pass is never announced when the houses
    // folder is missing.
    EXPECT_EQ(progress->strStatus(), "Loading Classic Houses...");
}

TEST_F(ResourceLoaderTest, IconsLeaveOutDoubleSizePicturesAndOtherFiles)
{
    writePicture(resource("Icons/flag.png"), Qt::red);
    writePicture(resource("Icons/flag_2x.png"), Qt::red);
    // A second spelling of the suffix, to show that the double-size rule ignores case.
    writePicture(resource("Icons/Flag_2X.png"), Qt::red);
    writePicture(resource("Icons/Bank.PNG"), Qt::yellow);
    writeFile(resource("Icons/notes.txt"), "x");

    loader.LoadIcons();

    QStringList names;
    for (const auto& icon : App::instance()->Icons) {
        names << icon->Name;
        EXPECT_EQ(icon->Display, icon->Name);
        EXPECT_FALSE(icon->Image.isNull());
    }
    EXPECT_EQ(names, (QStringList{"Bank", "flag"}));
    EXPECT_EQ(progress->strStatus(), "Loading Marker Icons...");
    // Progress counts directory entries rather than icons: two icons are kept, but the double-size
    // pictures and the text file bring the maximum to 5.
    EXPECT_EQ(progress->intProgressMax(), 5);
    const QStringList log = profile.logMessages();
    EXPECT_TRUE(log.contains("Found Icon: notes.txt"));
    EXPECT_TRUE(log.contains("Found Icon: flag.png"));
    // Double-size pictures are passed over without a log line, unlike the text file, which is
    // logged and then not loaded.
    EXPECT_FALSE(log.join('\n').contains("_2x", Qt::CaseInsensitive));
}

TEST_F(ResourceLoaderTest, MarkerPacksFillTheListAndTheCategories)
{
    writeFile(resource("Markers/.hidden.xml"), "<Pack Name=\"Hidden\"><Marker Name=\"h\"/></Pack>");
    writeFile(resource("Markers/Broken.xml"), "<Pack Name=\"Broken\"><Marker");
    // Shares its pack name with Dungeons.xml except for case, and carries an Identifier that must
    // have no effect outside user.xml.
    writeFile(resource("Markers/dungeons2.xml"),
              "<Pack Name=\"DUNGEONS\"><Marker Name=\"Second\" X=\"5\" Y=\"6\" Icon=\"d\" Facet=\"1\" Identifier=\"Ignored\"/></Pack>");
    writeFile(resource("Markers/Dungeons.xml"),
              "<?xml version=\"1.0\"?>\n<Pack Name=\"Dungeons\" Revision=\"2\">\n"
              "  <Marker Name=\"Deep\" X=\"12.9\" Y=\"-3.5\" Icon=\"cave\">Bring a torch</Marker>\n"
              "  <Other Name=\"Far\" X=\"100\" Y=\"200\" Icon=\"cave\" Facet=\"9\"/>\n</Pack>");
    writeFile(resource("Markers/Empty.xml"), "<Pack Name=\"Empty\"/>");
    writeFile(resource("Markers/notes.txt"), "x");
    writeFile(resource("Markers/user.xml"),
              "<Pack Name=\"user\" Revision=\"1.0\"><Marker Name=\"Mine\" X=\"1\" Y=\"2\" Icon=\"pick\" Facet=\"3\" Identifier=\"Mines\"/>"
              "<Marker Name=\"Mine too\" X=\"3\" Y=\"4\" Icon=\"pick\" Facet=\"3\" Identifier=\"\"/></Pack>");

    loader.LoadMarkers();

    const App& app = *App::instance();
    // The fields a marker is expected to have, in list order; identifier is the category it
    // belongs to and user tells whether it came from user.xml.
    struct Expected {
        const char* description;
        qint64 x, y, facet;
        const char* identifier;
        bool user;
        const char* info;
    };
    // Fractions are cut toward zero, so "12.9" gives 12 and "-3.5" gives -3, not -4. A missing
    // Facet gives 0, an element need not be called Marker, and its text becomes Info. In user.xml
    // the Identifier attribute replaces the pack name, and an empty one falls back to it, hence
    // "Mines" and then "user".
    const Expected expected[] = {
        {"Deep", 12, -3, 0, "Dungeons", false, "Bring a torch"}, {"Far", 100, 200, 9, "Dungeons", false, ""},
        {"Second", 5, 6, 1, "DUNGEONS", false, ""},            {"Mine", 1, 2, 3, "Mines", true, ""},
        {"Mine too", 3, 4, 3, "user", true, ""},
    };
    // Stops the test on a wrong size, because the loop indexes the list by the expected rows.
    ASSERT_EQ(app.Markers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MapMarker& m = *app.Markers.at(qsizetype(i));
        const Expected& e = expected[i];
        EXPECT_EQ(m.Description, e.description);
        EXPECT_EQ(m.X, e.x) << e.description;
        EXPECT_EQ(m.Y, e.y) << e.description;
        EXPECT_EQ(m.Facet.value(), e.facet) << e.description;
        EXPECT_EQ(m.Identifier, e.identifier) << e.description;
        EXPECT_EQ(m.UserFile, e.user) << e.description;
        EXPECT_EQ(m.Info, e.info) << e.description;
    }
    // "DUNGEONS" adds no key because keys ignore case, and an empty pack still brings its
    // category. The pack name "user" is absent although a marker falls back to it; the user file
    // contributes "Mines" from its Identifier. Broken and hidden packs bring nothing.
    EXPECT_EQ(app.MarkerIDs->keys(), (QStringList{"Dungeons", "Empty", "Mines"}));
    // The first pack of a name keeps the path; dungeons2.xml, read later, does not replace it.
    EXPECT_EQ(app.MarkerIDs->value("dungeons"), resource("Markers/Dungeons.xml"));
    EXPECT_EQ(app.MarkerIDs->value("Mines"), resource("Markers/user.xml"));
    // Hidden, broken and non-XML files count as entries as well, which makes seven.
    EXPECT_EQ(progress->intProgressMax(), 7);
    EXPECT_EQ(progress->intProgress(), 7);

    const QStringList log = profile.logMessages();
    EXPECT_TRUE(log.contains("Loading Markers from: " + resource("Markers")));
    EXPECT_TRUE(log.contains("Loading Marker XML: Broken.xml"));
    EXPECT_TRUE(log.contains("Error loading marker file."));
    // The number in brackets is the count of markers, not the Revision: both are 2 here, but the
    // pack of 25 markers in a later test has no Revision and logs [25].
    EXPECT_TRUE(log.contains("Loading pack Dungeons[2]"));
    EXPECT_TRUE(log.contains("Loading pack Empty[0]"));
    EXPECT_FALSE(log.contains("Loading Marker XML: .hidden.xml"));
    EXPECT_FALSE(log.contains("Loading Marker XML: notes.txt"));
}

// A pack is read piece by piece; one that proves broken, or nested too deep, only after its first
// markers gives none of them and brings no category, and the packs beside it still load.
TEST_F(ResourceLoaderTest, APackBrokenAfterItsFirstMarkersGivesNoneOfThem)
{
    // Wraps the text in 63 elements. Pack is level 1 and Marker level 2, so these take levels 3 to
    // 65. The XML stays well formed, which leaves the depth as the reason for refusing it.
    QByteArray deep = "x";
    for (int level = 3; level <= 65; ++level)
        deep = "<n>" + deep + "</n>";
    writeFile(resource("Markers/a.xml"), "<Pack Name=\"Good\"><Marker Name=\"Kept\" X=\"1\" Y=\"2\"/></Pack>");
    writeFile(resource("Markers/b.xml"), "<Pack Name=\"Late\"><Marker Name=\"Early\" X=\"1\" Y=\"2\"/><Marker Name=\"x\"");
    writeFile(resource("Markers/c.xml"), "<Pack Name=\"Deep\"><Marker Name=\"Early\"/><Marker Name=\"d\">" + deep + "</Marker></Pack>");
    // The user file takes its categories from its markers, so this checks that "Mine" is not
    // registered when the file breaks off afterwards.
    writeFile(resource("Markers/user.xml"), "<Pack Name=\"user\"><Marker Name=\"Early\" Identifier=\"Mine\"/><Marker");

    loader.LoadMarkers();

    ASSERT_EQ(App::instance()->Markers.size(), 1);
    EXPECT_EQ(App::instance()->Markers.at(0)->Description, "Kept");
    EXPECT_EQ(App::instance()->MarkerIDs->keys(), QStringList{"Good"});
    // One line for each of b.xml, c.xml and user.xml.
    EXPECT_EQ(profile.logMessages().count("Error loading marker file."), 3);
}

TEST_F(ResourceLoaderTest, StatusNamesThePackAndItsPlaceAmongTheEntries)
{
    writeFile(resource("Markers/a.txt"), "x");
    writeFile(resource("Markers/b.txt"), "x");
    QByteArray pack = "<Pack Name=\"Dungeons\">";
    for (int i = 0; i < 25; ++i)
        pack += "<Marker Name=\"m\" X=\"1\" Y=\"1\" Icon=\"i\" Facet=\"0\"/>";
    writeFile(resource("Markers/Dungeons.xml"), pack + "</Pack>");
    // Adds n04.txt to n10.txt, seven files that sort after the pack, for ten entries in all.
    for (int i = 4; i <= 10; ++i)
        writeFile(resource(QStringLiteral("Markers/n%1.txt").arg(i, 2, 10, QLatin1Char('0'))), "x");

    loader.LoadMarkers();

    // Both numbers are one higher than the entry's place and the total: the third of ten entries
    // shows as 4/11, and a lone file in the next test as 2/2.
    EXPECT_EQ(progress->strStatus(), "Loading [Dungeons 4/11]");
    EXPECT_EQ(progress->intProgress(), 3); // the last entry read; the other seven are skipped
    const QStringList log = profile.logMessages();
    EXPECT_LT(log.indexOf("Loading Marker XML: Dungeons.xml"), log.indexOf("Loading pack Dungeons[25]"));
}

TEST_F(ResourceLoaderTest, StatusShowsPackNamesAsTheyStand)
{
    // These names contain sequences that QString::arg would treat as place markers. If the name
    // were inserted before the numbers, "50%1off" could turn into "502off".
    for (const char* name : {"50%1off", "%2%3", "100%", "%L1 sale"}) {
        SCOPED_TRACE(name);
        // Clears the pack of the previous round; otherwise the total would grow and the status
        // would no longer end in 2/2.
        QDir(resource("Markers")).removeRecursively();
        writeFile(resource(QStringLiteral("Markers/") + name + ".xml"), "<Pack Name=\"p\"/>");
        loader.LoadMarkers();
        EXPECT_EQ(progress->strStatus(), QStringLiteral("Loading [") + name + " 2/2]");
    }
}

TEST_F(ResourceLoaderTest, NoMarkersFolderLoadsAndLogsNothing)
{
    loader.LoadMarkers();
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_TRUE(App::instance()->MarkerIDs->isEmpty());
    // The status is published even though there is no folder to read, while the log line with the
    // path is not written.
    EXPECT_EQ(progress->strStatus(), "Loading Markers...");
    EXPECT_FALSE(profile.logMessages().join('\n').contains("Loading Markers from"));
}

TEST_F(ResourceLoaderTest, OverlaysTakeTheirOptionsFromKeysOfTheirFileNames)
{
    writeFile(resource("Overlays/Dungeons.xml"),
              "<Overlay Name=\"Dungeon walls\"><rect x=\"1\" y=\"2\" w=\"3\" h=\"4\"/></Overlay>");
    writeFile(resource("Overlays/notes.txt"), "x");
    QDir().mkpath(resource("Overlays/Extra"));
    AppSettings& store = *App::instance()->mySettings;
    // Option keys are built from the full file name, extension included. A text file serves here
    // to show that an entry without overlay content still receives its options. The differing case
    // of "True" and "TRUE" must not matter.
    store.SetValue("overlay_notes.txt_enabled", QStringLiteral("True"));
    store.SetValue("overlay_notes.txt_order", QStringLiteral("7"));
    store.SetValue("overlay_notes.txt_overridecolor", QStringLiteral("TRUE"));
    store.SetValue("overlay_notes.txt_color_red", QStringLiteral("10"));
    store.SetValue("overlay_notes.txt_color_alpha", QStringLiteral("200"));

    loader.LoadOverlays();

    const auto& overlays = App::instance()->AllOverlays;
    // Every entry of the folder yields an overlay, in name order: Dungeons.xml, the subfolder
    // Extra, then notes.txt.
    ASSERT_EQ(overlays.size(), 3);
    EXPECT_EQ(overlays[0]->Name, "Dungeon walls");
    EXPECT_EQ(overlays[0]->Parts.size(), 1);
    EXPECT_FALSE(overlays[0]->Enabled);
    EXPECT_EQ(overlays[0]->Order, 0);
    EXPECT_TRUE(overlays[1]->Name.isEmpty()); // the subfolder Extra
    EXPECT_TRUE(overlays[2]->Parts.isEmpty());
    EXPECT_TRUE(overlays[2]->Enabled);
    EXPECT_EQ(overlays[2]->Order, 7);
    EXPECT_TRUE(overlays[2]->OverrideColor);
    // Green and blue were never stored and are read as 0, next to the stored red 10 and alpha 200.
    EXPECT_EQ(overlays[2]->OverrideColorValue, Colour(10, 0, 0, 200));
    EXPECT_EQ(progress->intProgressMax(), 3);
    EXPECT_EQ(progress->strStatus(), "Loading notes.txt...");
    EXPECT_TRUE(profile.logMessages().contains("Loading Overlays from: " + resource("Overlays")));

    // A new overlay's options reach the file with the defaults as read.
    store.Save();
    const QByteArray file = readFile(profile.settingsFile());
    // Each piece runs from the end of the key across the closing quote into the value, so one
    // search proves that the key and its default stand together in the file.
    for (const char* key : {"enabled\" valuestring=\"false", "order\" valuestring=\"0", "overridecolor\" valuestring=\"false",
                            "color_red\" valuestring=\"0", "color_green\" valuestring=\"0", "color_blue\" valuestring=\"0",
                            "color_alpha\" valuestring=\"0"})
        EXPECT_TRUE(file.contains(QByteArray("overlay_Dungeons.xml_") + key)) << key;
}

TEST_F(ResourceLoaderTest, EmptyOverlaysFolderStillLogsItsPath)
{
    QDir().mkpath(resource("Overlays"));
    loader.LoadOverlays();
    EXPECT_TRUE(App::instance()->AllOverlays.isEmpty());
    // An empty folder is not treated like a missing one: its path is logged and the maximum is set
    // to 0.
    EXPECT_EQ(progress->intProgressMax(), 0);
    EXPECT_TRUE(profile.logMessages().contains("Loading Overlays from: " + resource("Overlays")));
}

TEST_F(ResourceLoaderTest, FullRunLoadsEverythingThenSignals)
{
    listOneFacet();
    writePicture(resource("Icons/flag.png"), Qt::red);
    writeFile(resource("Markers/Towns.xml"), "<Pack Name=\"Towns\"><Marker Name=\"Port\" X=\"1\" Y=\"2\" Icon=\"flag\" Facet=\"0\"/></Pack>");
    writeFile(resource("Overlays/Roads.xml"), "<Overlay Name=\"Roads\"/>");

    loader.Run();

    EXPECT_TRUE(progress->isReady());
    EXPECT_TRUE(progress->errorMessage().isEmpty());
    EXPECT_EQ(progress->strStatus(), "Loading Networks...");
    const App& app = *App::instance();
    ASSERT_EQ(app.Markers.size(), 1);
    // A marker gets its picture by matching its Icon text, here "flag", with the loaded icons, so
    // Run has to load icons first.
    EXPECT_FALSE(app.Markers[0]->Icon.isNull()); // the icons were there before the markers
    EXPECT_EQ(app.AllOverlays.size(), 1);
    EXPECT_EQ(app.Icons.size(), 1);
    const QStringList log = profile.logMessages();
    EXPECT_TRUE(log.contains("Locating Map Files."));
    EXPECT_FALSE(log.join('\n').contains("Preloading"));
    // The signal must come last; anything logged after it would mean that work went on once the
    // main window had been told to proceed.
    EXPECT_EQ(log.constLast(), "Signaling main window.");
}

TEST_F(ResourceLoaderTest, PreloadingReadsEveryFacetAndStopsAtOneThatCannotBeRead)
{
    App::instance()->mySettings->SetValue("PreloadMaps", true);
    listOneFacet();
    loader.Run();
    EXPECT_TRUE(progress->isReady());
    EXPECT_TRUE(modFacets::Facets().at(0)->isLoaded());
    EXPECT_TRUE(profile.logMessages().contains("Preloading Felucca"));

    // A separate progress object is needed because the first one is already marked ready.
    auto failing = std::make_shared<SplashProgress>();
    ResourceLoader second(failing);
    // The flat picture stays in place, so one unreadable picture of the pair is enough to end
    // loading.
    QFile::remove(resource("Maps/felucca_rot.png"));
    second.RefreshFacetList = loader.RefreshFacetList;
    second.Run();
    EXPECT_FALSE(failing->isReady());
    EXPECT_FALSE(failing->errorMessage().isEmpty());
    // The status still names the facet at which loading stopped.
    EXPECT_EQ(failing->strStatus(), "Loading Facet Felucca...");
}

// The errors that end loading, with the folder that was in use: the default folder has no
// maps yet; a folder the user chose is offered to be chosen again. An error that nothing
// caught is reported the same way instead of leaving the thread.
TEST_F(ResourceLoaderTest, ErrorsEndLoadingWithTheMessageForTheFolder)
{
    const QString noMaps = "No maps are available yet. Corvandel draws its maps from your Ultima Online Classic files. "
                           "Please relaunch Corvandel and choose your Ultima Online Classic folder when asked.";
    const QString invalid = "It looks like your resource directory is invalid, would you like to select it now?";
    const QString chosen = QDir(profile.root()).filePath("Chosen");
    QDir().mkpath(chosen);
    // One way for loading to fail: the folder in use, what refreshing the facet list does, and
    // what must be published. The resource flag tells whether the user is offered a new choice of
    // folder; a null logged text means the log is not checked.
    struct Case {
        const char* what;
        QString folder;
        std::function<void()> facets;
        QString message;
        bool resource;
        const char* logged;
    };
    // The default folder leads to the message about missing maps and another folder to the one
    // about an invalid directory. The upper-case path must still count as the default. A thrown
    // exception changes nothing in the published message; its type and text appear in the log
    // alone.
    const Case cases[] = {
        {"chosen folder missing", QDir(profile.root()).filePath("Gone"), [] {}, invalid, true, nullptr},
        {"no facet images", profile.resourceFolder(), [] { modFacets::Facets().clear(); }, noMaps, false, "Error locating map files."},
        {"folder differs only in case", profile.resourceFolder().toUpper(), [] { modFacets::Facets().clear(); }, noMaps, false, nullptr},
        {"chosen folder without maps", chosen, [] { modFacets::Facets().clear(); }, invalid, true, "Error locating map files."},
        {"facet list throws", profile.resourceFolder(), [] { throw IOException("disk gone"); }, noMaps, false,
         "Loading failed: IOException: disk gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log file lies in the resource folder, so it is closed before the folder changes and
        // the round's messages can go to the new place.
        core::log::CloseLog();
        App::instance()->setResource(c.folder);
        // Set to true again in each round, because a default-folder case turns it off and the
        // check below would otherwise see a leftover value.
        App::instance()->mySettings->SetValue("UOClassicPathAsked", true);
        auto published = std::make_shared<SplashProgress>();
        ResourceLoader run(published);
        run.RefreshFacetList = c.facets;
        run.Run();
        EXPECT_FALSE(published->isReady());
        EXPECT_EQ(published->errorMessage(), c.message);
        EXPECT_EQ(published->errorResource(), c.resource);
        // Only the default folder re-arms the question for the classic client folder.
        EXPECT_EQ(App::instance()->mySettings->GetBoolean("UOClassicPathAsked", "True"), c.resource);
        if (c.logged)
            EXPECT_TRUE(readFile(QDir(c.folder).filePath("debug.log")).contains(c.logged));
    }
}

TEST_F(ResourceLoaderTest, MissingDefaultFolderShowsTheNoMapsMessage)
{
    QDir(profile.resourceFolder()).removeRecursively();
    loader.Run();
    EXPECT_FALSE(progress->errorResource());
    EXPECT_TRUE(progress->errorMessage().startsWith("No maps are available yet."));
    // Ending early must leave the category table usable: present and empty, not null.
    EXPECT_TRUE(App::instance()->MarkerIDs && App::instance()->MarkerIDs->isEmpty());
}

// The companion program: started when it is a file, nothing for a path naming nothing or a
// folder, a logged failure for a text that is no path.
TEST_F(ResourceLoaderTest, CompanionProgramStartsOnlyForAnExistingFile)
{
    const QString started = QDir(profile.root()).filePath("started");
    const QString program = QDir(profile.root()).filePath("companion.sh");
    // The script creates a file when it runs, which lets the test see the start without any handle
    // on the process.
    writeFile(program, "#!/bin/sh\ntouch '" + started.toUtf8() + "'\n");
    // Without the execute permission the script could not be started as a program.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    AppSettings& store = *App::instance()->mySettings;
    const QString failed = "Failed to launch additional application: ";
    struct Case {
        bool on;
        QString path;
        bool start;
        bool logsFailure;
    };
    // The starting case has to be last: the file it creates stays, and a later case would take it
    // for a start of its own. The first case uses the same working program with the setting off,
    // so only the setting can hold it back.
    const Case cases[] = {
        {false, program, false, false},
        {true, QDir(profile.root()).filePath("nothing.exe"), false, false},
        {true, profile.root(), false, false},
        {true, "relative/program", false, true},
        {true, program, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Drops the log of the previous round, so the failure logged for "relative/program" is not
        // found again in the round after it.
        QFile::remove(profile.logFile());
        core::log::CloseLog();
        store.SetValue("LaunchApp", c.on);
        store.SetValue("LaunchAppPath", c.path);
        loader.LaunchAppSettings();
        if (c.start)
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 10000));
        else
            EXPECT_FALSE(QFile::exists(started));
        EXPECT_EQ(profile.logMessages().join('\n').contains(failed), c.logsFailure);
    }
    EXPECT_TRUE(profile.logMessages().isEmpty() || !profile.logMessages().join('\n').contains(failed));
}

} // namespace
