/*
 * Drives the marker import and export windows through their button handlers and checks what ends
 * up in the lists, in App, on the canvas and in the user's pack on disk. A replaceable function
 * supplies the file name; the file is read into a preview, edited there and stored under one
 * category by Import. Reading and storing go on after the press has returned, so tests wait for
 * the button or the status label before they look. Message boxes are collected by
 * MessageBoxAnswer, created before the press that raises them.
 */
#include "../mapview/MapCanvasFixture.h"

#include "MessageBoxAnswer.h"
#include "XmlLint.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "kit/listbox/VexlinListbox.h"
#include "markers/wndMarkerInOut.h"
#include "markers/wndZIDImport.h"
#include "startup/MarkerPackWriter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using core::app::App;
using namespace core::model;

namespace {

// The lines carry the category "Cities", which the import replaces by the one chosen in the
// window. The third description holds characters that XML has to escape.
const QByteArray kTowns = "4\r\n"
                          "bank\t1434\t1699\t0\tBritain\tCities\r\n"
                          "OTHER\t2512\t555\t1\tMinoc\tCities\r\n"
                          "bank\t3650\t2653\t2\tTrinsic & <Co>\tCities\r\n";

class MarkerImportWindowsTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        App& app = *App::instance();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        // Tests pick icons by position: 0 is "OTHER" and 1 is "bank". The display names differ
        // from the names kept in markers, and one holds an ampersand.
        app.Icons = {std::make_shared<MarkerIcon>("OTHER", "Other", picture),
                     std::make_shared<MarkerIcon>("bank", "Bank & Trust", picture)};
        app.MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
        app.MarkerIDs->insert("Shops", markers() + "/Shops.xml");
        app.MarkerIDs->insert("Banks", markers() + "/Banks.xml");
        canvas().Scene().myMarkers = &app.Markers;
        QDir().mkpath(markers());
        // Serves as a witness: imports change what the canvas shows, and later checks that this
        // text is still "Shops" prove that the settings were not written.
        store->SetValue("VisibleMarkers", "Shops");
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so a test that closed its window or opened none
        // needs no check here. The windows were made for the canvas and go before the base fixture
        // is taken down.
        delete wndMarkerInOut::existing();
        delete wndZIDImport::existing();
        MapCanvasFixture::TearDown();
    }

    QString markers() const { return profile.resourceFolder() + "/Markers"; }
    QString userPack() const { return markers() + "/user.xml"; }

    // Gives the one import window, made when none exists. Tests that need a fresh one per case
    // delete it by its address at the end of the round.
    wndMarkerInOut& window()
    {
        wndMarkerInOut* w = wndMarkerInOut::instance(canvas());
        w->show();
        return *w;
    }

    /// Chooses `name` (written with `content`) and waits for the preview.
    void choose(wndMarkerInOut& w, const QString& name, const QByteArray& content)
    {
        const QString path = profile.root() + "/" + name;
        writeFile(path, content);
        // path is captured by value because the window keeps this function after the helper has
        // returned.
        w.ChooseInFile = [path] { return path; };
        w.btnInFile_Pressed();
        QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 10000);
    }

    /// Presses Import and waits until the window tells how it went: the markers are stored in
    /// slices between the window's events.
    void pressImport(wndMarkerInOut& w)
    {
        w.btnImport_Pressed();
        QTRY_VERIFY_WITH_TIMEOUT(!w.lblStatus->isHidden(), 10000);
    }

    QStringList descriptionsIn(const QList<std::shared_ptr<MapMarker>>& list, const QString& category)
    {
        QStringList found;
        for (const auto& m : list)
            if (m->Identifier == category)
                found << m->Description;
        return found;
    }
};

} // namespace

