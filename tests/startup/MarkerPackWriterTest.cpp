/*
 * Drives the functions that add, replace and remove markers in the pack files of a test profile,
 * and compares the file's bytes, the list App::Markers and what the loader reads from the folder
 * afterwards. The tests write a pack or start from none, fill the list through readBack() or by
 * hand, call a modGlobal function and then look at both sides. The list belongs to the one App
 * instance, and readBack() empties it, so what the map shows has to be noted before the file is
 * read again. Where exact bytes matter, DomPackWriter supplies them; the last tests also drive
 * MarkerPackRewrite and UserPackAddition directly.
 */
#include "DomPackWriter.h"
#include "TestProfile.h"
#include "XmlLint.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackRewrite.h"
#include "startup/MarkerPackStream.h"
#include "startup/MarkerPackWriter.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"
#include "startup/UserPackAddition.h"

#include <QDir>
#include <QProcess>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// Gives each test a profile with an empty Markers folder, and the helpers to fill it, load it and
// make it refuse writes.
class MarkerPackWriterTest : public ProfileTest {
protected:
    void SetUp() override
    {
        // markers() builds its path from the profile's resource folder, so the folder is made
        // last, once the profile has one.
        profile.useResourceFolder();
        profile.loadSettings();
        QDir().mkpath(markers());
    }
    void TearDown() override
    {
        // An immutable folder would also resist being deleted with the profile, so the attribute
        // has to go first. TearDown runs after a failed assertion or a skip too.
        if (mImmutable)
            QProcess::execute("chattr", {"-i", markers()});
    }

    QString markers() const { return QDir(profile.resourceFolder()).filePath("Markers"); }
    // `name` includes the ending ".xml", and its letter case is kept as given.
    QString pack(const QString& name) const { return QDir(markers()).filePath(name); }

    // The defaults stand in the hand-written packs below as X="100" Y="200" Icon="pick" Facet="1".
    // Change one here and the removals that must find such an element no longer match.
    static std::shared_ptr<MapMarker> marker(const QString& description, qint64 x = 100, const QString& id = "Mines")
    {
        return std::make_shared<MapMarker>(x, 200, MarkerFacet::Felucca, "pick", description, id, MarkerIconList());
    }

    // The markers a new start reads back from the packs.
    QList<std::shared_ptr<MapMarker>> readBack()
    {
        // The markers and the category table are emptied first, so that the result holds what the
        // packs give and nothing from earlier calls. The returned list shares its markers with
        // App::Markers, which is why tests can pass one of them on as the marker to remove or
        // replace.
        App& app = *App::instance();
        app.Markers.clear();
        app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
        ResourceLoader(std::make_shared<SplashProgress>()).LoadMarkers();
        return app.Markers;
    }

    // Each marker as "description|category", in list order.
    static QStringList described(const QList<std::shared_ptr<MapMarker>>& markers)
    {
        // The category is part of the text so that twins differing in nothing else can be told
        // apart.
        QStringList texts;
        for (const auto& m : markers)
            texts << m->Description + '|' + m->Identifier;
        return texts;
    }

    // Makes the Markers folder refuse every new file, so that writing a pack fails.
    bool makeMarkersUnwritable()
    {
        // An immutable folder takes no new, renamed or deleted entries, while a file already in it
        // could still be written in place. chattr needs a suitable file system and privileges; if
        // it is missing or refuses, the exit code is not 0 and the caller skips its test.
        mImmutable = QProcess::execute("chattr", {"+i", markers()}) == 0;
        return mImmutable;
    }

    // Set only after chattr has succeeded, so TearDown does not call it for tests that never
    // changed the folder.
    bool mImmutable = false;
};

// The category passed as the first argument does not choose the file of an addition: "Something
// else" leaves no trace, the marker goes to user.xml and keeps its own category "Mines".
TEST_F(MarkerPackWriterTest, FirstAddMakesTheUserPack)
{
    auto added = marker("Copper vein");
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Something else", added));

    EXPECT_TRUE(added->UserFile);
    // Shared pointers compare by address, so the list must hold the very object that was passed in
    // and not a copy.
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{added}));
    const QByteArray file = readFile(pack("user.xml"));
    EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"));
    // Fixes the attribute order and the two blanks of indentation as bytes. Felucca is written as
    // facet 1.
    EXPECT_TRUE(file.contains("\n  <Marker Name=\"Copper vein\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"Mines\"/>\n"));
    // DomPackWriter strips this namespace declaration from its text as well; the two forms would
    // otherwise differ.
    EXPECT_FALSE(file.contains("xmlns:xml"));
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));

    // The loader makes its own markers from the file, so this shows that UserFile comes from the
    // pack being the user's and not just from the flag set by the addition.
    const auto back = readBack();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0]->Identifier, "Mines");
    EXPECT_TRUE(back[0]->UserFile);
}

// The file keeps the empty category as it is. The name "user" appears only on loading, so it is
// the loader that fills it in.
TEST_F(MarkerPackWriterTest, MarkerWithoutCategoryReadsBackInTheUserCategory)
{
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Camp", 5, "")));
    EXPECT_TRUE(readFile(pack("user.xml")).contains("Identifier=\"\""));
    EXPECT_EQ(readBack().at(0)->Identifier, "user");
}

