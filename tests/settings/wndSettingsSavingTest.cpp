/*
 * Checks what OK writes, in which order and form, and what follows from it: the map reads its
 * options again, the main window takes its opacity, the window closes, or a restart is asked for.
 * A helper changes the controls, a second one lists the expected writes, and a third checks a new
 * window over a store read again from the file. The fixture gives the window a real main window
 * and map to act on. Cancelling, a failed write of the network list and the effect on the map's
 * zoom are covered as well, and deferred deletions are sent by hand wherever a test asks whether
 * the window is gone.
 */
#include "SettingsWindowFixture.h"

#include "core/model/MapMembers.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "mapview/MapCanvas.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMetaType>
#include <QTest>

using core::app::App;
using core::settings::Colour;

namespace {

// Compared word for word, so a change to the message in the window has to be made here too.
const QString kRestart =
    QStringLiteral("Corvandel must be restarted for some settings to take effect.\nPlease restart Corvandel.");

// Every control moved off its default.
void changeEverything(wndSettings& w, const QString& resource, const QString& sound)
{
    // The preload and real-time boxes are not touched here, since changing them can ask for a
    // restart; nor is the classic folder, which the caller sets. The resource folder decides the
    // same way, so the caller chooses whether it differs from the stored one.
    w.fldResource->setText(resource);
    w.fldName->setText("Aelwyn");
    w.chkUpdates->setChecked(false);
    w.chkSettings->setChecked(false);
    w.txtECPath->setText("/ec");
    w.sldTrans->setValue(40);
    w.sldWindow->setValue(60);
    // The last entry, whatever it is called, as the installed fonts differ between machines.
    w.pmFont->setCurrentIndex(w.pmFont->count() - 1);
    w.txtFontSize->setText("12");
    w.txtZoomDelta->setText("25");
    w.txtHBSize->setText("7");
    w.chkBeep->setChecked(false);
    w.chkFlash->setChecked(false);
    w.chkMarkerScale->setChecked(false);
    w.chkMarkerScaleHover->setChecked(false);
    w.chkTrail->setChecked(true);
    w.txtTrail->setText("80");
    w.txtTrailSize->setText("5");
    w.chkUOANotify->setChecked(false);
    w.chkDrawAllLabels->setChecked(true);
    w.txtMarkerSize->setText("24");
    w.chkHideMarkers->setChecked(true);
    w.chkLaunchPath->setChecked(true);
    w.txtLaunchPath->setText("/bin/helper");
    w.chkIdle->setChecked(true);
    w.txtIdleTime->setText("9");
    // The colours count on from 1 to 36 without a repeat, so two swapped channels or two swapped
    // swatches would show up.
    w.gcpIdle->setColorValue(Colour(1, 2, 3, 4));
    w.chkPanic->setChecked(false);
    w.chkPanicLocal->setChecked(true);
    w.chkPanicRemote->setChecked(true);
    w.txtPanicLocal->setText(sound);
    w.txtPanicRemote->setText(sound);
    w.chkSmartOnTop->setChecked(true);
    // Row 1 exists only when at least two icons were added before the window opened.
    w.lstIcon->setCurrentRow(1);
    w.gcp8x8->setColorValue(Colour(5, 6, 7, 8));
    w.gcpGuard->setColorValue(Colour(9, 10, 11, 12));
    w.gcpServer->setColorValue(Colour(13, 14, 15, 16));
    w.gcpSOS->setColorValue(Colour(17, 18, 19, 20));
    w.gcpTrail->setColorValue(Colour(21, 22, 23, 24));
    w.gcpTrailEnd->setColorValue(Colour(25, 26, 27, 28));
    w.markerBackgroundColor->setColorValue(Colour(29, 30, 31, 32));
    w.markerForegroundColor->setColorValue(Colour(33, 34, 35, 36));
    w.pmMarkerFont->setCurrentIndex(w.pmMarkerFont->count() - 1);
}

// The counterpart of changeEverything, with the same values. A control added there needs its line
// here, or its loss on the way through the file would go unnoticed.
void expectEverythingChanged(wndSettings& w, const QString& resource, const QString& sound)
{
    EXPECT_EQ(w.fldResource->text(), resource);
    EXPECT_EQ(w.fldName->text(), "Aelwyn");
    EXPECT_FALSE(w.chkUpdates->isChecked());
    EXPECT_FALSE(w.chkSettings->isChecked());
    EXPECT_EQ(w.txtECPath->text(), "/ec");
    EXPECT_EQ(w.sldTrans->value(), 40);
    EXPECT_EQ(w.sldWindow->value(), 60);
    // The fonts are compared by position, which holds because both windows fill their menus from
    // the same machine.
    EXPECT_EQ(w.pmFont->currentIndex(), w.pmFont->count() - 1);
    EXPECT_EQ(w.txtFontSize->text(), "12");
    EXPECT_EQ(w.txtZoomDelta->text(), "25");
    EXPECT_EQ(w.txtHBSize->text(), "7");
    EXPECT_FALSE(w.chkBeep->isChecked());
    EXPECT_FALSE(w.chkFlash->isChecked());
    EXPECT_FALSE(w.chkMarkerScale->isChecked());
    EXPECT_FALSE(w.chkMarkerScaleHover->isChecked());
    EXPECT_TRUE(w.chkTrail->isChecked());
    EXPECT_EQ(w.txtTrail->text(), "80");
    EXPECT_EQ(w.txtTrailSize->text(), "5");
    EXPECT_FALSE(w.chkUOANotify->isChecked());
    EXPECT_TRUE(w.chkDrawAllLabels->isChecked());
    EXPECT_EQ(w.txtMarkerSize->text(), "24");
    EXPECT_TRUE(w.chkHideMarkers->isChecked());
    EXPECT_TRUE(w.chkLaunchPath->isChecked());
    EXPECT_EQ(w.txtLaunchPath->text(), "/bin/helper");
    EXPECT_TRUE(w.chkIdle->isChecked());
    EXPECT_EQ(w.txtIdleTime->text(), "9");
    EXPECT_EQ(w.gcpIdle->ColorValue(), Colour(1, 2, 3, 4));
    EXPECT_FALSE(w.chkPanic->isChecked());
    EXPECT_TRUE(w.chkPanicLocal->isChecked());
    EXPECT_TRUE(w.chkPanicRemote->isChecked());
    EXPECT_EQ(w.txtPanicLocal->text(), sound);
    EXPECT_EQ(w.txtPanicRemote->text(), sound);
    EXPECT_TRUE(w.chkSmartOnTop->isChecked());
    EXPECT_EQ(w.lstIcon->currentRow(), 1);
    EXPECT_EQ(w.gcp8x8->ColorValue(), Colour(5, 6, 7, 8));
    EXPECT_EQ(w.gcpGuard->ColorValue(), Colour(9, 10, 11, 12));
    EXPECT_EQ(w.gcpServer->ColorValue(), Colour(13, 14, 15, 16));
    EXPECT_EQ(w.gcpSOS->ColorValue(), Colour(17, 18, 19, 20));
    EXPECT_EQ(w.gcpTrail->ColorValue(), Colour(21, 22, 23, 24));
    EXPECT_EQ(w.gcpTrailEnd->ColorValue(), Colour(25, 26, 27, 28));
    EXPECT_EQ(w.markerBackgroundColor->ColorValue(), Colour(29, 30, 31, 32));
    EXPECT_EQ(w.markerForegroundColor->ColorValue(), Colour(33, 34, 35, 36));
    EXPECT_EQ(w.pmMarkerFont->currentIndex(), w.pmMarkerFont->count() - 1);
}

// One write as the store was handed it: the key, the kind of value and its text.
struct Write {
    QString key;
    int type;
    QString text;
    // Compares the key, the type and the text, so the right value in the wrong type still fails.
    bool operator==(const Write&) const = default;
};

// GoogleTest uses this when two writes differ, so the failure names the key, the type and the
// text.
std::ostream& operator<<(std::ostream& out, const Write& w)
{
    return out << w.key.toStdString() << " " << QMetaType(w.type).name() << " \"" << w.text.toStdString() << "\"";
}

// Every write of the store while the recording lives.
struct WriteRecording {
    // The observer holds the address of this object, so a recording must stay where it was made
    // and must end before the store does.
    explicit WriteRecording(core::settings::AppSettings& store) : store(store)
    {
        store.setWriteObserver([this](const QString& key, const QVariant& value) {
            // The text form makes values of different types comparable in one field, while the
            // type is kept beside it.
            writes.append({key, value.metaType().id(), core::settings::AppSettings::TextForm(value)});
        });
    }
    // Removes the observer, which would otherwise write into a list that no longer exists.
    ~WriteRecording() { store.setWriteObserver({}); }
    core::settings::AppSettings& store;
    QList<Write> writes;
};

// The writes of OK after changeEverything, in the order of the saving steps: the check boxes as
// Booleans but the first two as text, "UpdateCheck" again after "TrailSize", the sliders as whole
// numbers, three fields as reals and four as typed, the colours channel by channel.
QList<Write> writesOfEverythingChanged(const wndSettings& w, const QString& resource, const QString& sound,
                                       const QString& classic)
{
    const int text = QMetaType::QString;
    const int flag = QMetaType::Bool;
    const int number = QMetaType::LongLong;
    const int real = QMetaType::Double;
    // The order is part of what is checked. The font names are read from the window, as they
    // depend on the machine, so the list has to be built while the window still exists.
    QList<Write> writes = {
        {"ResourcePath", text, resource},
        {"DisplayName", text, "Aelwyn"},
        {"UpdateCheck", text, "False"},
        {"SaveMapSettings", text, "False"},
        {"ECPath", text, "/ec"},
        {"MarkerTrans", number, "40"},
        {"WindowAlpha", number, "60"},
        {"PlayerFontName", text, w.pmFont->currentText()},
        {"PlayerFontSize", real, "12"},
        {"ZoomDelta", real, "25"},
        {"HBSize", real, "7"},
        {"ChatBeep", flag, "False"},
        {"ChatFlash", flag, "False"},
        {"ScaleMarkers", flag, "False"},
        {"ScaleMarkersHover", flag, "False"},
        {"TrailEnabled", flag, "True"},
        {"MaxTrail", text, "80"},
        {"TrailSize", text, "5"},
        {"UpdateCheck", flag, "False"},
        {"UOClassicPath", text, classic},
        {"UOAssistNotify", flag, "False"},
        {"MarkersLabelsOn", flag, "True"},
        {"MarkerSize", text, "24"},
        {"HideMarkersDrag", flag, "True"},
        {"RealTimePos", flag, "True"},
        {"LaunchApp", flag, "True"},
        {"LaunchAppPath", text, "/bin/helper"},
        {"IdleEnabled", flag, "True"},
        {"IdleTime", text, "9"},
    };
    // Writes four channels with rising values: "IdleColor" from 1 gives red 1, green 2, blue 3 and
    // alpha 4, the colour set in changeEverything.
    const auto colour = [&](const QString& prefix, int first) {
        int channel = first;
        for (const char* suffix : {"_red", "_green", "_blue", "_alpha"})
            writes.append({prefix + suffix, number, QString::number(channel++)});
    };
    colour("IdleColor", 1);
    writes += QList<Write>{
        {"EnablePanic", flag, "False"},
        {"PanicSoundLocal", flag, "True"},
        {"PanicSoundRemote", flag, "True"},
        {"PanicSoundLocalPath", text, sound},
        {"PanicSoundRemotePath", text, sound},
        {"SmartOnTop", flag, "True"},
        {"DestIcon", text, "TOWN"},
    };
    // Starts at 5, after the four channels of the idle colour, and goes up by 4 for each prefix,
    // so the eighth covers 33 to 36. The prefixes must keep the order in which changeEverything
    // numbers its colours.
    int first = 5;
    for (const char* prefix :
         {"8x8", "guard", "server", "sos", "trail", "trailend", "MarkerBackgroundColor", "MarkerForegroundColor"}) {
        colour(prefix, first);
        first += 4;
    }
    writes += QList<Write>{
        {"MarkerFontName", text, w.pmMarkerFont->currentText()},
        {"PreloadMaps", flag, "False"},
        // The map's re-reading of its options stores its centring again.
        {"CenterOnPlayer", flag, "True"},
    };
    return writes;
}

// In native separators, as the store keeps it, so it can stand directly in the list of expected
// writes.
QString sampleClassicClient()
{
    return QDir::toNativeSeparators(QDir(CORVANDEL_BINARY_DIR "/samplegame").filePath("Classic Client"));
}

} // namespace

