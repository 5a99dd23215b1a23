/*
 * Drives the controls of the settings window and checks what they show, what they store and which
 * dialogs they raise. The window reads the store while it is created, so stored values, icons and
 * host have to be in place before open(), and a test that opens several times closes the window
 * between rounds, because instance() hands back one that is still open. Dialogs are answered by a
 * ModalScript, which needs its answers queued before the press that raises them. The first test
 * needs no window; it pins the arithmetic that the arrow tests then meet again through real
 * buttons and fields.
 */
#include "FramedSides.h"
#include "SettingsWindowFixture.h"

#include "gamefiles/wndMapBuild.h"
#include "settings/NumberSteps.h"
#include "settings/UpDownArrows.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

using core::app::App;

namespace {

// Gives the folder with native separators, the form the window shows and stores, so the tests can
// compare paths as plain text.
QString sampleGame(const char* client)
{
    return QDir::toNativeSeparators(QDir(CORVANDEL_BINARY_DIR "/samplegame").filePath(client));
}

} // namespace

// Pins the text arithmetic behind the arrows on its own, without a profile or a window.
TEST(NumberSteps, UpAndDown)
{
    struct Case {
        const char* text;
        int lowest;
        // Handed to Down only, like the lowest value; Up takes just the text.
        bool fraction;
        const char* up;
        const char* down;
    };
    // An empty text counts as 0. Up ends on a whole number, so 10.5 gives 11 and 0.5 gives 1. Down
    // takes 1 off and keeps a fraction, so 10.5 gives 9.5, but it stops at the lowest value: 0.5
    // less 1 would be -0.5 and gives 0, and an empty text with lowest 1 gives 1.
    const Case cases[] = {
        {"16", 0, false, "17", "15"}, {"1", 0, false, "2", "0"},     {"0", 0, false, "1", "0"},
        {"", 0, false, "1", "0"},     {"999", 0, false, "1000", "998"}, {"2", 1, false, "3", "1"},
        {"1", 1, false, "2", "1"},    {"", 1, false, "1", "1"},      {"10.5", 0, true, "11", "9.5"},
        {"10", 0, true, "11", "9"},   {"0.5", 0, true, "1", "0"},    {"", 0, true, "1", "0"},
    };
    for (const Case& c : cases) {
        // All rows share the same two checks, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.text) + " lowest " + std::to_string(c.lowest));
        EXPECT_EQ(NumberSteps::Up(c.text), QString(c.up));
        EXPECT_EQ(NumberSteps::Down(c.text, c.lowest, c.fraction), QString(c.down));
    }
}