TEST_F(MarkerImportWindowsTest, AFileNamePutsItsFirstPartIntoTheCategoryCompleted)
{
    // The name is cut at its first dot and completed against the known categories: "sho.b.txt"
    // gives "sho", which becomes "Shops" with "ps" selected. "BANKS" matches in full, so only the
    // spelling changes and nothing is selected. "a" begins no category and stays.
    const struct {
        QString file;
        QString text;
        QString selected;
    } cases[] = {
        {"a.b.txt", "a", ""}, {"sho.b.txt", "Shops", "ps"}, {"towns", "towns", ""}, {"BANKS.txt", "Banks", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        wndMarkerInOut& w = window();
        choose(w, c.file, kTowns);
        EXPECT_EQ(w.pmIdentifier->currentText(), c.text);
        EXPECT_EQ(w.pmIdentifier->lineEdit()->selectedText(), c.selected);
        delete &w;
    }
}

TEST_F(MarkerImportWindowsTest, AFileIsReadIntoThePreviewAndImportedUnderTheChosenCategory)
{
    wndMarkerInOut& w = window();
    EXPECT_EQ(w.size(), QSize(600, 536));
    EXPECT_EQ(w.lblStatus->text(), "Done!");
    const QString path = profile.root() + "/towns.txt";
    writeFile(path, kTowns);
    w.ChooseInFile = [path] { return path; };
    w.btnInFile_Pressed();
    // Reading: the choice and the list wait, the bar shows.
    EXPECT_FALSE(w.btnInFile->isEnabled());
    EXPECT_FALSE(w.lstIn->isEnabled());
    EXPECT_TRUE(w.pbIn->isVisible());
    EXPECT_FALSE(w.lblStatus->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 10000);
    EXPECT_TRUE(w.lstIn->isEnabled());
    EXPECT_FALSE(w.pbIn->isVisible());
    // Columns are 0 icon, 1 description, 2 facet, 3 x and 4 y; row numbers equal the positions in
    // newMarkers.
    ASSERT_EQ(w.lstIn->ListCount(), 3);
    EXPECT_EQ(w.lstIn->Cell(0, 0), "bank");
    EXPECT_EQ(w.lstIn->Cell(2, 1), "Trinsic & <Co>");
    EXPECT_EQ(w.lstIn->Cell(1, 2), "Felucca");
    EXPECT_EQ(w.lstIn->Cell(0, 3), "1434");
    EXPECT_FALSE(w.lstIn->RowPicture(0).isNull());

    // Edits of the description and the coordinates reach the marker; a non-number reverts.
    const struct {
        qint64 column;
        QString typed;
        QString shown;
    } edits[] = {{1, "Britain Bank", "Britain Bank"}, {3, "12abc", "12"}, {4, "north", "1699"}};
    for (const auto& e : edits) {
        // The handler is called by hand once the cell is set; it takes the text into the marker
        // and shows what it accepted. "12abc" keeps its leading number and shows 12, while "north"
        // has none and falls back to 1699.
        w.lstIn->Cell(0, e.column, e.typed);
        w.lstIn->events.CellAction(0, e.column);
        EXPECT_EQ(w.lstIn->Cell(0, e.column), e.shown);
    }
    EXPECT_EQ(w.newMarkers[0]->Description, "Britain Bank");
    EXPECT_EQ(w.newMarkers[0]->X, 12);
    EXPECT_EQ(w.newMarkers[0]->Y, 1699);
    EXPECT_EQ(w.lstIn->ColumnType(2), 0) << "the facet is shown only";

    w.SetRowIcon(1, *App::instance()->Icons[1]);
    EXPECT_EQ(w.lstIn->Cell(1, 0), "bank");
    EXPECT_EQ(w.newMarkers[1]->strIcon(), "bank");
    w.lstIn->setListIndex(2);
    w.btnDelIn_Pressed();
    EXPECT_EQ(w.lstIn->ListCount(), 2);
    w.lstIn->setListIndex(-1);
    w.btnDelIn_Pressed(); // nothing selected: nothing goes
    EXPECT_EQ(w.newMarkers.size(), 2);

    w.pmIdentifier->setEditText("Towns");
    pressImport(w);
    EXPECT_EQ(w.lblStatus->text(), "Complete!");
    EXPECT_TRUE(w.lblStatus->isVisible());
    EXPECT_EQ(w.lstIn->ListCount(), 0);
    App& app = *App::instance();
    EXPECT_EQ(descriptionsIn(app.Markers, "Towns"), QStringList({"Britain Bank", "Minoc"}));
    EXPECT_TRUE(app.HasID("towns"));
    // The category is registered with a file path of its own, yet that file is not created: the
    // markers go to user.xml. HasID finds "Towns" in any letter case.
    EXPECT_EQ(app.MarkerIDs->value("Towns"), QDir(markers()).filePath("Towns.xml"));
    EXPECT_FALSE(QFile::exists(markers() + "/Towns.xml"));
    EXPECT_TRUE(canvas().VisibleMarkers().contains("Towns"));
    EXPECT_EQ(store->GetText("VisibleMarkers", ""), "Shops") << "an import shows in memory only";
    EXPECT_TRUE(xmllintAccepts(userPack()));
    EXPECT_TRUE(readFile(userPack()).contains("Trinsic") == false) << "the deleted row was not imported";

    // A known category in another case is not registered again.
    choose(w, "more.txt", "bank\t1\t2\t0\tMore\tX\r\n");
    w.pmIdentifier->setEditText("towns");
    const qsizetype known = app.MarkerIDs->keys().size();
    pressImport(w);
    EXPECT_EQ(app.MarkerIDs->keys().size(), known);
    EXPECT_EQ(descriptionsIn(app.Markers, "towns"), QStringList({"More"}));
}

TEST_F(MarkerImportWindowsTest, HostileTextsLeaveTheUsersPackWellFormed)
{
    wndMarkerInOut& w = window();
    // The descriptions try in turn to close the element, to end an attribute or a section, to
    // carry control characters that XML 1.0 forbids, and to break UTF-8. The single \xE9 decides
    // the encoding of the whole file.
    choose(w, "hostile.txt",
           "OTHER\t1\t2\t0\t</Marker><Marker Name=\"x\"/>\tC\r\n"
           "OTHER\t1\t2\t0\t\"quoted\" & 'apos' ]]> <!-- x\tC\r\n"
           "OTHER\t1\t2\t0\tcontrol \x01\x1F char\tC\r\n"
           "OTHER\t1\t2\t0\tCaf\xE9\tC\r\n");
    ASSERT_EQ(w.newMarkers.size(), 4);
    EXPECT_EQ(w.newMarkers[3]->Description, "Café") << "a file that is no UTF-8 is read as Windows-1252";
    w.pmIdentifier->setEditText("Hostile <&>");
    pressImport(w);
    EXPECT_EQ(w.lblStatus->text(), "Complete!");
    EXPECT_TRUE(xmllintAccepts(userPack()));
    EXPECT_FALSE(readFile(userPack()).contains("\xEF\xBF\xBD")) << "no replacement character";
    // The stored markers hold what the pack holds, so that each is found there again.
    ASSERT_EQ(App::instance()->Markers.size(), 4);
    // \x01 and \x1F are dropped and the blanks on either side stay, which leaves two. The removal
    // below finds the marker in the pack because memory holds the same cleaned text as the file.
    EXPECT_EQ(App::instance()->Markers.at(2)->Description, "control  char");
    EXPECT_TRUE(modGlobal::RemoveMarkerFromFileNew("", App::instance()->Markers.at(2)));
    EXPECT_FALSE(readFile(userPack()).contains("control"));
}

TEST_F(MarkerImportWindowsTest, APackThatCannotBeWrittenStoresAndRegistersNothing)
{
    const struct {
        const char* what;
        std::function<void()> breakIt;
    } cases[] = {
        {"a missing folder", [this] { QDir(markers()).removeRecursively(); }},
        {"a file where the folder should be",
         [this] {
             QDir(markers()).removeRecursively();
             writeFile(markers(), "not a folder");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wndMarkerInOut& w = window();
        choose(w, "towns.txt", kTowns);
        // Broken only after the preview is filled, so the reading succeeds and the failure falls
        // on writing the pack.
        c.breakIt();
        w.pmIdentifier->setEditText("Towns");
        pressImport(w);
        EXPECT_EQ(w.lblStatus->text(), "Unknown Error!");
        // Memory must not run ahead of the disk: with no pack written, neither the markers nor the
        // category nor its visibility may change.
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
        EXPECT_FALSE(App::instance()->HasID("Towns"));
        EXPECT_FALSE(canvas().VisibleMarkers().contains("Towns"));
        delete &w;
        // In the second case a plain file stands here and has to go before the folder can be made
        // again; in the first, remove() finds nothing and just returns false.
        QFile::remove(markers());
        QDir().mkpath(markers());
    }
}

TEST_F(MarkerImportWindowsTest, ACategoryTheSettingsCannotHoldIsRefusedAndThePreviewKept)
{
    App::instance()->MarkerIDs->clear(); // else an empty text completes to the first category
    for (const QString category : {QString(), QString("A|B")}) {
        SCOPED_TRACE(category.toStdString());
        wndMarkerInOut& w = window();
        choose(w, "towns.txt", kTowns);
        w.pmIdentifier->setEditText(category);
        MessageBoxAnswer answer;
        // Pressed directly: the refusal comes within the press, so there is no import to wait for.
        w.btnImport_Pressed();
        EXPECT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(w.newMarkers.size(), 3);
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
        EXPECT_FALSE(App::instance()->HasID(category));
        delete &w;
    }
}

TEST_F(MarkerImportWindowsTest, ReadingEndsInThePreviewAlsoAfterImportCloseOrAFailure)
{
    // Import while reading stores what has arrived (nothing yet); the rest fills the preview.
    wndMarkerInOut& w = window();
    const QString path = profile.root() + "/towns.txt";
    writeFile(path, kTowns);
    w.ChooseInFile = [path] { return path; };
    w.btnInFile_Pressed();
    w.pmIdentifier->setEditText("Towns");
    pressImport(w);
    EXPECT_EQ(w.lblStatus->text(), "Complete!");
    // The import took none of the file's rows; the reading goes on regardless and its three rows
    // make up the preview.
    QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 10000);
    EXPECT_EQ(w.lstIn->ListCount(), 3);

    // A second file shows only its own markers.
    choose(w, "second.txt", "bank\t1\t2\t0\tOnly\tC\r\n");
    ASSERT_EQ(w.lstIn->ListCount(), 1);
    EXPECT_EQ(w.lstIn->Cell(0, 1), "Only");

    // A file the reader refuses is reported once and the window takes choices again.
    const QString huge = profile.root() + "/huge.txt";
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(65LL * 1024 * 1024)); // sparse: no time spent writing it
    file.close();
    MessageBoxAnswer answer;
    w.ChooseInFile = [huge] { return huge; };
    w.btnInFile_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 10000);
    // Gives a second message, should one come through the event loop, time to arrive before the
    // boxes are counted.
    QTest::qWait(50);
    EXPECT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(w.lstIn->isEnabled());
    EXPECT_FALSE(w.pbIn->isVisible());

    // Closing while a file is read leaves nothing behind that runs on.
    w.ChooseInFile = [path] { return path; };
    w.btnInFile_Pressed();
    w.close();
    // The window is gone once events have run, so w must not be used after this; the next window()
    // makes a new one.
    QTest::qWait(200);
    EXPECT_EQ(wndMarkerInOut::existing(), nullptr);

    // A cancelled choice or a missing file leaves the preview empty and the status hidden.
    wndMarkerInOut& again = window();
    // An empty name stands for a cancelled dialog. Neither choice starts a reading, so the button
    // can be checked straight after the press.
    for (const QString chosen : {QString(), profile.root() + "/nothing.txt"}) {
        again.ChooseInFile = [chosen] { return chosen; };
        again.btnInFile_Pressed();
        EXPECT_TRUE(again.btnInFile->isEnabled());
        EXPECT_FALSE(again.lblStatus->isVisible());
        EXPECT_EQ(again.lstIn->ListCount(), 0);
    }
}