TEST_F(MarkerPackWriterTest, HostileTextsRoundTripWithoutTheCharactersXmlForbids)
{
    // U+0001 and U+001F may not stand in XML 1.0 at all, while tab and line feed may but need a
    // character reference inside an attribute. The blank after \x1f matters to the compiler: a
    // hexadecimal escape runs on through every hexadecimal digit, and the "e" of "end" is one.
    const QString hostile = QStringLiteral("<b>\"Tom's\" & Jerry's</b>\ttab\nline\x01\x1f end]]>");
    auto added = std::make_shared<MapMarker>(1, 2, MarkerFacet::Ilshenar, QStringLiteral("ic\x02on"), hostile,
                                             QStringLiteral("Cat\x0b\"<&>"), MarkerIconList());
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", added));
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));

    const auto back = readBack();
    ASSERT_EQ(back.size(), 1);
    // Dropping takes out the two control characters and nothing else: "line", U+0001, U+001F, "
    // end" becomes "line end" with its single blank. Tab and line feed come back unchanged.
    EXPECT_EQ(back[0]->Description, QStringLiteral("<b>\"Tom's\" & Jerry's</b>\ttab\nline end]]>"));
    EXPECT_EQ(back[0]->strIcon(), "icon");
    EXPECT_EQ(back[0]->Identifier, "Cat\"<&>");
}

TEST_F(MarkerPackWriterTest, BatchWritesTheFileThatSingleAddsWrite)
{
    const QList<std::shared_ptr<MapMarker>> batch{marker("One", 1), marker("Two", 2, "Caves"), marker("Three", 3)};
    ASSERT_TRUE(modGlobal::AddMarkersToFileNew("", batch));
    const QByteArray together = readFile(pack("user.xml"));
    // The batch joins the map in the order given, as the same objects.
    EXPECT_EQ(App::instance()->Markers, batch);

    // Both the file and the list go back to their empty start, so that the single additions also
    // have to make the pack anew.
    QFile::remove(pack("user.xml"));
    App::instance()->Markers.clear();
    // Copies are added here, so nothing that the batch addition changed in its own markers can
    // influence the second file.
    for (const auto& m : batch)
        ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", std::make_shared<MapMarker>(m->X, m->Y, m->Facet, m->strIcon(),
                                                                                  m->Description, m->Identifier, MarkerIconList())));
    EXPECT_EQ(readFile(pack("user.xml")), together);
}

// A pack that cannot be read keeps its bytes: the add and the removal are refused, logged and
// reported, and the map's list stays as it was.
TEST_F(MarkerPackWriterTest, UnreadablePackIsNeverOverwritten)
{
    // The messages are checked at the end of the test, so logging is switched on before the first
    // failure.
    App::instance()->LogAll = true;
    // Breaks off inside a start tag, so a reader may already have seen the root before it meets
    // the error.
    const QByteArray broken = "<Pack Name=\"user\"><Marker Name=\"Mine\"";
    writeFile(pack("user.xml"), broken);
    auto added = marker("New");
    QString error;
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", added, &error));
    EXPECT_TRUE(error.startsWith("Could not load Marker XML File: " + pack("user.xml")));
    // A refused marker must not be flagged as stored, or a later removal would look for it in the
    // user pack.
    EXPECT_FALSE(added->UserFile);

    auto kept = marker("Mine");
    // UserFile directs the removal to user.xml whatever category is passed, so the broken pack is
    // the one it has to read.
    kept->UserFile = true;
    App::instance()->Markers = {kept};
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", kept));

    EXPECT_EQ(readFile(pack("user.xml")), broken);
    // Taking the marker off the map although its file was not changed would make it come back at a
    // later start, once the pack can be read.
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{kept}));
    EXPECT_TRUE(profile.logMessages().join('\n').contains("Could not load Marker XML File: "));
}

// A failure says that the marker was not added or removed, and why.
TEST_F(MarkerPackWriterTest, NoMarkersFolderWritesNothing)
{
    QDir(markers()).removeRecursively();
    QString error;
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", marker("Lost"), &error));
    // The message names the file and gives the reason in brackets. The addition stumbles over the
    // missing folder, the removal below over the missing file.
    EXPECT_EQ(error, "Could Not Add Marker to XML File: " + pack("user.xml") + " (the Markers folder does not exist)");
    auto own = marker("Lost");
    own->UserFile = true;
    // The same `error` is passed again, so the second failure has to replace the first text, not
    // add to it.
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", own, &error));
    EXPECT_EQ(error, "Could Not Remove Marker from XML File: " + pack("user.xml") + " (no such file)");
    // An addition makes a missing user.xml but not a missing Markers folder.
    EXPECT_FALSE(QFileInfo::exists(markers()));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
}

// The pack is written while the folder still accepts it, and only then is the folder closed. Both
// kinds of change must then fail without touching the old bytes.
TEST_F(MarkerPackWriterTest, FailedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Old")));
    const QByteArray before = readFile(pack("user.xml"));
    if (!makeMarkersUnwritable())
        GTEST_SKIP() << "chattr cannot protect the folder here";
    auto added = marker("New");
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", added));
    // "Old" is the one marker on the map at this point, since the addition above failed and left
    // the list alone.
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", App::instance()->Markers.at(0)));
    EXPECT_EQ(readFile(pack("user.xml")), before);
    EXPECT_EQ(App::instance()->Markers.size(), 1); // the removal did not take it off the map either
    // The list is compared by pointer, so this catches the failed marker itself having been put on
    // the map.
    EXPECT_FALSE(App::instance()->Markers.contains(added));
}