// Adds two icons, a main window and a map to the settings window tests, so that OK has something
// to act on.
class SettingsSavingTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        // Must come first: it loads the store and also clears the host, which would undo the
        // SetHost below.
        SettingsWindowTest::SetUp();
        addIcon("OTHER", "Other");
        addIcon("TOWN", "Town");
        mainWindow = std::make_unique<QWidget>();
        map = std::make_unique<MapCanvas>();
        // The functions look the objects up when they are called, and the window gets plain
        // pointers that it does not own.
        wndSettings::SetHost({[this] { return mainWindow.get(); }, [this] { return map.get(); }});
    }
    void TearDown() override
    {
        // Closes the window and clears the host while the main window and the map still exist.
        SettingsWindowTest::TearDown();
        // The request sits on the one App that all tests share, so it must not carry over to the
        // next test.
        App::instance()->resetQuitRequest();
    }

    // Owned by the fixture and made new for each test.
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<MapCanvas> map;
};

TEST_F(SettingsSavingTest, EveryOptionSavedReachesANewStoreAndANewWindow)
{
    const QString resource = QDir::toNativeSeparators(profile.resourceFolder());
    // The panic fields show a file only when it exists.
    const QString sound = QDir::toNativeSeparators(QDir(profile.root()).filePath("bell.mp3"));
    // Written before the window opens, and kept for the second window, which must find it as well.
    writeFile(sound, "x");
    wndSettings& w = open();
    changeEverything(w, resource, sound);
    w.chkRealTime->setChecked(true); // unchanged: no restart
    w.fldUOFolder->setText(sampleClassicClient());
    // Built before OK, because it reads the font menus of a window that is gone afterwards.
    const QList<Write> expected = writesOfEverythingChanged(w, resource, sound, sampleClassicClient());
    {
        // The block ends the recording before the store is loaded again further down.
        WriteRecording recording(*settings);
        w.btnOK_Pressed();
        EXPECT_EQ(recording.writes.size(), expected.size());
        // Runs to the longer of the two lists. value() gives an empty write past the end, so a
        // missing or an extra write is reported with its position.
        for (qsizetype i = 0; i < std::max(recording.writes.size(), expected.size()); ++i)
            EXPECT_EQ(recording.writes.value(i), expected.value(i)) << "write " << i;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wndSettings::existing(), nullptr);

    // The forms the store was handed.
    const QList<std::pair<const char*, int>> forms = {
        {"DisplayName", QMetaType::QString}, {"SaveMapSettings", QMetaType::QString},
        {"UpdateCheck", QMetaType::Bool},    {"MarkerTrans", QMetaType::LongLong},
        {"PlayerFontSize", QMetaType::Double}, {"ZoomDelta", QMetaType::Double},
        {"HBSize", QMetaType::Double},       {"ChatBeep", QMetaType::Bool},
        {"MaxTrail", QMetaType::QString},    {"MarkerSize", QMetaType::QString},
        {"IdleTime", QMetaType::QString},    {"IdleColor_red", QMetaType::LongLong},
        {"DestIcon", QMetaType::QString},
    };
    // The store keeps the type it was given. "UpdateCheck" was written twice, first as text and
    // then as a Boolean, and the later one counts.
    for (const auto& [key, type] : forms) {
        SCOPED_TRACE(key);
        EXPECT_EQ(settings->StoredValue(key, QString()).metaType().id(), type);
    }
    EXPECT_EQ(stored("DestIcon"), "TOWN");
    EXPECT_EQ(stored("SaveMapSettings"), "False");
    EXPECT_EQ(map->Options().ZoomDelta, 25); // the map re-read its options
    // The 60 on the slider reaches the main window only now, at OK, as 0.6.
    EXPECT_NEAR(mainWindow->windowOpacity(), 0.6, 0.01);

    // From here on the values come from the file, so this also proves that each one survives being
    // written and read.
    profile.loadSettings();
    settings = core::app::App::instance()->mySettings.get();
    expectEverythingChanged(open(), resource, sound);
}