// A file larger than the import takes (16 MB) is refused as it is chosen, with a message that
// names the limit; nothing is read and nothing stored. A file of the limit is read.
TEST_F(MarkerImportWindowsTest, AFileBeyondTheLimitIsRefusedBeforeItIsRead)
{
    constexpr qint64 limit = 16LL * 1024 * 1024;
    wndMarkerInOut& w = window();
    const QString big = profile.root() + "/big.txt";
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the limit is refused, and the exact limit is accepted further down, which
    // fixes the bound as inclusive.
    ASSERT_TRUE(file.resize(limit + 1)); // sparse: no time spent writing it
    file.close();
    {
        MessageBoxAnswer answer;
        w.ChooseInFile = [big] { return big; };
        w.btnInFile_Pressed();
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_TRUE(answer.seen[0].text.contains("larger than 16 MB")) << answer.seen[0].text.toStdString();
        EXPECT_TRUE(w.btnInFile->isEnabled()) << "no reading begun";
        EXPECT_FALSE(w.pbIn->isVisible());
        QTest::qWait(50);
        EXPECT_TRUE(w.newMarkers.isEmpty());
        EXPECT_EQ(w.lstIn->ListCount(), 0);
        w.pmIdentifier->setEditText("Big");
        // Importing an empty preview still ends and shows the status, but creates no pack.
        pressImport(w);
        EXPECT_FALSE(QFile::exists(userPack()));
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
    }
    ASSERT_TRUE(QFile::resize(big, limit));
    MessageBoxAnswer answer;
    w.btnInFile_Pressed();
    EXPECT_FALSE(w.btnInFile->isEnabled()) << "the file is read";
    QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 20000);
    EXPECT_TRUE(answer.seen.isEmpty());
}