// Where no element equals the marker in letters' case, texts compare without regard to case,
// and of several such elements the last goes.
TEST_F(MarkerPackWriterTest, RemovalTakesTheLastOfEqualElements)
{
    // The marker sought is "Deep" at 100, 200. Elements a, b and c equal it apart from letter
    // case, with 100.0 and 200.0 read as 100 and 200, so the last of them, c, goes. Element d has
    // the exact name, but its X of 101.5 reads as 101 and rules it out. The declaration without an
    // encoding and the text in a keep this pack out of the line-based form.
    writeFile(pack("Dungeons.xml"),
              "<?xml version=\"1.0\"?>\n<Pack Name=\"Dungeons\" Revision=\"3\">\n"
              "  <Marker Name=\"deep\" X=\"100.0\" Y=\"200\" Icon=\"PICK\" Facet=\"1\" Identifier=\"a\">kept info</Marker>\n"
              "  <Marker Name=\"deep\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"b\"/>\n"
              "  <Marker Name=\"DEEP\" X=\"100\" Y=\"200.0\" Icon=\"pick\" Facet=\"1\" Identifier=\"c\"/>\n"
              "  <Marker Name=\"Deep\" X=\"101.5\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"d\"/>\n"
              "</Pack>\n");
    // UserFile stays unset on this marker, so the category "Dungeons" names the pack file.
    auto removed = marker("Deep", 100, "Dungeons");
    auto other = marker("Other", 1, "Dungeons");
    App::instance()->Markers = {other, removed};

    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew("Dungeons", removed));

    // The marker that was not asked for stays, and the removed one leaves the map only together
    // with its element.
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{other}));
    const QByteArray file = readFile(pack("Dungeons.xml"));
    // The other elements are carried over with their content and not rebuilt from the fields a
    // marker knows.
    EXPECT_TRUE(file.contains("Identifier=\"a\">kept info</Marker>"));
    EXPECT_TRUE(file.contains("Identifier=\"b\""));
    EXPECT_FALSE(file.contains("Identifier=\"c\""));
    EXPECT_TRUE(file.contains("Identifier=\"d\""));
    EXPECT_TRUE(file.contains("<Pack Name=\"Dungeons\" Revision=\"3\">"));
    EXPECT_TRUE(xmllintAccepts(pack("Dungeons.xml")));
}

// A pack in the program's own form is read by its lines; its numbers still read as the loader
// reads them, and its texts compare without regard to case.
TEST_F(MarkerPackWriterTest, RemovalFromAPackInTheProgramsFormReadsItsNumbersAsTheLoaderDoes)
{
    // With the full declaration and plain lines this pack is in the form MarkerPackLines takes.
    // Elements a and b match, since 2e2 is 200; c reads as X 101 and d has Y 201, so neither does.
    // Of the two matches the last, b, goes.
    writeFile(pack("Dungeons.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"Dungeons\" Revision=\"3\">\n"
              "  <Marker Name=\"deep\" X=\"100.0\" Y=\"200\" Icon=\"PICK\" Facet=\"1\" Identifier=\"a\"/>\n"
              "  <Marker Name=\"DEEP\" X=\"100\" Y=\"2e2\" Icon=\"pick\" Facet=\"1\" Identifier=\"b\"/>\n"
              "  <Marker Name=\"Deep\" X=\"101.5\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"c\"/>\n"
              "  <Marker Name=\"Deep\" X=\"100\" Y=\"201\" Icon=\"pick\" Facet=\"1\" Identifier=\"d\"/>\n"
              "</Pack>\n");
    auto removed = marker("Deep", 100, "Dungeons");
    App::instance()->Markers = {removed};
    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew("Dungeons", removed));
    const QByteArray file = readFile(pack("Dungeons.xml"));
    EXPECT_TRUE(file.contains("Identifier=\"a\""));
    EXPECT_FALSE(file.contains("Identifier=\"b\""));
    EXPECT_TRUE(file.contains("Identifier=\"c\""));
    EXPECT_TRUE(file.contains("Identifier=\"d\""));
}

// A marker whose element the pack does not hold stays on the map, as it would come back at
// the next start, and the caller is told.
TEST_F(MarkerPackWriterTest, RemovalOfAMarkerNotInTheFileChangesNothing)
{
    // Stands on one line and has no declaration. Writing it out again would add the declaration
    // and the indentation even with no marker removed, so equal bytes at the end show that the
    // file was not rewritten.
    const QByteArray content = "<Pack Name=\"Towns\"><Marker Name=\"Port\" X=\"1\" Y=\"2\" Icon=\"i\" Facet=\"0\"/></Pack>";
    writeFile(pack("Towns.xml"), content);
    auto absent = marker("Nowhere", 9, "Towns");
    // Put on the map by hand, since loading the pack would give "Port" and not this marker.
    App::instance()->Markers = {absent};
    QString error;
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("Towns", absent, &error));
    EXPECT_TRUE(error.contains("holds no marker equal")) << error.toStdString();
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{absent}));
    EXPECT_EQ(readFile(pack("Towns.xml")), content);
}