TEST_F(SettingsSavingTest, OkWithoutChangesAsksNoRestartAndKeepsTheValues)
{
    wndSettings& w = open();
    ModalScript script;
    w.btnOK_Pressed();
    // No restart message, although OK writes the options even when nothing was changed.
    EXPECT_TRUE(script.shown.isEmpty());
    EXPECT_FALSE(App::instance()->quitRequested());
    EXPECT_EQ(stored("DisplayName"), "NewUser");
    EXPECT_EQ(stored("ZoomDelta"), "10");
    // No icon had been stored, so the first row was selected and OK stores its name.
    EXPECT_EQ(stored("DestIcon"), "OTHER");
}

TEST_F(SettingsSavingTest, CancelAndTheCloseBoxSaveNothing)
{
    // Two ways out, the Escape key and the close box, must behave alike.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        const QByteArray before = settingsBytes();
        wndSettings& w = open();
        changeEverything(w, "/elsewhere", "/sound.mp3");
        // Taken while the window is still open, to show that neither the opening nor the changed
        // controls write anything ahead of OK.
        const QByteArray afterOpening = settingsBytes();
        if (closeBox)
            w.close();
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wndSettings::existing(), nullptr);
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_EQ(afterOpening, before);
        // The store in memory is untouched as well, not just the file.
        EXPECT_EQ(stored("DisplayName"), "NewUser");
    }
}