// However large the file, the window's events are handled all along: the preview fills and
// the import stores its markers in slices, one per turn of the event loop. A timer that fires
// at every turn sees the preview partly filled and the import under way.
TEST_F(MarkerImportWindowsTest, ThePreviewAndTheImportRunInSlicesBetweenTheWindowsEvents)
{
    constexpr int lines = 10000;
    QByteArray text = "4\r\n";
    for (int i = 0; i < lines; ++i)
        text += "bank\t" + QByteArray::number(i + 1) + "\t7\t1\tPlace " + QByteArray::number(i) + "\tC\r\n";
    wndMarkerInOut& w = window();
    const QString path = profile.root() + "/many.txt";
    writeFile(path, text);
    // -1 means that no partly filled preview was seen; the first row count between 0 and 10000
    // replaces it and is then kept.
    qsizetype partRows = -1;
    int importTurns = 0;
    // The status label is hidden while a file is read too, so turns are counted only from the
    // moment this is set.
    bool importing = false;
    // Declared after the variables its handler refers to, so it is destroyed first and cannot fire
    // into ones that are gone.
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qsizetype rows = w.lstIn->ListCount();
        if (rows > 0 && rows < lines && partRows < 0)
            partRows = rows;
        if (importing && w.lblStatus->isHidden())
            ++importTurns;
    });
    // An interval of 0 fires each time the event loop has worked off its waiting events; if one
    // slice held the loop for the whole job, no partial state would be seen.
    turn.start(0);

    w.ChooseInFile = [path] { return path; };
    w.btnInFile_Pressed();
    QTRY_VERIFY_WITH_TIMEOUT(w.btnInFile->isEnabled(), 20000);
    EXPECT_EQ(w.lstIn->ListCount(), lines);
    EXPECT_GT(partRows, 0) << "the preview was filled in one go";

    w.pmIdentifier->setEditText("Many");
    importing = true;
    w.btnImport_Pressed();
    EXPECT_TRUE(w.lblStatus->isHidden()) << "the press only begins the import";
    EXPECT_FALSE(QFile::exists(userPack())) << "nothing is stored before the last slice";
    EXPECT_FALSE(w.btnImport->isEnabled()) << "one import at a time";
    QTRY_VERIFY_WITH_TIMEOUT(!w.lblStatus->isHidden(), 20000);
    // Two turns or more between the press and the status prove that the import gave way to other
    // events in the middle.
    EXPECT_GE(importTurns, 2);
    EXPECT_EQ(w.lblStatus->text(), "Complete!");
    EXPECT_EQ(App::instance()->Markers.size(), lines);
    EXPECT_TRUE(w.btnImport->isEnabled());
    EXPECT_TRUE(w.btnInFile->isEnabled());
    EXPECT_EQ(descriptionsIn(App::instance()->Markers, "Many").last(), "Place 9999");
}