// Every marker read from a pack is found in it again, whatever form its numbers take: they
// compare as the loader reads them (the number a text begins with, truncated to a whole one),
// in a pack of the program's own form and in a hand-made one.
TEST_F(MarkerPackWriterTest, EveryMarkerReadFromAPackCanBeEditedAndDeleted)
{
    // Read as whole numbers these give X 950, 980, 990, 1000 and 1010 (1.0105e3 is 1010.5) and Y
    // 400, 400, 400, -3 and 400: the fraction is cut off towards zero, so -3.7 does not become -4.
    // "Trailing" writes its facet as 01 and "Exponent" has none. A comparison of the attribute
    // texts with the marker's numbers would find none of the five.
    const QByteArray elements =
        "<Pack Name=\"user\" Revision=\"1.0\">\n"
        "  <Marker Name=\"Half\" X=\"950.5\" Y=\"400\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
        "  <Marker Name=\"Neighbour\" X=\"980.5\" Y=\"400\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
        "  <Marker Name=\"Blank first\" X=\" 990\" Y=\"400.9\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
        "  <Marker Name=\"Trailing\" X=\"1000 tiles\" Y=\"-3.7\" Icon=\"camp\" Facet=\"01\" Identifier=\"Camps\"/>\n"
        "  <Marker Name=\"Exponent\" X=\"1.0105e3\" Y=\"4e2\" Icon=\"camp\" Identifier=\"Camps\"/>\n"
        "</Pack>\n";
    // The elements are the same in both forms; the encoding in the declaration alone decides
    // whether the line-based reader accepts the pack or the XML reader has to take it.
    const struct {
        const char* form;
        QByteArray declaration;
    } forms[] = {
        {"the program's own form", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"a hand-made form", "<?xml version=\"1.0\"?>\n"},
    };
    for (const auto& form : forms) {
        for (int target = 0; target < 5; ++target) {
            for (const bool edit : {false, true}) {
                SCOPED_TRACE(std::string(form.form) + (edit ? ", an edit of #" : ", a deletion of #")
                             + std::to_string(target));
                // The round before has changed both the file and the map, so each of the 20 rounds
                // writes the pack anew and loads it.
                writeFile(pack("user.xml"), form.declaration + elements);
                const auto loaded = readBack();
                ASSERT_EQ(loaded.size(), 5);
                // Taken from the loaded markers before the change, then altered at `target` alone,
                // so that a wrong neighbour being hit shows up too.
                QStringList expected = described(loaded);
                const auto old = loaded.at(target);
                QString error;
                if (edit) {
                    // Takes over the whole numbers of the loaded marker, 950 for 950.5, as they
                    // are all the map knows of the text in the file.
                    auto edited = std::make_shared<MapMarker>(old->X, old->Y, old->Facet, "camp", "Edited", "Camps",
                                                              MarkerIconList());
                    ASSERT_TRUE(modGlobal::ReplaceMarkerInFileNew(old, edited, &error)) << error.toStdString();
                    expected[target] = "Edited|Camps";
                } else {
                    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew(old->Identifier, old, &error)) << error.toStdString();
                    expected.removeAt(target);
                }
                // Noted before the next readBack(), which empties the list and fills it from the
                // file.
                const QStringList onTheMap = described(App::instance()->Markers);
                EXPECT_EQ(onTheMap, expected);
                EXPECT_EQ(described(readBack()), onTheMap) << "the map shows what the file holds";
            }
        }
    }
}

// The root is named "Dungeons" and its element equals the marker, but the removal looks for a file
// named after the category. No "Dungeons.xml" exists, so it fails even though the marker came from
// a pack of that name.
TEST_F(MarkerPackWriterTest, RemovalFromAPackOfAnotherFileNameChangesNothing)
{
    const QByteArray content = "<Pack Name=\"Dungeons\"><Marker Name=\"Deep\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\"/></Pack>";
    writeFile(pack("dungeon-pack.xml"), content);
    auto kept = marker("Deep", 100, "Dungeons");
    App::instance()->Markers = {kept};
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("Dungeons", kept));
    EXPECT_EQ(App::instance()->Markers.size(), 1);
    EXPECT_EQ(readFile(pack("dungeon-pack.xml")), content);
}

// Pack files are found whatever the letter case of their names, as the loader finds them.
TEST_F(MarkerPackWriterTest, PacksAreFoundWhateverTheCaseOfTheirNames)
{
    // "User.xml" and "dungeons.xml" differ in case from the names the writers ask for. On a
    // case-sensitive file system, opening exactly those names would find neither.
    writeFile(pack("User.xml"), "<Pack Name=\"user\"><Marker Name=\"Old\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\" "
                                "Identifier=\"Mines\"/></Pack>");
    writeFile(pack("dungeons.xml"), "<Pack Name=\"Dungeons\"><Marker Name=\"Deep\" X=\"100\" Y=\"200\" Icon=\"pick\" "
                                    "Facet=\"1\"/></Pack>");
    const auto loaded = readBack();
    ASSERT_EQ(loaded.size(), 2);

    auto added = marker("New");
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Mines", added));
    EXPECT_FALSE(QFileInfo::exists(pack("user.xml"))); // no second user pack beside "User.xml"
    EXPECT_TRUE(readFile(pack("User.xml")).contains("Name=\"New\""));

    // `loaded` is a list of its own, so the removals, which shorten App::Markers, do not disturb
    // this loop.
    for (const auto& m : loaded) {
        SCOPED_TRACE(m->Description.toStdString());
        QString error;
        // One marker is in the user pack under the category "Mines", the other in the pack of its
        // category, so both ways of finding a file are taken with names in another case.
        EXPECT_TRUE(modGlobal::RemoveMarkerFromFileNew(m->Identifier, m, &error)) << error.toStdString();
    }
    EXPECT_FALSE(readFile(pack("User.xml")).contains("Name=\"Old\""));
    EXPECT_FALSE(readFile(pack("dungeons.xml")).contains("Name=\"Deep\""));
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{added}));
    // Also catches a second pack written beside the old one under the expected spelling.
    EXPECT_EQ(QDir(markers()).entryList(QDir::Files).size(), 2);
}

