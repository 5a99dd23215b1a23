/*
 * Checks that a marker's HTML anchor reads back as the same marker link, then drives the two
 * marker windows: wndToHTML, which shows and copies an anchor, and wndAddMarker, which adds or
 * edits a marker. A test steers a window through the canvas's Interaction state, which has to be
 * set before the window is made because the window fills itself from it. Results are read from the
 * window's fields, from the App's marker and category lists, and from the pack files in the
 * profile's Markers folder. The fixture supplies two icons, two known categories and an empty
 * folder for these.
 */
#include "../mapview/MapCanvasFixture.h"

#include "MessageBoxAnswer.h"

#include "core/app/App.h"
#include "core/links/MarkerLink.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "markers/MarkerAnchor.h"
#include "markers/wndAddMarker.h"
#include "markers/wndToHTML.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "kit/listbox/VexlinListbox.h"
#include "MapPointPrinting.h"
#include "XmlLint.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using core::app::App;
using namespace core::model;

namespace {

// The facet uses the marker numbering, one above the map's own facet ids: 4 is Malas, whose map id
// is 3. The marker is given the icons the App holds at the time of the call, so a fixture test
// gets the two from SetUp.
std::shared_ptr<MapMarker> place(qint64 x, qint64 y, qint64 facet, const QString& description,
                                 const QString& category = "Shops", const QString& icon = "OTHER")
{
    return std::make_shared<MapMarker>(x, y, MarkerFacet(facet), icon, description, category, App::instance()->Icons);
}

// The target of an anchor, read back as the program reads a marker link.
std::optional<core::links::MarkerLink> linkOf(const QString& anchor)
{
    const auto href = QRegularExpression("href=\"([^\"]*)\"").match(anchor);
    // An anchor without a link gives an empty result, which the caller must test before using it.
    if (!href.hasMatch())
        return std::nullopt;
    return core::links::MarkerLink::FromParameters(core::links::MarkerLink::Parameters(href.captured(1)));
}

TEST(MarkerAnchorTest, TheLinkReaderGivesBackTheMarkersPlaceAndFacet)
{
    // The link facet is the marker facet less one, so 6 gives 5 and 1 gives 0. Marker facet 0 has
    // no number below it and gives 1.
    struct Case {
        QString description;
        qint64 markerFacet;
        qint64 linkFacet;
    };
    const Case cases[] = {
        {"Bank", 0, 1},          // Felucca and Trammel come back on Trammel
        {"Fish & Chips", 1, 0},
        {"a=b&c=d", 2, 1},
        {"Straße der Zwölf", 3, 2},
        {"100% sure?", 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        // The negative y shows that the sign survives the trip through the link.
        const QString anchor = MarkerAnchor::Html(*place(1234, -56, c.markerFacet, c.description));
        EXPECT_FALSE(anchor.contains('\n'));
        EXPECT_TRUE(anchor.startsWith("<a href=\"zvmarker://name="));
        const auto link = linkOf(anchor);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->Description, c.description);
        EXPECT_EQ(link->X, 1234);
        EXPECT_EQ(link->Y, -56);
        EXPECT_EQ(link->Facet, c.linkFacet);
    }
}

TEST(MarkerAnchorTest, TheTextEscapesWhatHtmlReserves)
{
    // The description is escaped twice in different ways. In the link it is percent-encoded, so
    // its "&" becomes %26 and cannot be mistaken for the bare "&" between parameters; in the text
    // it becomes &amp;. Marker facet 1 is written as facet=0.
    EXPECT_EQ(MarkerAnchor::Html(*place(1, 2, 1, "Tom & <Jerry>")),
              "<a href=\"zvmarker://name=Tom%20%26%20%3CJerry%3E&x=1&y=2&facet=0\">Tom &amp; &lt;Jerry&gt;</a>");
    EXPECT_EQ(MarkerAnchor::HtmlText("\"quoted\" 'single'"), "\"quoted\" 'single'");
}

// Gives each test a canvas with known icons and categories, plus helpers to open a filled dialog,
// type into its category box, and write or read pack files.
class MarkerWindowsTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        App& app = *App::instance();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        // The order counts: spotDialog picks row 0, which is OTHER, and one test checks that the
        // list keeps the loaded order.
        app.Icons = {std::make_shared<MarkerIcon>("OTHER", "Other", picture),
                     std::make_shared<MarkerIcon>("bank", "Bank", picture)};
        // Maps a category name to the pack file it came from. Only the paths are entered here; a
        // test that needs a pack on disk writes it with writePack.
        app.MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
        app.MarkerIDs->insert("Shops", profile.resourceFolder() + "/Markers/Shops.xml");
        app.MarkerIDs->insert("Banks", profile.resourceFolder() + "/Markers/Banks.xml");
        // The scene gets a pointer to the App's list, not a copy, so markers that a test puts into
        // App::Markers are the ones the scene sees.
        canvas().Scene().myMarkers = &app.Markers;
        QDir().mkpath(profile.resourceFolder() + "/Markers");
    }
    void TearDown() override
    {
        // A link window left open would be found through existing() by the next test. It is
        // deleted outright, since a deferred delete might not run before the base class takes the
        // canvas down.
        if (wndToHTML* open = wndToHTML::existing())
            delete open;
        MapCanvasFixture::TearDown();
    }

    /// Opens the dialog at a spot of the map and fills in a valid new marker.
    std::unique_ptr<wndAddMarker> spotDialog(const QString& description, MapPoint at = MapPoint{10, 10})
    {
        // The pointer is placed before the dialog is made, because the dialog reads its
        // coordinates while being built. isEdit is left as it is, so a test that has set it must
        // clear it before calling this. "Camps" is not among the categories from SetUp, so
        // accepting the dialog also has to create a category.
        canvas().Interaction().OnMap = true;
        canvas().Interaction().MousePosition = at;
        auto dialog = std::make_unique<wndAddMarker>(canvas());
        dialog->fldDesc->setText(description);
        dialog->pmIdentifier->setEditText("Camps");
        dialog->lstIcon->setListIndex(0);
        return dialog;
    }

    QString markersFolder() const { return profile.resourceFolder() + "/Markers"; }
    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only
    // this helper; the calling test goes on.
    void writePack(const QString& name, const QByteArray& text) const
    {
        QFile file(markersFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A pack that does not exist reads as empty text, the same as an empty one.
    QString pack(const QString& name) const
    {
        QFile file(markersFolder() + "/" + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    /// Types into the category box as a user does, one key at a time.
    static void typeCategory(wndAddMarker& dialog, const QString& keys)
    {
        QTest::keyClicks(dialog.pmIdentifier->lineEdit(), keys);
    }
    static void pressCategoryKey(wndAddMarker& dialog, Qt::Key key)
    {
        QTest::keyClick(dialog.pmIdentifier->lineEdit(), key);
    }
    // Backspace is used because it leaves the box empty. Emptying it with Delete would fill in the
    // first row, as the completion test shows. Being static, the helper can be called from lambdas
    // that capture nothing.
    static void clearCategory(wndAddMarker& dialog)
    {
        dialog.pmIdentifier->lineEdit()->selectAll();
        pressCategoryKey(dialog, Qt::Key_Backspace);
    }

    // Empty text also stands for a user pack that was never written, so a refusal test can look
    // for a marker's absence without asking whether the file exists.
    QString userPack() const
    {
        QFile file(profile.resourceFolder() + "/Markers/user.xml");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(MarkerWindowsTest, TheLinkWindowShowsTheAnchorOfTheMarkerUnderThePointerAndCopiesItWhole)
{
    // No marker is under the pointer yet, so the call must open nothing.
    wndToHTML::ShowFor(canvas());
    settle();
    EXPECT_EQ(wndToHTML::existing(), nullptr) << "no marker: nothing shown";

    const auto fish = place(10, 20, 1, "Fish & Chips");
    canvas().Interaction().MarkerOver = fish;
    wndToHTML::ShowFor(canvas());
    wndToHTML* window = wndToHTML::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Marker to HTML");
    EXPECT_EQ(window->txtHTML->toPlainText(), MarkerAnchor::Html(*fish));

    // A second call while the window is open must reuse it and keep its text, even though the
    // pointer is now over another marker.
    canvas().Interaction().MarkerOver = place(30, 40, 1, "Other");
    wndToHTML::ShowFor(canvas());
    EXPECT_EQ(wndToHTML::existing(), window);
    EXPECT_EQ(window->txtHTML->toPlainText(), MarkerAnchor::Html(*fish)) << "the marker it was opened for";

    // A known text goes in first, so the comparison after the click can only succeed if the button
    // really copied.
    QGuiApplication::clipboard()->setText("before");
    window->txtHTML->selectAll();
    window->txtHTML->textCursor().clearSelection();
    window->PushButton1->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), MarkerAnchor::Html(*fish));
    // A deferred delete waits for its event. Sending it here lets the next line see at once that
    // the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wndToHTML::existing(), nullptr);

    QGuiApplication::clipboard()->setText("before");
    wndToHTML::ShowFor(canvas());
    wndToHTML::existing()->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "the close box copies nothing";
}

TEST_F(MarkerWindowsTest, TheAddMarkerWindowsCaptionsNameItsRows)
{
    wndAddMarker dialog(canvas());
    QStringList captions;
    // Labels ending in a colon are taken as row captions. Sorting them keeps the check free of the
    // order in which the labels were created.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().endsWith(':'))
            captions << label->text();
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Add To:", "Coordinates:", "Description:", "Facet:", "Icon:"}));
}

TEST_F(MarkerWindowsTest, TheAddMarkerWindowFillsItselfForItsOpener)
{
    // Edit: the marker under the pointer, its category and icon rows found without regard to case.
    const auto bank = place(700, 800, 4, "Bank of Malas", "banks", "BANK");
    canvas().Interaction().MarkerOver = bank;
    canvas().Interaction().isEdit = true;
    {
        // Each dialog lives in its own block, so it is gone before the Interaction state is
        // changed for the next case.
        wndAddMarker dialog(canvas());
        EXPECT_EQ(dialog.size(), QSize(345, 414));
        EXPECT_EQ(dialog.editMarker, bank);
        EXPECT_EQ(dialog.fldDesc->text(), "Bank of Malas");
        EXPECT_EQ(dialog.fldX->text(), "700");
        EXPECT_EQ(dialog.fldY->text(), "800");
        EXPECT_TRUE(dialog.fldDegY->text().isEmpty()) << "the sextant rows stay empty, editing included";
        // The marker's facet 4 is Malas in the marker numbering.
        EXPECT_EQ(dialog.pmFacet->currentText(), "Malas");
        EXPECT_EQ(dialog.pmIdentifier->currentText(), "Banks");
        ASSERT_NE(dialog.SelectedIcon(), nullptr);
        EXPECT_EQ(dialog.SelectedIcon()->Name, "bank");
        EXPECT_EQ(dialog.lstIcon->DefaultRowHeight(), 31);
        EXPECT_EQ(dialog.lstIcon->List(0), "Other") << "the icons in their loaded order";
    }
    // A spot on the map: the tile under the pointer, the facet shown.
    canvas().Interaction().isEdit = false;
    canvas().Interaction().OnMap = true;
    canvas().Interaction().MousePosition = MapPoint{123, 45};
    {
        wndAddMarker dialog(canvas());
        EXPECT_EQ(dialog.editMarker, nullptr);
        EXPECT_EQ(dialog.fldX->text(), "123");
        EXPECT_EQ(dialog.fldY->text(), "45");
        EXPECT_TRUE(dialog.fldDesc->text().isEmpty());
        EXPECT_EQ(dialog.pmFacet->currentText(), "Felucca/Trammel");
        EXPECT_TRUE(dialog.pmIdentifier->currentText().isEmpty());
        // The two categories from SetUp, sorted: Shops was inserted first, yet Banks is row 0.
        EXPECT_EQ(dialog.pmIdentifier->count(), 2);
        EXPECT_EQ(dialog.pmIdentifier->itemText(0), "Banks");
        EXPECT_EQ(dialog.SelectedIcon(), nullptr);
    }
    // The own character's place, once a source has reported one.
    canvas().Interaction().OnMap = false;
    canvas().Scene().UserMember = member("Me|1500,1600,0,100,0,0");
    // The member already carries coordinates, but they must not be offered until its position
    // counts as known. The same member then fills the fields once the flag is set.
    canvas().Scene().UserMember->PositionKnown = false;
    {
        wndAddMarker dialog(canvas());
        EXPECT_TRUE(dialog.fldX->text().isEmpty());
        EXPECT_TRUE(dialog.fldY->text().isEmpty());
    }
    canvas().Scene().UserMember->PositionKnown = true;
    wndAddMarker dialog(canvas());
    EXPECT_EQ(dialog.fldX->text(), "1500");
    EXPECT_EQ(dialog.fldY->text(), "1600");
}

TEST_F(MarkerWindowsTest, FacetRowsAndTheLostLandsBox)
{
    // The facet list is shared by the whole program. It is replaced for this dialog and emptied
    // again once the dialog has built its rows, so no later test sees these entries.
    modFacets::Facets().clear();
    for (qint64 id : {0, 1, 2, 3, 4, 5, 7})
        modFacets::Facets() << std::make_shared<MapFacet>(id, QString(), QString());
    canvas().Interaction().OnMap = true;
    wndAddMarker dialog(canvas());
    modFacets::Facets().clear();
    ASSERT_EQ(dialog.pmFacet->count(), 8);
    // A row's data is the marker facet number. Rows 0 to 6 hold their own index; the facet with id
    // 7 gets an extra row whose data is 7 + 1 = 8.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(dialog.pmFacet->itemData(row).toLongLong(), row);
    EXPECT_EQ(dialog.pmFacet->itemText(7), "Facet 7");
    EXPECT_EQ(dialog.pmFacet->itemData(7).toLongLong(), 8);

    struct Case {
        int row;
        bool enabled;
    };
    // The box starts enabled and ticked, so the loop can show that changing the row switches only
    // the enabling. Rows 0, 1, 2 and no row at all (-1) enable it. Each disabling row is followed
    // by an enabling one, so the box has to recover as well.
    dialog.checkLostLands->setEnabled(true);
    dialog.checkLostLands->setChecked(true);
    for (const Case c : {Case{3, false}, Case{1, true}, Case{7, false}, Case{-1, true}, Case{2, true}, Case{6, false},
                         Case{0, true}}) {
        SCOPED_TRACE(c.row);
        dialog.pmFacet->setCurrentIndex(c.row);
        EXPECT_EQ(dialog.checkLostLands->isEnabled(), c.enabled);
        EXPECT_TRUE(dialog.checkLostLands->isChecked()) << "the tick is kept";
    }
}

TEST_F(MarkerWindowsTest, TheFacetRowFollowsTheOpener)
{
    // shown is a map facet id, not a marker facet number: Malas is 3 here, but 4 on a marker. Ids
    // 0 and 1 both lead to the combined row.
    struct Case {
        const char* name;
        FacetID shown;
        const char* row;
    };
    canvas().Interaction().OnMap = true;
    for (qint64 id : {3, 5})
        facets.add(id, QSize(64, 64), Qt::gray, Qt::gray);
    for (const Case& c : {Case{"Felucca", 0, "Felucca/Trammel"}, Case{"Trammel", 1, "Felucca/Trammel"},
                          Case{"Malas", 3, "Malas"}, Case{"TerMur", 5, "TerMur"}}) {
        SCOPED_TRACE(c.name);
        canvas().setFacet(c.shown);
        // Changing the facet brings in new pictures; the dialog is made only after they have
        // arrived.
        ASSERT_TRUE(WaitForPictures(canvas()));
        wndAddMarker dialog(canvas());
        EXPECT_EQ(dialog.pmFacet->currentText(), c.row);
    }
}

TEST_F(MarkerWindowsTest, TheCategoryBoxCompletesWhatIsTyped)
{
    // Only the names matter to the completion, so the paths stay empty.
    App::instance()->MarkerIDs->clear();
    App::instance()->MarkerIDs->insert("Dungeons", "");
    App::instance()->MarkerIDs->insert("dunes", "");
    App::instance()->MarkerIDs->insert("Banks", "");
    wndAddMarker dialog(canvas());
    QLineEdit* edit = dialog.pmIdentifier->lineEdit();
    // "dunes" comes before "Dungeons" because e sorts before g. Sorting by case would put the
    // capital D first and swap the two rows, and with them the first match for "Dun".
    ASSERT_EQ(dialog.pmIdentifier->itemText(1), "dunes") << "sorted without regard to case";

    // "Dun" fits both rows and takes the first. The completed tail "es" is left selected, so the
    // next key replaces it.
    typeCategory(dialog, "Dun");
    EXPECT_EQ(edit->text(), "dunes") << "the row's own letters";
    EXPECT_EQ(edit->selectedText(), "es");
    // The g overwrites the selected "es", which leaves "dung", and only Dungeons begins with that.
    typeCategory(dialog, "g");
    EXPECT_EQ(edit->text(), "Dungeons");
    EXPECT_EQ(edit->selectedText(), "eons");
    // Backspace removes the selected "eons". Completing again at this point would put it straight
    // back, and the user could never shorten the text.
    pressCategoryKey(dialog, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "Dung") << "Backspace is not completed";
    typeCategory(dialog, "e");
    EXPECT_EQ(edit->text(), "Dungeons");
    EXPECT_EQ(edit->selectedText(), "ons");

    clearCategory(dialog);
    // After D, U, N and E the box shows "dunes" with the s selected. The typed S replaces that
    // letter, and as the text is now as long as the row, nothing is completed and the capital
    // stays.
    typeCategory(dialog, "DUNES");
    EXPECT_EQ(edit->text(), "duneS") << "each letter completed, the last one typed over the tail";
    clearCategory(dialog);
    edit->insert("DUNES"); // pasted at once
    EXPECT_EQ(edit->text(), "DUNES") << "equal but for case: kept as typed";
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 5);

    clearCategory(dialog);
    // No row begins with C, so each letter stays as typed.
    typeCategory(dialog, "Caves");
    EXPECT_EQ(edit->text(), "Caves") << "no row: a new category";
    edit->selectAll();
    pressCategoryKey(dialog, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "Banks") << "emptied by Delete: the first row";
    EXPECT_EQ(edit->selectedText(), "Banks");

    // With no categories there is no row to complete from, so a typed letter stays alone and
    // Delete leaves the box empty.
    App::instance()->MarkerIDs->clear();
    wndAddMarker empty(canvas());
    typeCategory(empty, "d");
    EXPECT_EQ(empty.pmIdentifier->lineEdit()->text(), "d");
    empty.pmIdentifier->lineEdit()->selectAll();
    pressCategoryKey(empty, Qt::Key_Delete);
    EXPECT_EQ(empty.pmIdentifier->lineEdit()->text(), "");
}

TEST_F(MarkerWindowsTest, OkAddsANewMarkerOrReplacesTheEditedOneInTheUsersPackInOneWrite)
{
    // Set up before any click, so that a box would be answered with Return and recorded in seen.
    // This test expects none and checks that seen is still empty at the end.
    MessageBoxAnswer answer(Qt::Key_Return);
    const auto adding = spotDialog("Camp & Fire", MapPoint{321, 654});
    adding->buttonOK->click();
    EXPECT_EQ(adding->result(), QDialog::Accepted);
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    const auto camp = App::instance()->Markers.first();
    EXPECT_EQ(adding->StoredMarker(), camp);
    EXPECT_EQ(camp->X, 321);
    EXPECT_EQ(camp->Description, "Camp & Fire");
    EXPECT_EQ(camp->Identifier, "Camps");
    EXPECT_TRUE(camp->UserFile);
    // Asked in small letters on purpose: the new category "Camps" must be found without regard to
    // case.
    EXPECT_TRUE(App::instance()->HasID("camps"));
    EXPECT_TRUE(canvas().Options().VisibleMarkers.contains("Camps"));
    // The second marker stands behind the first in the file. Without it, replacing the edited
    // marker in place could not be told from removing it and adding it at the end.
    const auto second = spotDialog("Well", MapPoint{5, 6});
    second->buttonOK->click();

    canvas().Interaction().MarkerOver = camp;
    canvas().Interaction().isEdit = true;
    wndAddMarker editing(canvas());
    editing.fldDesc->setText("Old Camp");
    editing.buttonOK->click();
    // Still two: the edit took the place of the old marker.
    ASSERT_EQ(App::instance()->Markers.size(), 2);
    EXPECT_EQ(App::instance()->Markers.first()->Description, "Old Camp");
    EXPECT_EQ(editing.StoredMarker(), App::instance()->Markers.first());
    EXPECT_TRUE(answer.seen.isEmpty());
    // Written by hand: the edited marker keeps its place in the file and on the map.
    EXPECT_EQ(userPack(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Pack Name=\"user\" Revision=\"1.0\">\n"
                          "  <Marker Name=\"Old Camp\" X=\"321\" Y=\"654\" Icon=\"OTHER\" Facet=\"0\" "
                          "Identifier=\"Camps\"/>\n"
                          "  <Marker Name=\"Well\" X=\"5\" Y=\"6\" Icon=\"OTHER\" Facet=\"0\" Identifier=\"Camps\"/>\n"
                          "</Pack>\n");
    EXPECT_TRUE(xmllintAccepts(profile.resourceFolder() + "/Markers/user.xml"));
}

TEST_F(MarkerWindowsTest, AnEditOfAnotherPacksMarkerMovesItToTheUsersPack)
{
    const QByteArray banks = "<?xml version=\"1.0\"?>\n<Pack Name=\"Banks\" Revision=\"1.0\">\n"
                             "  <Marker Name=\"Vault\" X=\"10\" Y=\"20\" Icon=\"bank\" Facet=\"1\" Identifier=\"Banks\"/>\n"
                             "</Pack>\n";
    // The category came from a file of another name: it is found through the known categories.
    writePack("Money.xml", banks);
    // Replaces the path that SetUp entered for Banks, so a search for a file named after the
    // category would miss the pack.
    App::instance()->MarkerIDs->insert("Banks", markersFolder() + "/Money.xml");
    // Name, place, facet, icon and category match the element in Money.xml, because the old marker
    // is found in its pack by comparison.
    const auto vault = place(10, 20, 1, "Vault", "Banks", "bank");
    App::instance()->Markers << vault;
    canvas().Interaction().MarkerOver = vault;
    canvas().Interaction().isEdit = true;
    MessageBoxAnswer answer(Qt::Key_Return);
    wndAddMarker editing(canvas());
    editing.fldDesc->setText("Great Vault");
    editing.buttonOK->click();
    EXPECT_EQ(editing.result(), QDialog::Accepted);
    EXPECT_TRUE(answer.seen.isEmpty());
    // The move has two halves: the old element leaves its pack and the changed one appears in the
    // user's pack. The list in memory still holds one marker, now flagged as the user's.
    EXPECT_FALSE(pack("Money.xml").contains("Vault"));
    EXPECT_TRUE(userPack().contains("Great Vault"));
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    EXPECT_TRUE(App::instance()->Markers.first()->UserFile);
}

TEST_F(MarkerWindowsTest, AnEditWhoseOldMarkerIsNotFoundIsRefusedAndAddsNoTwin)
{
    // The pack exists and its category is right, but its one element differs from the marker being
    // edited.
    writePack("Banks.xml", "<?xml version=\"1.0\"?>\n<Pack Name=\"Banks\" Revision=\"1.0\">\n"
                           "  <Marker Name=\"Other\" X=\"1\" Y=\"2\" Icon=\"bank\" Facet=\"1\" Identifier=\"Banks\"/>\n"
                           "</Pack>\n");
    struct Case {
        const char* name;
        std::shared_ptr<MapMarker> marker;
    };
    // The flag says that the marker lives in the user's pack, so it is looked for there and not in
    // Banks.xml. No user pack holds it.
    auto userOnly = place(10, 20, 1, "Vault", "Banks", "bank");
    userOnly->UserFile = true;
    const Case cases[] = {
        {"no equal element in its pack", place(10, 20, 1, "Vault", "Banks", "bank")},
        {"no pack of its category", place(10, 20, 1, "Vault", "Nowhere", "bank")},
        {"a category naming a path", place(10, 20, 1, "Vault", "../Banks", "bank")},
        {"not in the user's pack", userOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = pack("Banks.xml");
        App::instance()->Markers = {c.marker};
        canvas().Interaction().MarkerOver = c.marker;
        canvas().Interaction().isEdit = true;
        MessageBoxAnswer answer(Qt::Key_Return);
        wndAddMarker editing(canvas());
        // A known category is chosen for the new version, so the refusal can only come from the
        // search for the old marker, whose own category may be "Nowhere" or "../Banks".
        editing.pmIdentifier->setEditText("Banks");
        editing.buttonOK->click();
        EXPECT_EQ(editing.result(), QDialog::Rejected);
        ASSERT_EQ(answer.seen.size(), 1);
        // Only the start is compared, as the rest of the message gives the reason.
        EXPECT_TRUE(answer.seen[0].text.startsWith("The marker could not be changed: "));
        // Shared pointers compare by address, so this also shows that the very same marker object
        // is still in the list.
        EXPECT_EQ(App::instance()->Markers, QList<std::shared_ptr<MapMarker>>{c.marker});
        EXPECT_EQ(pack("Banks.xml"), before);
        EXPECT_FALSE(userPack().contains("Vault"));
    }
}

TEST_F(MarkerWindowsTest, AnUnwritableMarkersFolderChangesNoFileListOrSetting)
{
    // A plain file in the folder's place makes the store fail without relying on access rights.
    QDir(markersFolder()).removeRecursively();
    QFile blocker(markersFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const QStringList visible = canvas().Options().VisibleMarkers;
    MessageBoxAnswer answer(Qt::Key_Return);
    const auto dialog = spotDialog("Lost");
    dialog->buttonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.startsWith("The marker could not be stored: "));
    // After the failed store nothing in memory may have moved: no marker in the list, no new
    // "Camps" category and no change to the visible markers.
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_FALSE(App::instance()->HasID("Camps"));
    EXPECT_EQ(canvas().Options().VisibleMarkers, visible);
    // The blocking file is still empty, so nothing was written into it either.
    EXPECT_EQ(QFileInfo(markersFolder()).size(), 0);
    EXPECT_EQ(dialog->StoredMarker(), nullptr);
}

TEST_F(MarkerWindowsTest, OkRefusesWhatCannotMakeAMarkerAndKeepsTheDialogOpen)
{
    // spoil breaks a dialog that would otherwise be accepted, and message is the exact text
    // expected in return. An empty message means that OK refuses without a box, as it does for a
    // missing description or an X of 0.
    struct Case {
        const char* message;
        std::function<void(wndAddMarker&)> spoil;
    };
    const Case cases[] = {
        {"You must select an icon for the marker.", [](wndAddMarker& d) { d.lstIcon->setListIndex(-1); }},
        {"You must select an icon for the marker.", // before the category's message
         [](wndAddMarker& d) { d.lstIcon->setListIndex(-1); clearCategory(d); }},
        {"You must select a facet for the marker.", [](wndAddMarker& d) { d.pmFacet->setCurrentIndex(-1); }},
        {"You must select a category for the marker.", [](wndAddMarker& d) { clearCategory(d); }},
        {"A category name cannot hold the character \"|\".",
         [](wndAddMarker& d) { d.pmIdentifier->setEditText("Left|Right"); }},
        {"The category \"$INTERNAL$\" is the program's own; choose another category for the marker.",
         [](wndAddMarker& d) { d.pmIdentifier->setEditText("$INTERNAL$"); }},
        {"You must define coordinates for the marker.", [](wndAddMarker& d) { d.fldY->clear(); }},
        {"You must define coordinates for the marker.", [](wndAddMarker& d) {
             // The sextant rows are filled except for fldMinX. An incomplete position must not
             // stand in for the missing tile coordinate.
             d.fldY->clear();
             d.fldDegX->setText("1");
             d.fldDegY->setText("1");
             d.fldMinY->setText("1");
         }},
        {"", [](wndAddMarker& d) { d.fldDesc->clear(); }},
        {"", [](wndAddMarker& d) { d.fldX->setText("0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MessageBoxAnswer answer(Qt::Key_Return);
        const auto dialog = spotDialog("Spot");
        // Placed away from the middle of the screen, where a box of no window would open.
        dialog->move(20, 20);
        dialog->show();
        c.spoil(*dialog);
        dialog->buttonOK->click();
        // QDialog also reports Rejected while it has not been finished, so this shows that OK did
        // not accept the dialog.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Fatal, because the lines below read the first recorded box.
        ASSERT_EQ(answer.seen.size(), QString(c.message).isEmpty() ? 0 : 1);
        if (!answer.seen.isEmpty()) {
            EXPECT_EQ(answer.seen[0].text, c.message);
            EXPECT_EQ(answer.seen[0].window, dialog.get()) << "the dialog's own box";
            EXPECT_TRUE(answer.seen[0].overWindow);
        }
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
    }
}

TEST_F(MarkerWindowsTest, ASextantPositionIsConvertedIntoTheTileFields)
{
    struct Case {
        const char* minutes;
        const char* otherMinutes;
    };
    // Minutes are two digits: 5 is fifty minutes, 05 five.
    const auto tilesFor = [&](const QString& minutes) {
        // The empty description is what stops OK after the conversion, leaving the filled tile
        // fields to be read. Otherwise a marker would be stored and the dialog accepted.
        const auto dialog = spotDialog("");
        // Clearing X alone is enough for the sextant rows to be used; Y still holds the 10 from
        // spotDialog and must be overwritten.
        dialog->fldX->clear();
        dialog->fldDegY->setText("12");
        dialog->fldMinY->setText(minutes);
        dialog->fldDegX->setText("7");
        dialog->fldMinX->setText("05");
        dialog->buttonOK->click(); // stops silently: no description yet
        // EXPECT is needed here, as a fatal assertion cannot return from a lambda that yields a
        // MapPoint.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // The expected tile comes from the canvas's own conversion of the same position written as
        // text, with the minutes exactly as typed.
        const MapPoint expected = canvas().LatLongToXY("12°" + minutes + "'N 7°05'E", false);
        EXPECT_EQ(dialog->fldX->text(), QString::number(expected.X));
        EXPECT_EQ(dialog->fldY->text(), QString::number(expected.Y));
        return expected;
    };
    EXPECT_NE(tilesFor("5"), tilesFor("05"));
    EXPECT_EQ(tilesFor("5"), tilesFor("50"));
}

} // namespace
