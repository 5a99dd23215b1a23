/*
 * Checks what the settings window shows once it has loaded: the defaults over an empty store,
 * stored values in their controls, the frame and pages, the limits on typing, and what follows
 * when loading fails. Loading happens inside open(), so each test prepares the store, the files or
 * the loading hook first and then reads the controls. Several tests compare the bytes of the
 * settings file before and after, because the store in memory can take on defaults without the
 * file changing. A window that was closed goes away only when its deferred deletion is delivered,
 * so a test that needs it gone sends those events itself.
 */
#include "SettingsWindowFixture.h"

#include "core/app/RuntimeException.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "core/ui/DialogHelpers.h"
#include "settings/UpDownArrows.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

using core::settings::Colour;

namespace {

// A control's value as text, whatever its kind.
QString shown(QWidget* control)
{
    // The casts pick the reading that fits the kind of control, which lets one table cover them
    // all. An unknown kind gives "?", so its row fails with a readable text.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        return field->text();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? "checked" : "unchecked";
    if (auto* bar = qobject_cast<QSlider*>(control))
        return QString::number(bar->value());
    if (auto* menu = qobject_cast<QComboBox*>(control))
        return menu->currentText();
    if (auto* swatch = qobject_cast<VexlinColorPicker*>(control)) {
        // The order is red, green, blue, alpha, as in the tables below.
        const Colour c = swatch->ColorValue();
        return QString("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }
    return "?";
}

// One row of the defaults table: what a control shows after opening, and a key that must be in the
// store by then.
struct Shown {
    const char* key; // a key the store holds afterwards ("" for none)
    QWidget* control;
    const char* value;
};

} // namespace

TEST_F(SettingsWindowTest, EmptyStoreShowsAndRecordsTheDefaultsWithoutWriting)
{
    // Taken before opening, since it is the opening that must not write.
    const QByteArray before = settingsBytes();
    wndSettings& w = open();
    // A colour lies under four keys, one for each channel. Its row names one of them, while the
    // value compares all four channels.
    const QList<Shown> cases = {
        {"DisplayName", w.fldName, "NewUser"},
        {"UpdateCheck", w.chkUpdates, "checked"},
        {"MarkerTrans", w.sldTrans, "100"},
        {"WindowAlpha", w.sldWindow, "100"},
        {"PreloadMaps", w.chkPreload, "unchecked"},
        {"ZoomDelta", w.txtZoomDelta, "10"},
        {"HBSize", w.txtHBSize, "10"},
        {"ChatBeep", w.chkBeep, "checked"},
        {"ChatFlash", w.chkFlash, "checked"},
        {"ScaleMarkers", w.chkMarkerScale, "checked"},
        {"ScaleMarkersHover", w.chkMarkerScaleHover, "checked"},
        {"RealTimePos", w.chkRealTime, "checked"},
        {"TrailEnabled", w.chkTrail, "unchecked"},
        {"MaxTrail", w.txtTrail, "50"},
        {"TrailSize", w.txtTrailSize, "3"},
        {"UOAssistNotify", w.chkUOANotify, "checked"},
        {"MarkerSize", w.txtMarkerSize, "16"},
        {"EnablePanic", w.chkPanic, "checked"},
        {"PanicSoundLocal", w.chkPanicLocal, "unchecked"},
        {"PanicSoundRemote", w.chkPanicRemote, "unchecked"},
        {"LaunchAppPath", w.txtLaunchPath,
         "C:\\Program Files (x86)\\UOAssist\\UOAssist.exe"},
        {"IdleEnabled", w.chkIdle, "unchecked"},
        {"IdleTime", w.txtIdleTime, "5"},
        {"PlayerFontSize", w.txtFontSize, "10"},
        {"PlayerFontName", w.pmFont, "System"},
        {"MarkerFontName", w.pmMarkerFont, "System"},
        {"IdleColor_red", w.gcpIdle, "160,72,0,0"},
        {"8x8_alpha", w.gcp8x8, "100,200,100,200"},
        {"guard_red", w.gcpGuard, "255,0,0,255"},
        {"server_red", w.gcpServer, "25,150,150,255"},
        {"sos_red", w.gcpSOS, "200,200,200,255"},
        {"trail_alpha", w.gcpTrail, "245,185,65,0"},
        {"trailend_alpha", w.gcpTrailEnd, "245,185,65,255"},
        {"MarkerBackgroundColor_alpha", w.markerBackgroundColor, "0,0,0,155"},
        {"MarkerForegroundColor_red", w.markerForegroundColor,
         "255,255,255,0"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(shown(c.control), QString(c.value));
        // The default is not only shown but also put in the store, so later readers find the key.
        EXPECT_TRUE(settings->Contains(c.key));
    }
    // Marker scaling on: the size and its arrows are off.
    EXPECT_FALSE(w.txtMarkerSize->isEnabled());
    EXPECT_FALSE(w.udMarkerSize->isEnabled());
    // No sound file exists in this fresh profile, so the field stays empty.
    EXPECT_EQ(w.txtPanicLocal->text(), QString());
    // The recorded defaults live in memory only; the file changes when something is really saved.
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(SettingsWindowTest, StoredValuesReachTheirControls)
{
    // All of these go in as text. "False" and "true" are both read as Booleans whatever their
    // case, "25.0" is shown as 25, and "abc" reaches the marker size as it stands.
    const QList<std::pair<const char*, const char*>> values = {
        {"DisplayName", "Aelwyn"}, {"ChatFlash", "False"}, {"UOAssistNotify", "true"}, {"ZoomDelta", "25.0"},
        {"MaxTrail", "0"}, {"MarkerSize", "abc"}, {"ScaleMarkers", "False"}, {"ScaleMarkersHover", "False"},
        {"IdleColor_red", "300"}, {"IdleColor_green", "-4"}, {"WindowAlpha", "55"}, {"trailend_alpha", "9"},
    };
    for (const auto& [key, value] : values)
        settings->SetValue(key, QString(value));
    wndSettings& w = open();
    EXPECT_EQ(w.fldName->text(), "Aelwyn");
    EXPECT_FALSE(w.chkFlash->isChecked());
    EXPECT_TRUE(w.chkUOANotify->isChecked());
    EXPECT_EQ(w.txtZoomDelta->text(), "25");
    EXPECT_EQ(w.txtTrail->text(), "0"); // a stored 0 shows as "0", not empty
    EXPECT_EQ(w.txtMarkerSize->text(), "abc");
    // Scale Markers was stored as off, which unlocks the size.
    EXPECT_TRUE(w.txtMarkerSize->isEnabled());
    // A channel out of range is held at the nearer end instead of wrapping (300 would be 44).
    EXPECT_EQ(w.gcpIdle->ColorValue(), Colour(255, 0, 0, 0));
    EXPECT_EQ(w.sldWindow->value(), 55);
    EXPECT_EQ(w.gcpTrailEnd->ColorValue().alpha(), 9);
}

TEST_F(SettingsWindowTest, WindowFrameAndPages)
{
    wndSettings& w = open();
    EXPECT_EQ(w.windowTitle(), "Settings");
    EXPECT_EQ(w.size(), QSize(488, 669));
    // Equal limits are what fix the size of the window.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Without a parent it is a window of its own and not a child of the main window.
    EXPECT_EQ(w.parentWidget(), nullptr);
    QStringList tabs;
    for (int i = 0; i < w.TabPanel1->count(); ++i)
        tabs << w.TabPanel1->tabText(i);
    EXPECT_EQ(tabs, QStringList({"General", "Updates", "Performance", "Client", "Networks", "Overlays", "Markers"}));
    EXPECT_EQ(w.TabPanel1->currentIndex(), 0);
    EXPECT_FALSE(w.btnRem->isEnabled());
    EXPECT_EQ(w.Label1.size(), 46);
    // Page controls keep window coordinates.
    EXPECT_EQ(w.fldName->mapTo(&w, QPoint(0, 0)), QPoint(248, 86));
    EXPECT_EQ(w.chkMarkerScale->mapTo(&w, QPoint(0, 0)), QPoint(248, 87));
    EXPECT_FALSE(w.chkMarkerScale->isVisible()); // Markers page not selected
    EXPECT_FALSE(w.chkSettings->isVisible());
}

TEST_F(SettingsWindowTest, TabNeverReachesAHolder)
{
    wndSettings& w = open();
    w.activateWindow();
    QWidget* start = w.fldName;
    start->setFocus();
    QWidget* current = start;
    // The focus chain is a ring, so the walk normally ends back at the name field. The bound of
    // 400 only stops it if the ring never leads back there.
    for (int i = 0; i < 400; ++i) {
        current = current->nextInFocusChain();
        if (current == start)
            break;
        // Only widgets that Tab can really stop at are judged: enabled, open to Tab focus and in
        // this window.
        if ((current->focusPolicy() & Qt::TabFocus) && current->isEnabled() && current->window() == &w) {
            // A negative position means that the widget lies outside the window, where the focus
            // would vanish from sight.
            const QPoint at = current->mapTo(&w, QPoint(0, 0));
            EXPECT_TRUE(at.x() >= 0 && at.y() >= 0) << current->metaObject()->className() << " at " << at.x() << ","
                                                    << at.y();
        }
    }
}

TEST_F(SettingsWindowTest, NumberFieldsTakeDigitsOnlyUpToTheirLength)
{
    wndSettings& w = open();
    w.chkMarkerScale->setChecked(false); // the marker size takes typing
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* kept;
    };
    // A refused character is dropped and the rest still counts, so "9a8" leaves 98 and "-5" leaves
    // 5. The lengths show as well: three digits for the font and the trail size, four for the
    // trail.
    const QList<Case> cases = {
        {w.txtFontSize, "1234", "123"}, {w.txtHBSize, "9a8", "98"},  {w.txtZoomDelta, "-5", "5"},
        {w.txtIdleTime, " 7", "7"},     {w.txtMarkerSize, "+12", "12"}, {w.txtTrailSize, "4444", "444"},
        {w.txtTrail, "12345", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus();
        c.field->clear();
        // Real key presses are needed here, since setText can put in text that typing would
        // refuse.
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(c.field->text(), QString(c.kept));
    }
    // Read-only stops typing but not setText, which is how the pickers and the tests fill such
    // fields.
    EXPECT_TRUE(w.txtECPath->isReadOnly());
    EXPECT_TRUE(w.txtLaunchPath->isReadOnly());
    EXPECT_FALSE(w.txtPanicLocal->isReadOnly());
}

TEST_F(SettingsWindowTest, ChoosingTheMenuAgainReturnsTheOpenWindowUnchanged)
{
    wndSettings& w = open();
    w.fldName->setText("typed");
    EXPECT_EQ(wndSettings::instance(), &w);
    EXPECT_EQ(w.fldName->text(), "typed");
    w.close();
    // Closing only schedules the deletion. Outside a running event loop it has to be delivered by
    // hand before existing() can report nothing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wndSettings::existing(), nullptr);
    // A new window reads the store again, so the typed name is gone: closing did not save it.
    EXPECT_EQ(open().fldName->text(), "NewUser");
}

TEST_F(SettingsWindowTest, PanicSoundShownOnlyWhenTheFileExists)
{
    // The file that both panic fields fall back on while no path is stored.
    const QString alert = QDir(profile.resourceFolder()).filePath("alert.mp3");
    {
        // The inner block ends the life of the reference together with its window.
        wndSettings& w = open();
        EXPECT_EQ(w.txtPanicLocal->text(), QString());
        closeWindow();
    }
    writeFile(alert, "x");
    wndSettings& w = open();
    EXPECT_EQ(w.txtPanicLocal->text(), QDir::toNativeSeparators(alert));
    EXPECT_EQ(w.txtPanicRemote->text(), QDir::toNativeSeparators(alert));
}

TEST_F(SettingsWindowTest, FontMenusSelectTheStoredFontOrSystem)
{
    const QStringList fonts = core::ui::GetFontArray();
    ASSERT_FALSE(fonts.isEmpty());
    // Some font that is sure to exist on this machine, whichever it is.
    const QString installed = fonts.last();
    struct Case {
        QString stored;
        QString selected;
    };
    // The stored name is matched without regard to case, and an unknown name falls back to System.
    const QList<Case> cases = {{installed.toUpper(), installed}, {"No Such Font 123", "System"}, {"system", "System"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QComboBox menu;
        menu.addItem("kept");
        wndSettings::loadFontValues(menu, c.stored);
        // "System" is put in front only when the installed fonts lack it; otherwise the entry
        // already in the menu stays first.
        EXPECT_EQ(menu.itemText(0), fonts.contains("System", Qt::CaseInsensitive) ? QString("kept") : QString("System"));
        EXPECT_EQ(menu.currentText().compare(c.selected, Qt::CaseInsensitive), 0) << menu.currentText().toStdString();
    }
}

TEST_F(SettingsWindowTest, AFailedLoadingSavesNothingAtOk)
{
    // Set before open(), because the loading steps run there; TearDown takes it away again. The
    // exception breaks the loading off at step 10, with later controls not yet filled.
    wndSettings::SetLoadingStepHook([](int step) {
        if (step == 10)
            throw core::app::RuntimeException("broken");
    });
    ModalScript script;
    // Queued before open(), which itself raises the report.
    script.press("OK"); // the error report
    wndSettings& w = open();
    EXPECT_TRUE(w.LoadFailed());
    // Taken after the failed opening, so the comparison covers OK alone. Saving half-loaded
    // controls would overwrite good values with empty ones.
    const QByteArray before = settingsBytes();
    script.press("OK");
    w.btnOK_Pressed();
    ASSERT_EQ(script.shown.size(), 2);
    EXPECT_TRUE(script.shown.at(1).text.contains("nothing was saved"));
    EXPECT_EQ(settingsBytes(), before);
    // The window stays open after the refusal, so the user can still read it or cancel.
    EXPECT_TRUE(w.isVisible());
}