// Closing the window while an import is under way stores the rest of it first: an import that
// was asked for is never lost, nor left half done.
TEST_F(MarkerImportWindowsTest, ClosingTheWindowDuringAnImportStoresItWhole)
{
    QByteArray text;
    for (int i = 0; i < 10000; ++i)
        text += "bank\t" + QByteArray::number(i + 1) + "\t7\t1\tPlace " + QByteArray::number(i) + "\tC\r\n";
    wndMarkerInOut& w = window();
    choose(w, "many.txt", text);
    w.pmIdentifier->setEditText("Many");
    w.btnImport_Pressed();
    // No event loop runs between the press and this close, so the remaining slices have to run
    // inside close(); the next two checks follow without waiting.
    w.close();
    EXPECT_EQ(App::instance()->Markers.size(), 10000);
    EXPECT_TRUE(App::instance()->HasID("Many"));
    QTest::qWait(50);
    EXPECT_EQ(wndMarkerInOut::existing(), nullptr);
    // Hidden files are listed as well, so a temporary file left over from writing would be
    // noticed, and so would a Many.xml.
    EXPECT_EQ(QDir(markers()).entryList(QDir::Files | QDir::Hidden), QStringList{"user.xml"});
    EXPECT_EQ(readFile(userPack()).count("<Marker "), 10000);
}