// Categories come from pack files and imports; only a plain file name inside "Markers" names
// a pack.
TEST_F(MarkerPackWriterTest, CategoryThatLeavesTheMarkersFolderIsRefused)
{
    // Lies one folder above Markers and holds an element equal to the marker below. Were "../x"
    // followed as a path, the removal would succeed and change this file.
    const QByteArray outside = "<Pack Name=\"x\"><Marker Name=\"Deep\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\"/></Pack>";
    writeFile(QDir(profile.resourceFolder()).filePath("x.xml"), outside);
    // Covers both kinds of slash, an absolute path, a drive letter, a control character and the
    // parent folder itself. The backslash and the colon are refused on platforms where they are
    // ordinary characters in a name too.
    for (const QString category : {QStringLiteral("../x"), QStringLiteral("..\\x"), QStringLiteral("/tmp/x"),
                                   QStringLiteral("C:x"), QStringLiteral("a\nb"), QStringLiteral("..")}) {
        SCOPED_TRACE(category.toStdString());
        EXPECT_FALSE(MarkerPackFile::IsPlainCategory(category));
        auto kept = marker("Deep", 100, category);
        App::instance()->Markers = {kept};
        EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew(category, kept));
        EXPECT_EQ(App::instance()->Markers.size(), 1);
    }
    EXPECT_EQ(readFile(QDir(profile.resourceFolder()).filePath("x.xml")), outside);
    // The rule must not be too strict: a blank, an apostrophe, a dot inside the name and letters
    // beyond ASCII are all fine. The literals are UTF-8 bytes, hence the conversion.
    for (const char* plain : {"Dungeons", "Tom's caves", "a.b", "Ünïcode"})
        EXPECT_TRUE(MarkerPackFile::IsPlainCategory(QString::fromUtf8(plain))) << plain;
}

TEST_F(MarkerPackWriterTest, AddedMarkerIsRemovedFromTheUserPackInTheSameRun)
{
    auto added = marker("Short-lived");
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Mines", added));
    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew("Mines", added));
    EXPECT_FALSE(readFile(pack("user.xml")).contains("Short-lived"));
    EXPECT_FALSE(QFileInfo::exists(pack("Mines.xml")));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    // The pack stays behind without a marker, and it still has to be a complete document.
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));
}

// Two markers alike but for their category, as one file imported under two categories leaves
// them: an edit or a deletion of one takes its own element from the file, never its twin's, so
// that the file and the map agree, also after a restart.
TEST_F(MarkerPackWriterTest, EditAndDeletionTakeTheElementOfTheMarkersOwnCategory)
{
    // The two differ in Identifier alone. Without a look at the category both would match and the
    // last would be taken, so the cases aimed at the first twin are the ones that would go wrong.
    const QByteArray twins = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
                             "  <Marker Name=\"Corpse Creek\" X=\"1200\" Y=\"900\" Icon=\"camp\" Facet=\"1\" "
                             "Identifier=\"UOO_Atlas\"/>\n"
                             "  <Marker Name=\"Corpse Creek\" X=\"1200\" Y=\"900\" Icon=\"camp\" Facet=\"1\" "
                             "Identifier=\"atlas-export\"/>\n"
                             "</Pack>\n";
    const struct {
        const char* what;
        int twin;
        bool edit;
    } cases[] = {
        {"an edit of the first", 0, true},
        {"an edit of the second", 1, true},
        {"a deletion of the first", 0, false},
        {"a deletion of the second", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(pack("user.xml"), twins);
        const auto loaded = readBack();
        ASSERT_EQ(loaded.size(), 2);
        const auto target = loaded.at(c.twin);
        QStringList expected = described(loaded);
        QString error;
        if (c.edit) {
            // Gets a new name but the category of its target, so the expected text shows both that
            // the edit arrived and that it went to the right twin.
            auto edited = std::make_shared<MapMarker>(1200, 900, MarkerFacet::Felucca, "camp", "Corpse Creek camp",
                                                      target->Identifier, MarkerIconList());
            ASSERT_TRUE(modGlobal::ReplaceMarkerInFileNew(target, edited, &error)) << error.toStdString();
        } else {
            ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew(target->Identifier, target, &error)) << error.toStdString();
        }
        // Compared first with what is expected and then with a fresh load. The first check finds a
        // wrong marker changed on the map, the second a wrong element changed in the file.
        const QStringList onTheMap = described(App::instance()->Markers);
        if (c.edit)
            expected[c.twin] = "Corpse Creek camp|" + target->Identifier; // in its place
        else
            expected.removeAt(c.twin);
        EXPECT_EQ(onTheMap, expected);
        EXPECT_EQ(described(readBack()), onTheMap);
    }
}

