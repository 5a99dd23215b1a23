/*
 * Runs seven XML formats through one table, kReaders, in which each row joins the text around a
 * record to a function that feeds the finished document to the program's own reader. A test builds
 * a document through the row's `document` and judges only the bool that `reads` returns. When the
 * record is not found, the function also checks what the refusal leaves behind: a kept copy, a log
 * message, an error text or unchanged data. Each call makes its own profile or list, so the order
 * of rows and depths does not matter.
 */
#include "NestedXml.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/NetworkList.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "core/settings/XmlBounds.h"
#include "groupserver/records/ServerInfo.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "platform/DataProtection.h"
#include "platform/fake/FakeDataProtection.h"
#include "startup/MarkerPackWriter.h"
#include "startup/ResourceLoader.h"
#include "startup/SplashProgress.h"
#include "updates/VersionChecker.h"

#include <QDir>

#include <functional>

// Every XML document the program reads, in the reader the program reads it with: each reads a
// document nested as deep as the bound, and refuses one nested deeper, or one that declares a
// document type, with the refusal it gives any unreadable document.

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// A reader and a document of its format: `before` and `after` stand around the elements that
// nest the document deeper, which go inside a record at `recordDepth`.
struct DocumentReader {
    const char* name;
    QByteArray before;
    QByteArray after;
    // Counts the elements that `before` leaves open, root included: 2 for <settings><setting>, 3
    // for the property list's <root><Nested><c>.
    int recordDepth;
    // Reads `document` as the program does on a profile of its own: true when its record was
    // read; false when it was refused, after checking that the refusal is the reader's usual one.
    std::function<bool(const QByteArray& document)> reads;

    // `depth` is the depth of the whole document, so the elements already open are subtracted.
    // With a recordDepth of 2, a depth of 2 adds nothing and a depth of 10 adds 8 elements.
    // `depth` must not be below recordDepth, or the count turns negative.
    QByteArray document(int depth, const QByteArray& prolog = {}) const
    {
        return prolog + before + nestedElements(depth - recordDepth) + after;
    }
};

// The file has to be in place before loadSettings, which reads it. The key "Nested" among the
// settings is the sign that the record was read.
bool readsSettings(const QByteArray& document)
{
    TestProfile profile;
    writeFile(profile.settingsFile(), document);
    AppSettings& settings = profile.loadSettings();
    if (settings.Contains("Nested"))
        return true;
    EXPECT_TRUE(settings.Values().isEmpty());
    // Save is the step that would replace the unreadable file, so the ".bad" copy is compared
    // after it, byte for byte with what was written.
    settings.Save();
    EXPECT_EQ(readFile(profile.settingsFile() + ".bad"), document) << "kept before it is overwritten";
    return false;
}

// Success needs exactly one network with the record's name. A refusal must give an empty list, and
// saving another list afterwards must leave the unreadable file's bytes in a ".bad" copy beside
// it.
bool readsNetworks(const QByteArray& document)
{
    TestProfile profile;
    platform::ScopedService<platform::DataProtection, platform::FakeDataProtection> protection;
    profile.useResourceFolder();
    App& app = *App::instance();
    const QString path = QDir(profile.resourceFolder()).filePath("networks.xml");
    writeFile(path, document);
    const auto networks = LoadNetworks(app.fResource(), &profile.loadSettings(), app.SelectedNetwork);
    if (networks.size() == 1 && networks[0]->Name == "Nested")
        return true;
    EXPECT_TRUE(networks.isEmpty());
    SaveNetworks(app.fResource(), {std::make_shared<ServerInfo>("", "new", "h", 1, "")});
    EXPECT_EQ(readFile(path + ".bad"), document) << "kept before it is overwritten";
    return false;
}

// An overlay is read in its constructor and reports no error, so a refusal shows only in its
// fields. Name stands on the root element, ahead of the nested part, so finding it empty shows
// that nothing read before the refusal was kept.
bool readsOverlay(const QByteArray& document)
{
    TestProfile profile;
    const QString path = QDir(profile.temporary()).filePath("nested.xml");
    writeFile(path, document);
    const Overlay overlay(path);
    if (overlay.Parts.size() == 1 && overlay.Name == "Nested")
        return true;
    EXPECT_TRUE(overlay.Parts.isEmpty());
    EXPECT_EQ(overlay.Name, "");
    return false;
}

bool readsMarkerPack(const QByteArray& document)
{
    TestProfile profile;
    profile.useResourceFolder();
    profile.loadSettings();
    App& app = *App::instance();
    // The refusal is checked in the log, so LogAll has to be set before LoadMarkers runs.
    app.LogAll = true;
    app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
    writeFile(QDir(profile.resourceFolder()).filePath("Markers/Nested.xml"), document);
    ResourceLoader(std::make_shared<SplashProgress>()).LoadMarkers();
    if (app.Markers.size() == 1 && app.Markers[0]->Description == "Nested")
        return true;
    EXPECT_TRUE(app.Markers.isEmpty());
    EXPECT_TRUE(profile.logMessages().contains("Error loading marker file."));
    return false;
}