TEST_F(MarkerImportWindowsTest, ExportListsACategoryAndWritesItsRows)
{
    App& app = *App::instance();
    const auto icons = app.Icons;
    // "shops" and "Shops" fall under one category in the export list, and each keeps its own
    // spelling in the file. The tab in "Second\tone" comes out as a blank.
    app.Markers = {std::make_shared<MapMarker>(5, 6, MarkerFacet(1), "bank", "First", "shops", icons),
                   std::make_shared<MapMarker>(7, 8, MarkerFacet(2), "bank", "Bank", "Banks", icons),
                   std::make_shared<MapMarker>(-9, 10, MarkerFacet(6), "OTHER", "Second\tone", "Shops", icons)};
    wndMarkerInOut& w = window();
    ASSERT_EQ(w.pmExportID->count(), 2);
    EXPECT_EQ(w.pmExportID->currentIndex(), -1);
    w.pmExportID_SelectionChanged(0); // "Shops"
    ASSERT_EQ(w.lstOut->ListCount(), 2);
    EXPECT_EQ(w.lstOut->Cell(0, 1), "First");
    EXPECT_EQ(w.lstOut->Cell(1, 5), "Shops");
    // Removes the row from the export list only; app.Markers keeps the marker, which is why
    // choosing the category again shows two rows.
    w.lstOut->setListIndex(0);
    w.btnDelOut_Pressed();
    EXPECT_EQ(w.lstOut->ListCount(), 1);
    w.pmExportID_SelectionChanged(0);
    EXPECT_EQ(w.lstOut->ListCount(), 2) << "choosing again brings deleted rows back";
    w.lstOut->Cell(0, 1, "typed"); // the list only

    const QString path = profile.root() + "/out.txt";
    w.ChooseOutFile = [path] { return path; };
    w.btnOutFile_Pressed();
    EXPECT_EQ(w.txtOutFile->text(), QDir::toNativeSeparators(path));
    w.btnExport_Pressed();
    // "typed" does not appear because the export takes the markers' values, not the text in the
    // cells.
    EXPECT_EQ(readFile(path), QByteArray("4\r\nbank\t5\t6\t1\tFirst\tshops\r\nOTHER\t-9\t10\t6\tSecond one\tShops\r\n"));
    for (QWidget* control : std::initializer_list<QWidget*>{w.lstOut, w.btnOutFile, w.pmExportID, w.btnExport, w.btnDelOut})
        EXPECT_TRUE(control->isEnabled());

    // A failed write keeps the old file, says why and gives the controls back.
    writeFile(profile.root() + "/blocker", "file");
    // The target is taken from the text field, so a path set there works without the chooser. Its
    // folder is a plain file, which makes the write fail.
    w.txtOutFile->setText(profile.root() + "/blocker/out.txt");
    MessageBoxAnswer answer;
    w.btnExport_Pressed();
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.contains("not exported"));
    EXPECT_TRUE(w.btnExport->isEnabled());
    EXPECT_FALSE(w.pbOut->isVisible());
    EXPECT_EQ(readFile(profile.root() + "/blocker"), QByteArray("file"));
}