// Twins alike but for letters' case: an edit or a deletion of one takes its own element, the
// one equal to it in case, so that the file and the map agree, also after a restart.
TEST_F(MarkerPackWriterTest, EditAndDeletionTakeTheTwinEqualInLettersCase)
{
    // Compared without regard to case both names match, and the last would be taken. An edit or
    // deletion of "Case Camp" therefore comes out right only if an element equal in case is
    // preferred.
    const QByteArray twins = "<?xml version=\"1.0\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
                             "  <Marker Name=\"Case Camp\" X=\"300\" Y=\"400\" Icon=\"camp\" Facet=\"1\" "
                             "Identifier=\"Camps\"/>\n"
                             "  <Marker Name=\"CASE CAMP\" X=\"300\" Y=\"400\" Icon=\"camp\" Facet=\"1\" "
                             "Identifier=\"Camps\"/>\n"
                             "</Pack>\n";
    for (const int twin : {0, 1}) {
        for (const bool edit : {false, true}) {
            SCOPED_TRACE((edit ? "an edit of #" : "a deletion of #") + std::to_string(twin));
            // Four rounds, two twins by two operations, each from the unchanged pack.
            writeFile(pack("user.xml"), twins);
            const auto loaded = readBack();
            ASSERT_EQ(loaded.size(), 2);
            const auto target = loaded.at(twin);
            // Both twins are in the list with their own spelling, so losing the wrong one shows
            // even though they share place and category.
            QStringList expected = described(loaded);
            QString error;
            if (edit) {
                auto edited = std::make_shared<MapMarker>(300, 400, MarkerFacet::Felucca, "camp", "Edited camp",
                                                          "Camps", MarkerIconList());
                ASSERT_TRUE(modGlobal::ReplaceMarkerInFileNew(target, edited, &error)) << error.toStdString();
                expected[twin] = "Edited camp|Camps";
            } else {
                ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew(target->Identifier, target, &error))
                    << error.toStdString();
                expected.removeAt(twin);
            }
            const QStringList onTheMap = described(App::instance()->Markers);
            EXPECT_EQ(onTheMap, expected);
            EXPECT_EQ(described(readBack()), onTheMap);
        }
    }
}

// An edit changes the fields the window edits and keeps all else its element holds: other
// attributes, child elements, text content (the marker's Info) and its place in the file and on
// the map. Numbers that the edit leaves as they were keep their own text.
TEST_F(MarkerPackWriterTest, AnEditKeepsWhatItsElementHoldsBeyondTheEditedFields)
{
    // A raw string, so quotes and line ends stand as they do in the file. The comment before the
    // root and the elements with content need the XML reader and writer.
    const QByteArray handMade = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- my own markers -->
<Pack Name="user" Revision="1.0">
  <Marker Name="Café Ørn" X="950.5" Y="400" Icon="camp" Facet="1" Identifier="Camps" Colour="red"/>
  <Marker Name="東京" X="1000" Y="500" Icon="camp" Facet="5" Identifier="Cities"><Note lang="ja">首都 &amp; more</Note></Marker>
  <Marker Name="Texted" X="1100" Y="600" Icon="camp" Facet="1" Identifier="Camps">Ask &lt;Bob&gt; at the gate</Marker>
  <Marker Name="Last" X="1200" Y="700" Icon="camp" Facet="1" Identifier="Camps"/>
</Pack>
)";
    // The same kind of edit on a pack that MarkerPackLines can take: unknown attributes follow the
    // known ones by name, and the escaped &amp; must not be escaped a second time.
    const QByteArray programsForm = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
                                    "  <Marker Name=\"First\" X=\"5\" Y=\"6\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
                                    "  <Marker Name=\"Plain\" X=\"10\" Y=\"20\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\" "
                                    "Colour=\"red\" Zeta=\"&amp;z\"/>\n"
                                    "  <Marker Name=\"Last\" X=\"7\" Y=\"8\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
                                    "</Pack>\n";
    // `target` is the marker's place in the pack. The texts in `kept` are looked for as bytes, so
    // they also hold the spelling. X="950.5" is such a case: the marker knows 950, the edit leaves
    // that as it is, and so the fraction must survive. The last case is one text over three lines,
    // which proves that the edited element still stands between its old neighbours.
    const struct {
        const char* what;
        QByteArray pack;
        int target;
        QList<QByteArray> kept; // in the file after the edit
    } cases[] = {
        {"an unknown attribute", handMade, 0, {"Colour=\"red\"", "X=\"950.5\"", "<!-- my own markers -->"}},
        {"a child element", handMade, 1, {"<Note lang=\"ja\">首都 &amp; more</Note>"}},
        {"text content", handMade, 2, {"Ask &lt;Bob&gt; at the gate</Marker>"}},
        {"the program's own form",
         programsForm,
         1,
         {"  <Marker Name=\"First\" X=\"5\" Y=\"6\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
          "  <Marker Name=\"Plain edited\" X=\"10\" Y=\"20\" Icon=\"camp\" Facet=\"2\" Identifier=\"Camps\" "
          "Colour=\"red\" Zeta=\"&amp;z\"/>\n"
          "  <Marker Name=\"Last\""}},
    };
    // Each marker's texts and Info, in list order.
    const auto whole = [](const QList<std::shared_ptr<MapMarker>>& markers) {
        // Goes further than described(): the facet is what these edits change, and Info is what
        // they must not lose.
        QStringList texts;
        for (const auto& m : markers)
            texts << QStringList{m->Description, QString::number(m->X), QString::number(m->Facet.value()),
                                 m->Identifier, m->Info}
                         .join('|');
        return texts;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(pack("user.xml"), c.pack);
        const auto loaded = readBack();
        const auto old = loaded.at(c.target);
        // The new marker is made without an Info, while the expected text below holds the old
        // one's. The replacement therefore has to carry it over to the map as well as keep it in
        // the file.
        auto edited = std::make_shared<MapMarker>(old->X, old->Y, MarkerFacet::Trammel, "camp",
                                                  old->Description + " edited", old->Identifier, MarkerIconList());
        QString error;
        ASSERT_TRUE(modGlobal::ReplaceMarkerInFileNew(old, edited, &error)) << error.toStdString();

        // `loaded` is still a list of the markers as they were read, so it can serve as the
        // starting point after the replacement too.
        QStringList expected = whole(loaded);
        expected[c.target] = QStringList{old->Description + " edited", QString::number(old->X), "2", old->Identifier,
                                         old->Info}
                                 .join('|');
        EXPECT_EQ(whole(App::instance()->Markers), expected) << "the edited marker keeps its place and its Info";
        // Read before readBack(), though loading is not expected to change the file; the checks on
        // its bytes and the one on its meaning are independent.
        const QByteArray file = readFile(pack("user.xml"));
        for (const QByteArray& kept : c.kept)
            EXPECT_TRUE(file.contains(kept)) << kept.toStdString() << "\n" << file.toStdString();
        EXPECT_TRUE(xmllintAccepts(pack("user.xml")));
        EXPECT_EQ(whole(readBack()), expected) << "the file holds what the map shows";
    }
}

