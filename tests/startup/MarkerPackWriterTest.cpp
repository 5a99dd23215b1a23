#include "XmlLint.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackWriter.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"

#include <QDir>
#include <QProcess>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

class MarkerPackWriterTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        profile.loadSettings();
        QDir().mkpath(markers());
    }
    void TearDown() override
    {
        if (mImmutable)
            QProcess::execute("chattr", {"-i", markers()});
    }

    QString markers() const { return QDir(profile.resourceFolder()).filePath("Markers"); }
    QString pack(const QString& name) const { return QDir(markers()).filePath(name); }

    static std::shared_ptr<MapMarker> marker(const QString& description, qint64 x = 100, const QString& id = "Mines")
    {
        return std::make_shared<MapMarker>(x, 200, MarkerFacet::Felucca, "pick", description, id, MarkerIconList());
    }

    // The markers a new start reads back from the packs.
    QList<std::shared_ptr<MapMarker>> readBack()
    {
        App& app = *App::instance();
        app.Markers.clear();
        app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
        ResourceLoader(std::make_shared<SplashProgress>()).LoadMarkers();
        return app.Markers;
    }

    // Makes the Markers folder refuse every new file, so that writing a pack fails.
    bool makeMarkersUnwritable()
    {
        mImmutable = QProcess::execute("chattr", {"+i", markers()}) == 0;
        return mImmutable;
    }

    bool mImmutable = false;
};

TEST_F(MarkerPackWriterTest, FirstAddMakesTheUserPack)
{
    auto added = marker("Copper vein");
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Something else", added));

    EXPECT_TRUE(added->UserFile);
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{added}));
    const QByteArray file = readFile(pack("user.xml"));
    EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"));
    EXPECT_TRUE(file.contains("\n  <Marker Name=\"Copper vein\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"Mines\"/>\n"));
    EXPECT_FALSE(file.contains("xmlns:xml"));
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));

    const auto back = readBack();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0]->Identifier, "Mines");
    EXPECT_TRUE(back[0]->UserFile);
}

TEST_F(MarkerPackWriterTest, MarkerWithoutCategoryReadsBackInTheUserCategory)
{
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Camp", 5, "")));
    EXPECT_TRUE(readFile(pack("user.xml")).contains("Identifier=\"\""));
    EXPECT_EQ(readBack().at(0)->Identifier, "user");
}

TEST_F(MarkerPackWriterTest, HostileTextsRoundTripWithoutTheCharactersXmlForbids)
{
    const QString hostile = QStringLiteral("<b>\"Tom's\" & Jerry's</b>\ttab\nline\x01\x1f end]]>");
    auto added = std::make_shared<MapMarker>(1, 2, MarkerFacet::Ilshenar, QStringLiteral("ic\x02on"), hostile,
                                             QStringLiteral("Cat\x0b\"<&>"), MarkerIconList());
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", added));
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));

    const auto back = readBack();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0]->Description, QStringLiteral("<b>\"Tom's\" & Jerry's</b>\ttab\nline end]]>"));
    EXPECT_EQ(back[0]->strIcon(), "icon");
    EXPECT_EQ(back[0]->Identifier, "Cat\"<&>");
}

TEST_F(MarkerPackWriterTest, BatchWritesTheFileThatSingleAddsWrite)
{
    const QList<std::shared_ptr<MapMarker>> batch{marker("One", 1), marker("Two", 2, "Caves"), marker("Three", 3)};
    ASSERT_TRUE(modGlobal::AddMarkersToFileNew("", batch));
    const QByteArray together = readFile(pack("user.xml"));
    EXPECT_EQ(App::instance()->Markers, batch);

    QFile::remove(pack("user.xml"));
    App::instance()->Markers.clear();
    for (const auto& m : batch)
        ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", std::make_shared<MapMarker>(m->X, m->Y, m->Facet, m->strIcon(),
                                                                                  m->Description, m->Identifier, MarkerIconList())));
    EXPECT_EQ(readFile(pack("user.xml")), together);
}

// A pack that cannot be read keeps its bytes: the add and the removal are refused, logged and
// reported, and the map's list stays as it was.
TEST_F(MarkerPackWriterTest, UnreadablePackIsNeverOverwritten)
{
    App::instance()->LogAll = true;
    const QByteArray broken = "<Pack Name=\"user\"><Marker Name=\"Mine\"";
    writeFile(pack("user.xml"), broken);
    auto added = marker("New");
    QString error;
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", added, &error));
    EXPECT_TRUE(error.startsWith("Could not load Marker XML File: " + pack("user.xml")));
    EXPECT_FALSE(added->UserFile);

    auto kept = marker("Mine");
    kept->UserFile = true;
    App::instance()->Markers = {kept};
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", kept));

    EXPECT_EQ(readFile(pack("user.xml")), broken);
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{kept}));
    EXPECT_TRUE(profile.logMessages().join('\n').contains("Could not load Marker XML File: "));
}