TEST_F(MarkerImportWindowsTest, PastedLinesBecomeMarkersOfOneIconAndCategory)
{
    wndZIDImport::ShowFor(canvas());
    wndZIDImport* w = wndZIDImport::existing();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->size(), QSize(345, 375));
    EXPECT_EQ(w->parentWidget(), canvas().window()) << "a dialog over the map's window";
    EXPECT_FALSE(w->isModal());
    wndZIDImport::ShowFor(canvas());
    EXPECT_EQ(wndZIDImport::existing(), w) << "a second choice shows the open window";
    ASSERT_EQ(w->lstIcon->ListCount(), 2);
    EXPECT_EQ(w->lstIcon->Cell(1, 0), "Bank & Trust");

    QString pasted = "1 1967 946 1 [North Gate]\r\n2 100 200 7 [Far] [away]\n";
    // Twelve bad lines and the empty one after the last line end make 13 refusals. The first
    // kRefusalBoxes of them get a box each and one more box sums up the rest: "3 more lines" means
    // ten boxes before it.
    for (int i = 0; i < 12; ++i)
        pasted += "bad\tline " + QString::number(i) + "\n";
    w->txtImport->setPlainText(pasted); // the last line end leaves an empty line, refused too
    w->pmIdentifier->setEditText("Gates");
    w->buttonOK_Pressed();
    EXPECT_TRUE(App::instance()->Markers.isEmpty()) << "no icon chosen: nothing happens";
    w->lstIcon->setListIndex(1);

    MessageBoxAnswer answer;
    w->buttonOK_Pressed();
    ASSERT_EQ(answer.seen.size(), wndZIDImport::kRefusalBoxes + 1);
    EXPECT_EQ(answer.seen[0].text, "Error importing ZID line.  Improper format. \n\nbad\tline 0");
    EXPECT_TRUE(answer.seen.last().text.startsWith("3 more lines"));
    const auto& markers = App::instance()->Markers;
    // Refused lines do not stop the others: both good lines are stored, the second as "[Far] "
    // because its description ends at the next opening bracket.
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0]->Description, "[North Gate]");
    EXPECT_EQ(markers[1]->Description, "[Far] ");
    EXPECT_EQ(markers[1]->Facet.value(), 7);
    EXPECT_EQ(markers[0]->strIcon(), "bank");
    EXPECT_EQ(markers[0]->Identifier, "Gates");
    EXPECT_TRUE(markers[0]->UserFile);
    EXPECT_TRUE(canvas().VisibleMarkers().contains("Gates"));
    EXPECT_EQ(store->GetText("VisibleMarkers", ""), "Shops");
    EXPECT_TRUE(xmllintAccepts(userPack()));
    // The window closes itself after a stored import and is gone once events have run, so w is not
    // to be used from here.
    QTRY_COMPARE(wndZIDImport::existing(), nullptr);
}

TEST_F(MarkerImportWindowsTest, APastedImportThatCannotBeStoredKeepsTheTextAndSaysWhy)
{
    // Without this folder user.xml cannot be written, while the pasted line itself is well formed,
    // so the single box is about storing and not about the line.
    QDir(markers()).removeRecursively();
    wndZIDImport::ShowFor(canvas());
    wndZIDImport* w = wndZIDImport::existing();
    w->txtImport->setPlainText("1 2 3 4 [x]");
    w->pmIdentifier->setEditText("Gates");
    w->lstIcon->setListIndex(0);
    MessageBoxAnswer answer;
    w->buttonOK_Pressed();
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.contains("not imported"));
    // The window stays open with its text, so the import can be tried again without pasting anew.
    EXPECT_EQ(wndZIDImport::existing(), w);
    EXPECT_EQ(w->txtImport->toPlainText(), "1 2 3 4 [x]");
    EXPECT_FALSE(App::instance()->HasID("Gates"));
}