TEST_F(SettingsSavingTest, EnterPressesOkFromAnyPage)
{
    wndSettings& w = open();
    // Page 6 is the last, Markers, while the name field lies on page 0: Enter must save what was
    // typed on a page that is no longer showing.
    w.TabPanel1->setCurrentIndex(6);
    w.fldName->setText("Keyed");
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(stored("DisplayName"), "Keyed");
}

TEST_F(SettingsSavingTest, RestartTests)
{
    const QString resource = QDir::toNativeSeparators(profile.resourceFolder());
    struct Case {
        QString path;
        bool realTimeBefore;
        bool realTimeAfter;
        bool preloadBefore;
        bool preloadAfter;
        bool restart;
    };
    // A restart follows from another resource folder, from the real-time box changed in either
    // direction, and from preloading switched on. Switching preloading off does not need one.
    const QList<Case> cases = {
        {resource, true, true, false, false, false},
        {resource.toUpper(), true, true, false, false, true}, // a case change names another folder
        {resource + "2", true, true, false, false, true},
        {"", true, true, false, false, true},
        {resource, true, false, false, false, true},
        {resource, false, true, false, false, true},
        {resource, true, true, false, true, true},
        {resource, true, true, true, false, false},
        {resource + "2", false, true, false, true, true}, // all three: one message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + QString(" rt %1>%2 preload %3>%4").arg(c.realTimeBefore).arg(c.realTimeAfter)
                              .arg(c.preloadBefore).arg(c.preloadAfter)).toStdString());
        // Both flags live on the shared App and would still be set from an earlier row.
        App::instance()->resetQuitRequest();
        App::instance()->isQuitting = false;
        // The starting state is stored again for each row, since the OK of the row before has
        // overwritten it.
        settings->SetValue("ResourcePath", resource);
        settings->SetValue("RealTimePos", c.realTimeBefore);
        settings->SetValue("PreloadMaps", c.preloadBefore);
        settings->SetValue("ZoomDelta", qint64(10));
        // Gives the map a zoom step of 10 before OK. Whether it later holds 10 or 30 tells if OK
        // made it read its options again.
        map->LoadSettings();
        wndSettings& w = open();
        w.fldResource->setText(c.path);
        w.chkRealTime->setChecked(c.realTimeAfter);
        w.chkPreload->setChecked(c.preloadAfter);
        w.txtZoomDelta->setText("30");
        ModalScript script;
        // An answer is queued only where a message is due; the count below fails if one appears
        // elsewhere.
        if (c.restart)
            script.press("OK");
        w.btnOK_Pressed();
        EXPECT_EQ(App::instance()->quitRequested(), c.restart);
        EXPECT_EQ(bool(App::instance()->isQuitting), c.restart);
        EXPECT_EQ(script.shown.size(), c.restart ? 1 : 0);
        if (c.restart)
            EXPECT_EQ(script.shown.value(0).text, kRestart);
        // Everything is written either way; only the branch without restart reloads the map
        // and closes the window (quitting closes it otherwise).
        EXPECT_EQ(stored("ResourcePath"), c.path);
        EXPECT_EQ(map->Options().ZoomDelta, c.restart ? 10 : 30);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(wndSettings::existing() != nullptr, c.restart);
        // After a restart request the window is still open and would be handed out again in the
        // next round. In the other rows it is already gone and this does nothing.
        closeWindow();
    }
}