// A failure says that the marker was not added or removed, and why.
TEST_F(MarkerPackWriterTest, NoMarkersFolderWritesNothing)
{
    QDir(markers()).removeRecursively();
    QString error;
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", marker("Lost"), &error));
    EXPECT_EQ(error, "Could Not Add Marker to XML File: " + pack("user.xml") + " (the Markers folder does not exist)");
    auto own = marker("Lost");
    own->UserFile = true;
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", own, &error));
    EXPECT_EQ(error, "Could Not Remove Marker from XML File: " + pack("user.xml") + " (no such file)");
    EXPECT_FALSE(QFileInfo::exists(markers()));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
}

TEST_F(MarkerPackWriterTest, FailedWriteLeavesTheOldFile)
{
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("", marker("Old")));
    const QByteArray before = readFile(pack("user.xml"));
    if (!makeMarkersUnwritable())
        GTEST_SKIP() << "chattr cannot protect the folder here";
    auto added = marker("New");
    EXPECT_FALSE(modGlobal::AddMarkerToFileNew("", added));
    EXPECT_FALSE(modGlobal::RemoveMarkerFromFileNew("", App::instance()->Markers.at(0)));
    EXPECT_EQ(readFile(pack("user.xml")), before);
    EXPECT_EQ(App::instance()->Markers.size(), 1); // the removal did not take it off the map either
    EXPECT_FALSE(App::instance()->Markers.contains(added));
}

TEST_F(MarkerPackWriterTest, RemovalTakesTheLastOfEqualElements)
{
    writeFile(pack("Dungeons.xml"),
              "<?xml version=\"1.0\"?>\n<Pack Name=\"Dungeons\" Revision=\"3\">\n"
              "  <Marker Name=\"Deep\" X=\"100.0\" Y=\"200\" Icon=\"PICK\" Facet=\"1\" Identifier=\"a\">kept info</Marker>\n"
              "  <Marker Name=\"deep\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"b\"/>\n"
              "  <Marker Name=\"DEEP\" X=\"100\" Y=\"200.0\" Icon=\"pick\" Facet=\"1\" Identifier=\"c\"/>\n"
              "  <Marker Name=\"Deep\" X=\"100.5\" Y=\"200\" Icon=\"pick\" Facet=\"1\" Identifier=\"d\"/>\n"
              "</Pack>\n");
    auto removed = marker("Deep", 100, "Dungeons");
    auto other = marker("Other", 1, "Dungeons");
    App::instance()->Markers = {other, removed};

    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew("Dungeons", removed));

    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{other}));
    const QByteArray file = readFile(pack("Dungeons.xml"));
    EXPECT_TRUE(file.contains("Identifier=\"a\">kept info</Marker>"));
    EXPECT_TRUE(file.contains("Identifier=\"b\""));
    EXPECT_FALSE(file.contains("Identifier=\"c\""));
    EXPECT_TRUE(file.contains("Identifier=\"d\""));
    EXPECT_TRUE(file.contains("<Pack Name=\"Dungeons\" Revision=\"3\">"));
    EXPECT_TRUE(xmllintAccepts(pack("Dungeons.xml")));
}

TEST_F(MarkerPackWriterTest, RemovalOfAMarkerNotInTheFileStillTakesItOffTheMap)
{
    const QByteArray content = "<Pack Name=\"Towns\"><Marker Name=\"Port\" X=\"1\" Y=\"2\" Icon=\"i\" Facet=\"0\"/></Pack>";
    writeFile(pack("Towns.xml"), content);
    auto absent = marker("Nowhere", 9, "Towns");
    App::instance()->Markers = {absent};
    ASSERT_TRUE(modGlobal::RemoveMarkerFromFileNew("Towns", absent));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_TRUE(readFile(pack("Towns.xml")).contains("<Marker Name=\"Port\" X=\"1\" Y=\"2\" Icon=\"i\" Facet=\"0\"/>"));
}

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

    for (const auto& m : loaded) {
        SCOPED_TRACE(m->Description.toStdString());
        QString error;
        EXPECT_TRUE(modGlobal::RemoveMarkerFromFileNew(m->Identifier, m, &error)) << error.toStdString();
    }
    EXPECT_FALSE(readFile(pack("User.xml")).contains("Name=\"Old\""));
    EXPECT_FALSE(readFile(pack("dungeons.xml")).contains("Name=\"Deep\""));
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{added}));
    EXPECT_EQ(QDir(markers()).entryList(QDir::Files).size(), 2);
}

// Categories come from pack files and imports; only a plain file name inside "Markers" names
// a pack.
TEST_F(MarkerPackWriterTest, CategoryThatLeavesTheMarkersFolderIsRefused)
{
    const QByteArray outside = "<Pack Name=\"x\"><Marker Name=\"Deep\" X=\"100\" Y=\"200\" Icon=\"pick\" Facet=\"1\"/></Pack>";
    writeFile(QDir(profile.resourceFolder()).filePath("x.xml"), outside);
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
    EXPECT_TRUE(xmllintAccepts(pack("user.xml")));
}

} // namespace