// Clicks the real buttons, which checks that each pair of arrows is tied to the right field and
// uses that field's own lowest value.
TEST_F(SettingsWindowTest, ArrowsStepTheirFields)
{
    wndSettings& w = open();
    struct Case {
        UpDownArrows* arrows;
        QLineEdit* field;
        const char* start;
        bool up;
        const char* result;
    };
    // The down rows show the lowest values: the idle time stays at 1, while the bar size and the
    // trail go from 1 to 0 and an empty trail size becomes 0. The font size is the row that keeps
    // a fraction, 10.5 to 9.5.
    const QList<Case> cases = {
        {w.udFontSize, w.txtFontSize, "10.5", false, "9.5"}, {w.udHBSize, w.txtHBSize, "1", false, "0"},
        {w.udZoom, w.txtZoomDelta, "999", true, "1000"},     {w.udIdleTime, w.txtIdleTime, "1", false, "1"},
        {w.udTrail, w.txtTrail, "1", false, "0"},            {w.udTrailSize, w.txtTrailSize, "", false, "0"},
    };
    // click() asks only that a button is enabled, not that it is visible, so fields on pages that
    // are not selected can be stepped too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        c.field->setText(c.start);
        (c.up ? c.arrows->upButton() : c.arrows->downButton())->click();
        EXPECT_EQ(c.field->text(), QString(c.result));
        // A button without focus leaves the keyboard in the field while the user clicks.
        EXPECT_EQ(c.arrows->upButton()->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(SettingsWindowTest, OpacitySliderPreviewsOnThisWindowOnly)
{
    QWidget main;
    // The first function supplies the main window and the second, empty here, the map. It is set
    // before open() so that the window has a main window it could wrongly fade.
    wndSettings::SetHost({[&] { return &main; }, {}});
    settings->SetValue("WindowAlpha", qint64(70));
    wndSettings& w = open();
    // The loading's move of the slider is swallowed.
    EXPECT_FALSE(w.IsLoad);
    // The slider was loaded with 70, yet the window is still opaque: loading a value is not a
    // preview.
    EXPECT_EQ(w.windowOpacity(), 1.0);
    // With tracking a slider reports its value during the drag, which the preview needs; the
    // marker slider reports only when it is let go.
    EXPECT_TRUE(w.sldWindow->hasTracking());
    EXPECT_FALSE(w.sldTrans->hasTracking());
    // A move below 20 is pushed back up to 20, so the window cannot be faded out of sight: 5
    // becomes 20 and the opacity 0.2. The tolerance allows for the steps in which a widget keeps
    // its opacity.
    w.sldWindow->setValue(5);
    EXPECT_EQ(w.sldWindow->value(), 20);
    EXPECT_NEAR(w.windowOpacity(), 0.2, 0.01);
    // Letting go ends the preview. The main window has stayed at 1.0 throughout, since its opacity
    // changes only at OK.
    QTest::mouseRelease(w.sldWindow, Qt::LeftButton);
    EXPECT_EQ(w.windowOpacity(), 1.0);
    EXPECT_EQ(main.windowOpacity(), 1.0);
}

TEST_F(SettingsWindowTest, SliderLoadedAtZeroSwallowsTheUsersFirstMove)
{
    // A slider already at 0 emits no change when it is set to 0, so the loading has no move to
    // swallow and IsLoad stays on. The user's first move then clears it and does nothing else: 5
    // is not raised to 20 and no preview appears.
    settings->SetValue("WindowAlpha", qint64(0));
    wndSettings& w = open();
    EXPECT_TRUE(w.IsLoad);
    w.sldWindow->setValue(5);
    EXPECT_FALSE(w.IsLoad);
    EXPECT_EQ(w.sldWindow->value(), 5);
    EXPECT_EQ(w.windowOpacity(), 1.0);
}

TEST_F(SettingsWindowTest, IconListSelectsTheLastMatchIgnoringCase)
{
    struct Case {
        const char* stored;
        int selected;
    };
    // Rows follow the order of adding, so OTHER is 0, TOWN 1, Shrine 2, DUNGEON 3 and dungeon 4. A
    // name without a match selects row 0.
    const QList<Case> cases = {{"town", 1}, {"dungeon", 3}, {"nothing", 0}};
    addIcon("OTHER", "Other");
    addIcon("TOWN", "Town");
    addIcon("Shrine", "Shrine");
    addIcon("DUNGEON", "First dungeon");
    addIcon("dungeon", "Second dungeon");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings->SetValue("DestIcon", QString(c.stored));
        wndSettings& w = open();
        // The row checks below mean something only when the list holds all five icons.
        ASSERT_EQ(w.lstIcon->count(), 5);
        // "dungeon" matches rows 3 and 4 when case is ignored, and the later one wins, so the
        // table's 3 stands for an expected row 4.
        EXPECT_EQ(w.lstIcon->currentRow(), c.selected == 3 ? 4 : c.selected);
        // The selection is made while the window loads, so the next stored name needs a new
        // window.
        closeWindow();
    }
}

TEST_F(SettingsWindowTest, NoIconsSelectsNothingAndOkWritesOther)
{
    // A different name is stored first, which shows that OK with no row selected replaces it with
    // "OTHER" and does not keep the old one.
    settings->SetValue("DestIcon", QString("TOWN"));
    wndSettings& w = open();
    EXPECT_EQ(w.lstIcon->currentRow(), -1);
    w.btnOK_Pressed();
    EXPECT_EQ(stored("DestIcon"), "OTHER");
}

// "Marker Size" is the size the markers take while "Scale Markers" is off; "Scale On Hover"
// changes nothing the map draws. The size is editable exactly while "Scale Markers" is off, as
// the boxes show, at the opening and after every change of either box.
TEST_F(SettingsWindowTest, MarkerSizeIsEditableWhileScaleMarkersIsOff)
{
    struct Opening {
        bool scale;
        bool hover;
        bool sizeEnabled;
    };
    // The four combinations of the two boxes; the size follows the first alone, whatever the
    // second says.
    const QList<Opening> openings = {
        {false, false, true},
        {false, true, true},
        {true, false, false},
        {true, true, false},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(std::string("opened with scale ") + (o.scale ? "on" : "off") + ", hover " + (o.hover ? "on" : "off"));
        settings->SetValue("ScaleMarkers", o.scale);
        settings->SetValue("ScaleMarkersHover", o.hover);
        wndSettings& w = open();
        EXPECT_EQ(w.txtMarkerSize->isEnabled(), o.sizeEnabled);
        EXPECT_EQ(w.udMarkerSize->isEnabled(), o.sizeEnabled);
        closeWindow();
    }

    // Both boxes start off, so the size is editable before the first step.
    settings->SetValue("ScaleMarkers", false);
    settings->SetValue("ScaleMarkersHover", false);
    wndSettings& w = open();
    struct Step {
        QCheckBox* box;
        bool checked;
        bool sizeEnabled;
    };
    // The steps build on one another. Each one flips its box, which matters because a check box
    // signals only a real change.
    const QList<Step> steps = {
        {w.chkMarkerScaleHover, true, true},
        {w.chkMarkerScale, true, false},
        {w.chkMarkerScaleHover, false, false}, // "Scale Markers" is still on
        {w.chkMarkerScaleHover, true, false},
        {w.chkMarkerScale, false, true},      // although "Scale On Hover" is on
    };
    for (const Step& s : steps) {
        s.box->setChecked(s.checked);
        EXPECT_EQ(w.txtMarkerSize->isEnabled(), s.sizeEnabled);
        EXPECT_EQ(w.udMarkerSize->isEnabled(), s.sizeEnabled);
    }
}

TEST_F(SettingsWindowTest, FolderFromPath)
{
    const QString game = sampleGame("Classic Client");
    // QFile::link wants forward slashes, while sampleGame gives native ones, hence the conversion
    // back.
    const QString link = QDir(profile.root()).filePath("link-to-game");
    ASSERT_TRUE(QFile::link(QDir::fromNativeSeparators(game), link));
    struct Case {
        QString text;
        QString folder;
    };
    // Blanks around the text are cut and a link is followed to its target. A relative path gives
    // an empty text. A missing folder is still returned, so a caller that needs a real game folder
    // has to check that itself.
    const QList<Case> cases = {
        {"", ""},
        {"   ", ""},
        {"  " + game + "  ", game},
        {game + "/missing", QDir::toNativeSeparators(game + "/missing")},
        {"relative/folder", ""},
        {QDir::toNativeSeparators(link), game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(wndSettings::FolderFromPath(c.text), c.folder);
    }
}

TEST_F(SettingsWindowTest, ClassicFolderIsStoredOnlyForAGameFolder)
{
    const QString game = sampleGame("Classic Client");
    const QString file = QDir(profile.root()).filePath("a-file");
    writeFile(file, "x");
    const QString link = QDir(profile.root()).filePath("link-to-game");
    ASSERT_TRUE(QFile::link(QDir::fromNativeSeparators(game), link));
    // This folder is never created. It only has to differ from the others, so that a refused entry
    // can be told from an accepted one.
    const QString before = QDir::toNativeSeparators(QDir(profile.root()).filePath("before"));
    struct Case {
        QString typed;
        QString stored;
    };
    // Only the sample classic folder gets through, plain, with blanks around it or by way of a
    // link. The other client's folder, an empty text, a missing folder, a plain file and a
    // relative path all leave the earlier value.
    const QList<Case> cases = {
        {game, game},
        {"  " + game + "  ", game},
        {sampleGame("Enhanced Client"), before},
        {"", before},
        {game + "/missing", before},
        {file, before},
        {link, game},
        {"samplegame/Classic Client", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Stored anew in each round, because an accepted row has overwritten it.
        settings->SetValue("UOClassicPath", before);
        wndSettings& w = open();
        w.fldUOFolder->setText(c.typed);
        // No answers are queued: a refused folder must be passed over in silence, without a dialog
        // at OK.
        ModalScript script;
        w.btnOK_Pressed();
        EXPECT_TRUE(script.shown.isEmpty());
        EXPECT_EQ(stored("UOClassicPath"), c.stored);
        closeWindow();
    }
}

TEST_F(SettingsWindowTest, AnEmptyClassicFieldIsFilledAndStoredAtOpening)
{
    const QString prefix = QDir(profile.root()).filePath("wine");
    // Points the search for an installed client at a folder inside the test profile, where the
    // next lines lay out an installation.
    profile.registry().prefixRoot = prefix.toStdString();
    const QString installed = QDir(prefix).filePath("drive_c/Program Files (x86)/Electronic Arts/Ultima Online Classic");
    QDir().mkpath(installed);
    writeFile(QDir(installed).filePath("map0.mul"), "x");
    // Taken after the installation is laid out and before the window opens, so a difference can
    // come only from the opening.
    const QByteArray before = settingsBytes();
    wndSettings& w = open();
    EXPECT_EQ(w.fldUOFolder->text(), QDir::toNativeSeparators(QDir::cleanPath(installed)));
    EXPECT_NE(settingsBytes(), before);
    EXPECT_EQ(stored("UOClassicPath"), w.fldUOFolder->text());
    closeWindow();
    // Reads the file into a store again, which proves that the folder reached the disk. The
    // fixture's pointer has to be fetched anew, or stored() would still ask the earlier store.
    profile.loadSettings();
    settings = App::instance()->mySettings.get();
    EXPECT_EQ(stored("UOClassicPath"), QDir::toNativeSeparators(QDir::cleanPath(installed)));
}

TEST_F(SettingsWindowTest, BrowsingForTheClassicFolder)
{
    wndSettings& w = open();
    w.fldUOFolder->setText("kept");
    ModalScript script;
    // Two dialogs follow one press: the folder picker, then the message refusing the folder. The
    // answers are used in that order.
    script.chooseFolder(QDir::fromNativeSeparators(sampleGame("Enhanced Client"))).press("OK");
    w.btnUOFolderBrowse_Pressed();
    // An assertion and not an expectation, since at() below must not run past the list.
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_EQ(script.shown.at(0).title, "Select your Ultima Online Classic folder");
    EXPECT_EQ(script.shown.at(1).text,
              "That folder doesn't contain Ultima Online map files (map0LegacyMUL.uop or facet00.mul).");
    EXPECT_EQ(w.fldUOFolder->text(), "kept");

    // The same script goes on serving later presses, so a further answer is queued before each
    // one.
    script.cancelFolder();
    w.btnUOFolderBrowse_Pressed();
    EXPECT_EQ(w.fldUOFolder->text(), "kept");

    script.chooseFolder(QDir::fromNativeSeparators(sampleGame("Classic Client")));
    w.btnUOFolderBrowse_Pressed();
    EXPECT_EQ(w.fldUOFolder->text(), sampleGame("Classic Client"));
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(SettingsWindowTest, FilePickersFillTheirFieldsAndCancelKeepsThem)
{
    wndSettings& w = open();
    const QString sound = QDir(profile.root()).filePath("bell.mp3");
    writeFile(sound, "x");
    // Closes the picker as a user would, with the file chosen. accept() is protected in
    // QFileDialog, so it is called by name through the meta-object.
    const auto choose = [sound](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        files->selectFile(sound);
        QMetaObject::invokeMethod(files, "accept");
    };
    struct Case {
        void (wndSettings::*press)();
        QLineEdit* field;
    };
    // Pointers to the slots let the three buttons share one body; each must fill its own field.
    const QList<Case> cases = {{&wndSettings::btnPanicLocal_Pressed, w.txtPanicLocal},
                               {&wndSettings::btnPanicRemote_Pressed, w.txtPanicRemote},
                               {&wndSettings::btnLaunchPath_Pressed, w.txtLaunchPath}};
    for (const Case& c : cases) {
        // A known text shows that a cancelled picker leaves the field alone and an accepted one
        // replaces it.
        c.field->setText("before");
        ModalScript script;
        script.cancelFolder();
        (w.*c.press)();
        EXPECT_EQ(c.field->text(), "before");
        script.then(choose);
        (w.*c.press)();
        EXPECT_EQ(c.field->text(), QDir::toNativeSeparators(sound));
    }
}

TEST_F(SettingsWindowTest, RedrawMapsWithoutSourcesAsksForAFolderFirst)
{
    wndSettings& w = open();
    w.fldUOFolder->setText("/no/such/folder");
    ModalScript script;
    script.press("OK");
    w.btnRedrawMaps_Pressed();
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.shown.at(0).text,
              "Choose your Ultima Online Classic or Enhanced Client folder first.\n\n"
              "The Classic folder contains map0LegacyMUL.uop or facet00.mul; the Enhanced Client folder contains "
              "facet00.dds.");
    EXPECT_EQ(stored("UOClassicPath"), "");
}

TEST_F(SettingsWindowTest, RedrawMapsStoresTheFoldersAndStartsOneDrawing)
{
    wndSettings& w = open();
    w.fldUOFolder->setText(sampleGame("Classic Client"));
    w.txtECPath->setText(sampleGame("Enhanced Client"));
    // Counts only visible drawing windows among all top-level windows of the application.
    const auto drawings = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<wndMapBuild*>(window) && window->isVisible() ? 1 : 0;
        return count;
    };
    w.btnRedrawMaps_Pressed();
    EXPECT_EQ(drawings(), 1);
    // The folders are stored at the press itself, before any OK, and so they outlast the Cancel
    // further down.
    EXPECT_EQ(stored("UOClassicPath"), sampleGame("Classic Client"));
    EXPECT_EQ(stored("ECPath"), sampleGame("Enhanced Client"));
    // A second press while it draws only brings it forward.
    w.btnRedrawMaps_Pressed();
    EXPECT_EQ(drawings(), 1);
    // Cancel keeps the folders stored.
    w.btnCancel_Pressed();
    EXPECT_EQ(stored("UOClassicPath"), sampleGame("Classic Client"));
    // The drawing window outlives the settings window, so it is deleted here; otherwise the next
    // test would count it too.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* drawing = qobject_cast<wndMapBuild*>(window))
            delete drawing;
    }
}

TEST_F(SettingsWindowTest, RedrawMapsIgnoresAWrongFieldAndDrawsFromTheStoredFolder)
{
    settings->SetValue("UOClassicPath", sampleGame("Classic Client"));
    wndSettings& w = open();
    // The stored folder is good and the typed one is not. The press has to fall back on the stored
    // one without a message and must not overwrite it.
    w.fldUOFolder->setText(sampleGame("Enhanced Client")); // no classic map files there
    ModalScript script;
    w.btnRedrawMaps_Pressed();
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_EQ(stored("UOClassicPath"), sampleGame("Classic Client"));
    int drawings = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* drawing = qobject_cast<wndMapBuild*>(window)) {
            // Counted before it is deleted, so one loop both checks and tidies up.
            drawings += drawing->isVisible() ? 1 : 0;
            delete drawing;
        }
    }
    EXPECT_EQ(drawings, 1);
}

// At every scale a desktop sets (tests/CMakeLists.txt runs this case at each), as the window
// shows it.
TEST_F(SettingsWindowTest, TheDestinationIconListShowsItsFrameOnAllFourSides)
{
    addIcon("OTHER", "Other");
    wndSettings& w = open();
    w.show();
    // The frame is judged from pixels, so the window must really be on screen before it is
    // grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Stops here if the scale was not applied; the case would otherwise pass at scale 1 and prove
    // nothing about the others.
    ASSERT_DOUBLE_EQ(w.devicePixelRatioF(), startedScale()) << "the scale did not reach the window";
    const QImage picture = w.grab().toImage();
    // Fusion's frame, in its light palette.
    EXPECT_EQ(framedSides(picture, deviceArea(*w.lstIcon, picture), QColor(0xb8, 0xb8, 0xb8)), "top bottom left right")
        << "scale " << startedScale();
}