// A text that XML cannot hold (a control character of an imported line) is dropped on its way
// into the pack and from the stored marker too, so that the marker is found in its pack again:
// it can be edited and deleted in the same run.
TEST_F(MarkerPackWriterTest, AStoredMarkerHoldsTheTextsItsPackHolds)
{
    // Each of the three texts has a character that XML forbids: U+0001 in the icon and the name,
    // U+001F in the category.
    auto added = std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, QStringLiteral("ca\x01mp"),
                                             QStringLiteral("Camp\x01 one"), QStringLiteral("Cat\x1f"), MarkerIconList());
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", added));
    // The marker passed in is itself changed. Had it kept "Camp", U+0001, " one", it would no
    // longer equal its element "Camp one", and the replacement below would find nothing.
    EXPECT_EQ(added->Description, "Camp one");
    EXPECT_EQ(added->strIcon(), "camp");
    EXPECT_EQ(added->Identifier, "Cat");

    // The replacement brings a forbidden character of its own, so the cleaning has to happen on
    // this way into the pack too.
    auto edited = std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "camp", QStringLiteral("Camp\x02 two"), "Cat",
                                              MarkerIconList());
    QString error;
    ASSERT_TRUE(modGlobal::ReplaceMarkerInFileNew(added, edited, &error)) << error.toStdString();
    EXPECT_EQ(edited->Description, "Camp two");
    EXPECT_EQ(described(App::instance()->Markers), QStringList{"Camp two|Cat"});
    // There is no Cat.xml, so this works only if the replacement, like the marker before it,
    // counts as one of the user pack.
    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew(edited->Identifier, edited, &error)) << error.toStdString();
    EXPECT_FALSE(readFile(pack("user.xml")).contains("Camp"));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
}

// The packs that exist rely on the form the writers have always written, which loaded the
// whole pack as a document and wrote it out again: the writers that read and write a pack
// piece by piece give the same bytes, whatever the pack holds.
TEST_F(MarkerPackWriterTest, PiecewiseWritingGivesTheFileTheDocumentWriterGave)
{
    // The first three are in the form the program writes. The others bring what the document
    // writer changes or drops: attributes out of order, single quotes, CR LF, blank text, a
    // processing instruction, namespaces and an encoding other than UTF-8. Equal bytes mean that
    // those changes too are the same.
    const struct {
        const char* what;
        QByteArray pack;
    } packs[] = {
        {"a pack the program wrote",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
         "  <Marker Name=\"Camp &amp; &lt;Fire&gt; &quot;x&quot;\" X=\"1\" Y=\"2\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
         "  <Marker Name=\"Tab&#9;line&#10;end\" X=\"-3\" Y=\"4\" Icon=\"camp\" Facet=\"0\" Identifier=\"\"/>\n"
         "</Pack>\n"},
        {"a pack the program wrote with one marker",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
         "  <Marker Name=\"Caf\xC3\xA9 \xF0\x9F\x98\x80\" X=\"1\" Y=\"2\" Icon=\"camp\" Facet=\"1\" Identifier=\"Camps\"/>\n"
         "</Pack>\n"},
        {"an empty pack the program wrote", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\"/>\n"},
        {"a pack edited by hand",
         "<!-- my markers -->\r\n<Pack Revision=\"7\" Color=\"red\" Name=\"user\" Alpha='0'>\r\n"
         "\t<Marker Icon=\"camp\" Y=\"20\" X=\"10\" Name=\"Deep\" Facet=\"2.5\" Extra=\"e\">Bring a &lt;torch&gt;</Marker>\r\n"
         "\t<!-- between -->\r\n"
         "\t<Marker Name=\"Data\"><![CDATA[ <raw> & ]]> and <Note kind=\"n\">nested</Note> text</Marker>\r\n"
         "\t<Marker Name=\"Blank\"><![CDATA[   ]]></Marker>\r\n"
         "\t<Marker Name=\"Empty\">   </Marker>\r\n"
         "\tloose text\r\n"
         "\t<?tool keep?>\r\n"
         "\t<Other Name=\"Any name\" X=\"5\"/>\r\n"
         "</Pack>\r\n<!-- the end -->\r\n"},
        // A document type is refused as in every document the program reads.
        {"a pack with namespaces",
         "<?xml version=\"1.0\"?>\n"
         "<Pack Name=\"user\" xmlns:foo=\"urn:foo\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\" foo:at=\"1\">"
         "<foo:Marker Name=\"Ns\" xml:lang=\"en\" X=\"1\" Y=\"1\"/></Pack>"},
        {"a pack in another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Pack Name=\"Caf\xE9\"/>"},
        {"an empty pack", "<Pack Name=\"user\" Revision=\"1.0\"/>"},
    };
    // Name and category hold characters to escape, and the name ends in one to drop, so the new
    // element's texts are put to the test along with the copied ones.
    auto added = std::make_shared<MapMarker>(1234, 800, MarkerFacet::Trammel, "bank", QStringLiteral("New <one>\x01"),
                                             "Banks & Co", MarkerIconList());
    for (const auto& p : packs) {
        SCOPED_TRACE(p.what);
        writeFile(pack("user.xml"), p.pack);
        const QByteArray withAdded = DomPackWriter::WithMarkerAdded(p.pack, *added);
        // A copy is added because storing a marker cleans its texts. `added` would otherwise lose
        // its U+0001 with the first pack, and the later ones would no longer test it.
        ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", std::make_shared<MapMarker>(*added)));
        EXPECT_EQ(readFile(pack("user.xml")), withAdded);

        // The addition has changed the file, so the pack is put back before the removal is tried.
        writeFile(pack("user.xml"), p.pack);
        const QDomDocument document = DomPackWriter::load(p.pack);
        // Counts elements and not comments or loose text, as the index given to SkipChild and
        // WithChildRemoved does.
        int children = 0;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            ++children;
        // The second child if there is one. In the pack edited by hand that is "Data", with its
        // CDATA section and nested element. For a pack without children the index 0 meets nothing:
        // the document side then removes a null node, which changes nothing, and both sides must
        // give the pack merely written anew.
        const int second = children > 1 ? 1 : 0;
        MarkerPackRewrite rewrite(pack("user.xml"));
        // The child to leave out is named before Run, which then does the whole rewrite.
        rewrite.SkipChild(second);
        ASSERT_EQ(rewrite.Run(), MarkerPackRewrite::State::Written) << rewrite.Why().toStdString();
        EXPECT_EQ(readFile(pack("user.xml")), DomPackWriter::WithChildRemoved(p.pack, second));
    }
}