TEST_F(SettingsSavingTest, OwnMemberTakesTheNameAndBarSize)
{
    auto own = std::make_shared<core::model::MapMembers>(QStringLiteral("Ann|1323,1624,1,100,0,0"), settings);
    // Put in the scene before OK, which is when the window passes the name and the bar size on.
    map->Scene().UserMember = own;
    wndSettings& w = open();
    w.fldName->setText("Brannoc");
    // An empty bar size counts as 0, both in the member and in the store.
    w.txtHBSize->setText("");
    w.btnOK_Pressed();
    EXPECT_EQ(own->Username, "Brannoc");
    EXPECT_EQ(own->HealthbarSize, 0);
    EXPECT_EQ(stored("HBSize"), "0");
}

TEST_F(SettingsSavingTest, UnwritableNetworkListKeepsTheWindowOpen)
{
    // A folder in the file's place, and one in its spare copy's place, so it cannot be moved aside.
    QDir().mkpath(QDir(profile.resourceFolder()).filePath("networks.xml"));
    // A file inside keeps this folder from being empty, so it cannot simply be removed to make
    // room.
    writeFile(QDir(profile.resourceFolder()).filePath("networks.xml.bad/keep"), "x");
    wndSettings& w = open();
    w.fldName->setText("Kept");
    ModalScript script;
    script.press("OK");
    w.btnOK_Pressed();
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_TRUE(script.shown.at(0).text.contains("networks.xml"));
    // Delivers any pending deletion, so a window that had been closed by mistake would be gone by
    // the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Must hold before w is used again, as the reference would otherwise point to a deleted
    // window.
    ASSERT_EQ(wndSettings::existing(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.fldName->text(), "Kept");
}

TEST_F(SettingsSavingTest, ASavedZoomStepIsTheMapsAfterOkAndAfterARestart)
{
    // One wheel notch toward the user zooms in by the step, in percent of the natural size.
    const auto notchIn = [](MapCanvas& canvas) {
        // Returns the change and not the level, so a second notch can be measured from wherever
        // the first one left the map.
        const double before = canvas.ZoomLevel();
        canvas.Event_MouseWheel(10, 10, 0, -1);
        return canvas.ZoomLevel() - before;
    };
    map->LoadSettings();
    // The default step of 10 percent is 0.10 in zoom level; the 35 saved below makes it 0.35.
    EXPECT_NEAR(notchIn(*map), 0.10, 1e-9);
    wndSettings& w = open();
    w.txtZoomDelta->setText("35");
    w.btnOK_Pressed();
    EXPECT_NEAR(notchIn(*map), 0.35, 1e-9);

    // Stands for a restart: the store is read from the file again and a new map takes its options
    // from it, with nothing handed over from the first one.
    profile.loadSettings();
    MapCanvas restarted;
    restarted.LoadSettings();
    EXPECT_NEAR(notchIn(restarted), 0.35, 1e-9);
}