// Adding a marker first reads the pack already on disk, so the success of the addition stands for
// the reading of the document. Unlike its neighbours, this function does not look for the nested
// record itself.
bool readsUserPackBeforeAdding(const QByteArray& document)
{
    TestProfile profile;
    profile.useResourceFolder();
    profile.loadSettings();
    const QString path = QDir(profile.resourceFolder()).filePath("Markers/user.xml");
    writeFile(path, document);
    QString error;
    if (modGlobal::AddMarkerToFileNew(
            "", std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "pick", "Added", "Mines", MarkerIconList()), &error))
        return true;
    // A failed addition must change nothing: the file keeps its bytes and the new marker is not
    // listed in the program either.
    EXPECT_TRUE(error.startsWith("Could not load Marker XML File: ")) << error.toStdString();
    EXPECT_EQ(readFile(path), document) << "the pack keeps what it held";
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    return false;
}

// A manifest that was read shows as one call of OfferUpdate. That needs the row's AppName to match
// the name given to the checker and its build number, 9999, to count as newer than the running
// program.
bool readsManifest(const QByteArray& document)
{
    TestProfile profile;
    profile.useResourceFolder();
    App::instance()->LogAll = true;
    VersionChecker checker("Corvandel", "https://127.0.0.1:1/updater", QImage());
    int offers = 0;
    checker.OfferUpdate = [&offers](const UpdateManifest::EntryReading&) { ++offers; };
    // The document is handed over as the body of a 200 answer, so the outcome depends on its
    // content and not on a request.
    checker.HandleAnswer(200, document, true);
    if (offers == 1)
        return true;
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(profile.logMessages().contains("Couldn't check for updates: the answer could not be read."));
    return false;
}

bool readsPropertyList(const QByteArray& document)
{
    VexlinPropertyList list;
    // The list starts with a header of its own. A document that is read replaces it, leaving
    // "Nested" alone; a refused one must leave this same object in place, since the comparison is
    // of pointers.
    const PropertyListHeaderPtr old = PropertyListHeader::Make("Old", list, true);
    list.FromXML(QString::fromUtf8(document));
    if (list.Headers.size() == 1 && list.Headers[0]->Text == "Nested")
        return true;
    EXPECT_EQ(list.Headers, std::vector<PropertyListHeaderPtr>{old}) << "the list stays as it was";
    return false;
}

// A new row must open exactly recordDepth elements in `before` and close them in `after`.
// Otherwise the depths asked for by the tests are off by the difference, and the check at the
// bound no longer tests the bound.
const DocumentReader kReaders[] = {
    {"settings file", "<settings><setting namestring=\"Nested\" valuestring=\"v\">", "</setting></settings>", 2,
     readsSettings},
    {"network list", "<networks><network name=\"Nested\" address=\"h\" port=\"1\">", "</network></networks>", 2,
     readsNetworks},
    {"overlay", "<overlay Name=\"Nested\"><rect>", "</rect></overlay>", 2, readsOverlay},
    {"marker pack", "<Pack Name=\"P\"><Marker Name=\"Nested\" X=\"1\" Y=\"2\">", "</Marker></Pack>", 2, readsMarkerPack},
    {"the user's pack, read before a marker is added", "<Pack Name=\"user\"><Marker Name=\"Mine\" X=\"1\" Y=\"2\">",
     "</Marker></Pack>", 2, readsUserPackBeforeAdding},
    {"update manifest",
     "<Applications><Application AppName=\"Corvandel\"><CurrentBuildVersion>9999</CurrentBuildVersion>",
     "</Application></Applications>", 2, readsManifest},
    {"property list", "<root><Nested Visible=\"True\"><c Type=\"1\" Visible=\"True\">", "</c></Nested></root>", 3,
     readsPropertyList},
};

TEST(DocumentReadersBoundsTest, EachReadsNestingToTheBoundAndRefusesOneLevelMore)
{
    // The first two depths show that the row's document is readable, so the refusal at MaxDepth +
    // 1 can only come from the one added level.
    for (const DocumentReader& reader : kReaders) {
        EXPECT_TRUE(reader.reads(reader.document(reader.recordDepth))) << reader.name << ": as its format nests";
        EXPECT_TRUE(reader.reads(reader.document(XmlBounds::MaxDepth))) << reader.name << ": at the bound";
        EXPECT_FALSE(reader.reads(reader.document(XmlBounds::MaxDepth + 1))) << reader.name << ": past the bound";
    }
}

TEST(DocumentReadersBoundsTest, EachRefusesAHundredThousandLevels)
{
    // A reader that went one call deeper for each level before it checked the bound could exhaust
    // the stack here, which a document one level past the bound would not reveal.
    for (const DocumentReader& reader : kReaders)
        EXPECT_FALSE(reader.reads(reader.document(100000))) << reader.name;
}

TEST(DocumentReadersBoundsTest, EachRefusesADocumentType)
{
    // The entity is declared and never used: the declaration alone is refused.
    const QByteArray prolog = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"text\">]>\n";
    // The same document without the prolog is accepted by the first test, so the prolog alone
    // causes the refusal.
    for (const DocumentReader& reader : kReaders)
        EXPECT_FALSE(reader.reads(reader.document(reader.recordDepth, prolog))) << reader.name;
}

} // namespace