// Every pack is read with a bound on how deep its elements nest: a deeper one is neither read
// nor overwritten, one at the bound is copied whole.
TEST_F(MarkerPackWriterTest, APackNestedBeyondTheBoundIsNeitherReadNorOverwritten)
{
    // The root is level 1 and its Marker level 2, so the loop starts at 3. A depth of 64 gives 62
    // nested <n> elements; the text inside them is no level of its own.
    const auto nested = [](int depth) {
        QByteArray inner = "deep";
        for (int level = 3; level <= depth; ++level)
            inner = "<n>" + inner + "</n>";
        return "<Pack Name=\"user\"><Marker Name=\"Deep\" X=\"1\" Y=\"2\">" + inner + "</Marker></Pack>";
    };
    const QByteArray atBound = nested(MarkerPackStream::kMaxDepth);
    writeFile(pack("user.xml"), atBound);
    ASSERT_EQ(readBack().size(), 1);
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("New")));
    // Being readable at the bound is not enough: the copy has to hold the full nesting, byte for
    // byte as the document writer gives it.
    EXPECT_EQ(readFile(pack("user.xml")), DomPackWriter::WithMarkerAdded(atBound, *marker("New")));

    const QByteArray beyond = nested(MarkerPackStream::kMaxDepth + 1);
    writeFile(pack("user.xml"), beyond);
    // The Marker itself stands at level 2, well within the bound, yet it is not kept: a pack that
    // goes too deep yields no markers at all.
    EXPECT_TRUE(readBack().isEmpty());
    QString error;
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", marker("New"), &error));
    EXPECT_TRUE(error.contains("nested deeper than 64")) << error.toStdString();
    EXPECT_EQ(readFile(pack("user.xml")), beyond);
}

// An addition done in steps keeps the old pack until its last step: given up before it, it
// leaves the pack and no temporary file; overtaken by another write, it stores nothing and
// the other write stays.
TEST_F(MarkerPackWriterTest, AnAdditionInStepsStoresAllOrNothing)
{
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Old")));
    const QByteArray before = readFile(pack("user.xml"));
    QList<std::shared_ptr<MapMarker>> many;
    // X runs from 1 to 50, so no two of the markers are alike in name or place.
    for (int i = 0; i < 50; ++i)
        many << marker("Many " + QString::number(i), i + 1);
    {
        // The inner block ends the addition's life while it is still working; its destructor is
        // what has to clear up.
        UserPackAddition givenUp(many);
        // Must not be finished after this one step, otherwise there would be nothing left to give
        // up.
        EXPECT_EQ(givenUp.Step(10), UserPackAddition::State::Working);
        EXPECT_EQ(readFile(pack("user.xml")), before);
    }
    // Hidden files are listed as well, since a temporary file may have a name that begins with a
    // dot.
    EXPECT_EQ(QDir(markers()).entryList(QDir::Files | QDir::Hidden), QStringList{"user.xml"});
    EXPECT_EQ(App::instance()->Markers.size(), 1);

    // Uses the same markers again, which the abandoned addition must have left as they were.
    UserPackAddition overtaken(many);
    EXPECT_EQ(overtaken.Step(10), UserPackAddition::State::Working);
    // Comes between the first step and the last, so the bytes that the stepwise addition started
    // from are no longer those on disk. Finishing it regardless would lose "Quick".
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Quick")));
    EXPECT_EQ(overtaken.Run(), UserPackAddition::State::Failed);
    EXPECT_TRUE(overtaken.Problem().contains("changed by another write")) << overtaken.Problem().toStdString();
    EXPECT_EQ(described(App::instance()->Markers), (QStringList{"Old|Mines", "Quick|Mines"}));
    EXPECT_EQ(described(readBack()), (QStringList{"Old|Mines", "Quick|Mines"}));
    // The flag belongs to stored markers. Neither the addition given up nor the failed one may
    // have set it along the way.
    for (const auto& m : many)
        EXPECT_FALSE(m->UserFile);
}

} // namespace

