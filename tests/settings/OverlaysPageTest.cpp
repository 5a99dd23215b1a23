/*
 * Drives the settings window's Overlays page, a property list with three fixed headers followed by
 * one header per loaded overlay. An edit travels from a row to the settings store, to an overlay
 * object or to the window's hidden trail controls, and the tests check each destination as well as
 * the row's text. Colour rows take a longer way: a click hands the row's colour to a shared swatch
 * and opens the selector, whose changes flow back through the swatch to the clicked row. Several
 * tests also count the map's paints or sample its middle pixel. Stored values and overlays must be
 * set before the page is opened, because the rows are filled then.
 */
#include "SettingsPagesFixture.h"

#include "kit/colors/VexlinColors.h"
#include "mapview/tools/MapOverlayControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

using core::app::App;
using core::model::Overlay;
using core::settings::Colour;

namespace {

class OverlaysPageTest : public SettingsPagesTest {
protected:
    VexlinPropertyList& list() { return *window->gplOverlays; }
    PropertyListChildPtr row(const QString& header, const QString& name) { return child(list(), header, name); }
    /// The row `name` of the overlay's own header.
    PropertyListChildPtr row(const std::shared_ptr<Overlay>& overlay, const QString& name)
    {
        // Matched by the overlay in the header's tag and not by the text, as two overlays may
        // share a name or have none. A tag that holds no overlay gives a null pointer and so
        // matches no real one.
        for (const PropertyListHeaderPtr& header : list().Headers) {
            if (header->Tag.value<std::shared_ptr<Overlay>>() == overlay)
                return header->Child(name);
        }
        return nullptr;
    }
    void type(const PropertyListChildPtr& r, const QString& text) { editInPlace(list(), rowOf(list(), r), text); }
    void click(const PropertyListChildPtr& r) { clickCell(list(), rowOf(list(), r), 1); }
    /// Picks item `index` of the pop-up that a click on the row opens.
    void pick(const PropertyListChildPtr& r, int index)
    {
        // Stands in for the pop-up, so no menu has to be operated. It must be set before the click
        // that opens the menu, and an index past the end yields no action.
        list().popupMenu = [index](QMenu& menu, QPoint) { return menu.actions().value(index); };
        click(r);
    }
    QStringList headerTexts()
    {
        QStringList texts;
        for (const PropertyListHeaderPtr& header : list().Headers)
            texts << header->Text;
        return texts;
    }
    // Two digits each for red, green, blue and alpha, in that order: Colour(1, 2, 3, 4) gives
    // "#01020304".
    static QString hex(Colour c) { return VexlinColors::toHex8(c); }
    VexlinColorPickerWindow& selector()
    {
        VexlinColorPickerWindow* open = VexlinColorPickerWindow::existing();
        EXPECT_NE(open, nullptr);
        return *open;
    }
    /// The user picks `colour` in the open selector.
    void choose(Colour colour) { selector().VexlinColorPicker1->setColorValue(colour); }
};

// Opening the page on an empty store both shows the defaults and writes them, so the rows and the
// keys are checked against each other.
TEST_F(OverlaysPageTest, AnEmptyStoreShowsAndRecordsTheDefaults)
{
    openOn(5);
    ASSERT_EQ(headerTexts(), QStringList({"Map Controls", "Movement Trail", "Destination Route"}));
    const auto& headers = list().Headers;
    EXPECT_EQ(values(*headers[0]), QStringList({"True", "True", "2", "75", "World and (X, Y)", "12", "#FFFFFF00",
                                                "#14141400"}));
    // The trail's colours are compared with the hidden swatches, because those hold them until OK.
    EXPECT_EQ(values(*headers[1]), QStringList({"False", "3", "50", hex(window->gcpTrail->ColorValue()),
                                                hex(window->gcpTrailEnd->ColorValue())}));
    EXPECT_EQ(values(*headers[2]), QStringList({"True", "#40A0FF00", "3"}));
    QStringList names;
    for (const PropertyListHeaderPtr& header : headers) {
        for (const PropertyListChildPtr& r : header->Children) {
            names << r->Name;
            // Each of these rows points back to its header weakly; a strong pointer would form a
            // cycle with the header that holds the row.
            EXPECT_EQ(r->Tag.value<std::weak_ptr<PropertyListHeader>>().lock(), header) << r->Name.toStdString();
        }
    }
    EXPECT_EQ(names, QStringList({"Show Controls", "Auto-Hide", "Hide After (seconds)", "Opacity (%)", "Coordinates",
                                  "Text Size", "Text Color", "Background Color", "Enabled", "Size", "Length",
                                  "Start Color", "End Color", "Enabled", "Color", "Size"}));
    EXPECT_EQ(row("Map Controls", "Coordinates")->ListItems.size(), 3u);
    EXPECT_TRUE(row("Map Controls", "Coordinates")->SelListTag.isEmpty());
    // Every header open, with its rows: 3 + 8 + 5 + 3.
    EXPECT_EQ(list().ListCount(), 19);
    // A colour is stored as one key per channel. The route's #40A0FF00 is red 64, green 160, blue
    // 255 and alpha 0.
    const QStringList recorded{"ctlshow=True", "ctlautohide=True", "ctlhidedelay=2", "ctlopacity=75",
                               "ctlcoordformat=0", "ctlfontsize=12", "ctltextcolor_red=255", "ctltextcolor_alpha=0",
                               "ctlbgcolor_green=20", "routeenabled=True", "routecolor_red=64",
                               "routecolor_green=160", "routecolor_blue=255", "routecolor_alpha=0", "routesize=3"};
    for (const QString& entry : recorded) {
        const QStringList kv = entry.split('=');
        EXPECT_EQ(text(kv[0]), kv[1]) << kv[0].toStdString();
    }
}

TEST_F(OverlaysPageTest, StoredValuesAreShownAsStoredButTheFormatIsHeldToItsLabels)
{
    struct Case {
        const char* key;
        const char* stored;
        const char* rowName;
        const char* shown;
    };
    // Only the format is brought into range, since it must name one of three labels: 7 shows the
    // last and -3 the first. The other values appear unchanged even when the same number typed
    // into the row would be limited, as with opacity 150.
    const Case cases[] = {
        {"ctlcoordformat", "1", "Coordinates", "World Only"},
        {"ctlcoordformat", "7", "Coordinates", "(X, Y) Only"},
        {"ctlcoordformat", "-3", "Coordinates", "World and (X, Y)"},
        {"ctlopacity", "150", "Opacity (%)", "150"},
        {"ctlfontsize", "4", "Text Size", "4"},
        {"ctlhidedelay", "-8", "Hide After (seconds)", "-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string("=") + c.stored);
        settings->SetValue(c.key, QString::fromLatin1(c.stored));
        openOn(5);
        EXPECT_EQ(row("Map Controls", c.rowName)->Value, c.shown);
        EXPECT_EQ(text(c.key), c.stored) << "the stored value stays";
        // The next case needs a new window, as the rows take up stored values on opening.
        closeWindow();
    }
}

TEST_F(OverlaysPageTest, EveryOverlayHasAHeaderOfItsOwnEvenWithATwinOrNoName)
{
    // The twins share a name but not a file, and the keys are built from the file name, so their
    // options stay apart in the store.
    auto first = addOverlay("towns.xml", "Towns");
    auto twin = addOverlay("towns2.xml", "Towns");
    auto unnamed = addOverlay("notes.txt", "");
    twin->Enabled = false;
    twin->Order = 3;
    twin->OverrideColorValue = Colour(1, 2, 3, 4);
    openOn(5);
    EXPECT_EQ(headerTexts(), QStringList({"Map Controls", "Movement Trail", "Destination Route", "Towns", "Towns", ""}));
    // Headers 0 to 2 are the fixed ones and 3 is the first "Towns", so 4 is the twin.
    EXPECT_EQ(values(*list().Headers[4]), QStringList({"False", "3", "False", "#01020304"}));
    for (const auto& overlay : {first, twin, unnamed}) {
        const PropertyListChildPtr enabled = row(overlay, "Enabled");
        ASSERT_NE(enabled, nullptr);
        EXPECT_EQ(enabled->Tag.value<std::shared_ptr<Overlay>>(), overlay);
        // The rows shown under each header are that overlay's own.
        const qint64 shown = rowOf(list(), enabled);
        // "Enabled" is the first row of its header, so the line just above it must be the header
        // line. Its tag leads back to the overlay.
        ASSERT_GE(shown, 1);
        EXPECT_EQ(list().CellTag(shown - 1, 1).value<PropertyListHeaderPtr>()->Tag.value<std::shared_ptr<Overlay>>(),
                  overlay);
    }
    // Each overlay adds five lines, a header and four rows, which makes 34.
    EXPECT_EQ(list().ListCount(), 19 + 3 * 5);
    // A click under the twin's header ticks the twin only.
    click(row(twin, "Enabled"));
    EXPECT_TRUE(twin->Enabled);
    EXPECT_TRUE(first->Enabled);
    EXPECT_EQ(text("overlay_towns2.xml_enabled"), "True");
    // Neither the click on the twin nor opening the page wrote a key for the first overlay.
    EXPECT_EQ(text("overlay_towns.xml_enabled"), "<none>");
}

TEST_F(OverlaysPageTest, NumbersAreHeldToTheirLimitsWhileTheRowKeepsWhatWasTyped)
{
    struct Case {
        const char* header;
        const char* rowName;
        const char* typed;
        const char* key;
        const char* stored;
    };
    // Opacity is held to 10 through 100 and text size to 8 through 24. The delay stops at 0 below
    // and drops its fraction, so 12.7 is stored as 12, while 600 passes. The route's size is at
    // least 1.
    const Case cases[] = {
        {"Map Controls", "Opacity (%)", "150", "ctlopacity", "100"},
        {"Map Controls", "Opacity (%)", "5", "ctlopacity", "10"},
        {"Map Controls", "Text Size", "30", "ctlfontsize", "24"},
        {"Map Controls", "Text Size", "6", "ctlfontsize", "8"},
        {"Map Controls", "Hide After (seconds)", "-3", "ctlhidedelay", "0"},
        {"Map Controls", "Hide After (seconds)", "600", "ctlhidedelay", "600"},
        {"Map Controls", "Hide After (seconds)", "12.7", "ctlhidedelay", "12"},
        {"Destination Route", "Size", "0", "routesize", "1"},
        {"Destination Route", "Size", "-4", "routesize", "1"},
        {"Destination Route", "Size", "7", "routesize", "7"},
    };
    // One window serves all the cases, so each entry is typed over whatever the case before left
    // in the row.
    openOn(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rowName) + " " + c.typed);
        const PropertyListChildPtr r = row(c.header, c.rowName);
        type(r, c.typed);
        EXPECT_EQ(text(c.key), c.stored);
        // The row's value and the drawn cell both keep the typed text, so after "150" the page
        // shows 150 while the store holds 100.
        EXPECT_EQ(r->Value, c.typed);
        EXPECT_EQ(list().Cell(rowOf(list(), r), 1), c.typed);
        ASSERT_TRUE(window && window->isVisible()) << "Return ends the edit only";
    }
}

TEST_F(OverlaysPageTest, TheCoordinatesRowStoresItsLabelsPlaceAndTheControlsShowIt)
{
    openOn(5);
    const PropertyListChildPtr coordinates = row("Map Controls", "Coordinates");
    // The first call of map() makes the canvas and registers it as the window's host, so it has to
    // come before the picks whose effect on the controls is checked.
    auto& controls = static_cast<MapOverlayControls&>(map().Overlay_());
    // The default is 0, so the order 1, 2, 0 makes every pick a real change, the return to the
    // first label included.
    for (const auto& [item, stored] : {std::pair{1, "1"}, {2, "2"}, {0, "0"}}) {
        SCOPED_TRACE(item);
        pick(coordinates, item);
        EXPECT_EQ(coordinates->Value, OverlaysPage::CoordinateFormatLabels().at(item));
        EXPECT_EQ(text("ctlcoordformat"), stored);
        EXPECT_EQ(controls.CoordinateFormat, item);
    }
}

TEST_F(OverlaysPageTest, MapControlEditsReloadTheControlsAndRepaintEvenWhenNothingChanged)
{
    openOn(5);
    auto& controls = static_cast<MapOverlayControls&>(map().Overlay_());
    // A value the controls have not read yet shows whether they read their options again.
    settings->SetValue("ctlopacity", qint64(40));
    const QByteArray before = settingsBytes();
    // 12 is the text size already stored, so this edit changes no value and only its side effects
    // can be seen.
    int paints = paintsDuring([&] {
        type(row("Map Controls", "Text Size"), "12");
    });
    EXPECT_EQ(settingsBytes(), before) << "the same value again writes nothing";
    // The edit concerned the text size, so an opacity of 40 can only come from the controls
    // reading all their options again.
    EXPECT_EQ(controls.Opacity, 40);
    EXPECT_EQ(paints, 1);
    // The route asks for a repaint only; the map takes its options up at its next loading.
    paints = paintsDuring([&] { click(row("Destination Route", "Enabled")); });
    EXPECT_EQ(text("routeenabled"), "False");
    EXPECT_EQ(paints, 1);
    // The store already says False, yet the map still holds the option it loaded earlier.
    EXPECT_TRUE(map().Options().mRouteEnabled);
}

TEST_F(OverlaysPageTest, AnOverlaysRowsChangeTheOverlayAndItsKeysAndTheNextPaint)
{
    const Colour green(0, 200, 0, 255), yellow(250, 250, 0, 255);
    auto towns = addOverlay("towns.xml", "Towns", green);
    auto roads = addOverlay("roads.xml", "Roads", yellow);
    openOn(5);
    // Each overlay's circle covers the whole view, so the middle pixel shows whichever was drawn
    // last.
    EXPECT_EQ(middleOfMap(), QColor(250, 250, 0)) << "of equal orders the later is drawn over";

    const int paints = paintsDuring([&] { click(row(towns, "Enabled")); });
    EXPECT_FALSE(towns->Enabled);
    EXPECT_EQ(text("overlay_towns.xml_enabled"), "False");
    EXPECT_EQ(paints, 0) << "no repaint asked";
    // Set on the object directly, without the page. With both overlays off, the red of the facet
    // shows through.
    roads->Enabled = false;
    EXPECT_EQ(middleOfMap(), QColor(Qt::red)) << "the next paint leaves it out";

    roads->Enabled = true;
    click(row(towns, "Enabled"));
    // The roads overlay keeps its initial order, so 3 puts the towns above it although they come
    // first in the list.
    type(row(towns, "Order"), "3");
    EXPECT_EQ(towns->Order, 3);
    EXPECT_EQ(text("overlay_towns.xml_order"), "3");
    EXPECT_EQ(App::instance()->AllOverlays.first(), towns) << "the list keeps its order";
    EXPECT_EQ(middleOfMap(), QColor(0, 200, 0)) << "the higher order is drawn last";

    click(row(towns, "Override Color"));
    EXPECT_TRUE(towns->OverrideColor);
    EXPECT_EQ(text("overlay_towns.xml_overridecolor"), "True");
}

TEST_F(OverlaysPageTest, TrailRowsChangeOnlyTheHiddenControlsUntilOk)
{
    // Cancel has to run first. OK stores 75 and True, after which the Cancel pass could no longer
    // find the defaults 50 and False.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        openOn(5);
        const QByteArray before = settingsBytes();
        type(row("Movement Trail", "Length"), "75");
        click(row("Movement Trail", "Enabled"));
        // The rows pass their values to the window's hidden trail controls, and it is from there
        // that OK stores them.
        EXPECT_EQ(window->txtTrail->text(), "75");
        EXPECT_TRUE(window->chkTrail->isChecked());
        EXPECT_EQ(settingsBytes(), before) << "no key written";
        (ok ? window->btnOK : window->btnCancel)->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(text("MaxTrail"), ok ? "75" : "50");
        EXPECT_EQ(text("TrailEnabled"), ok ? "True" : "False");
    }
}

// ---- colours ----

TEST_F(OverlaysPageTest, AClickOnAColourRowOpensTheSelectorAndChangesOnlyWhatDiffers)
{
    // Differs from the default red of 64, so a click that wrote the default back would show. The
    // other channels keep their defaults, giving (10, 160, 255, 0).
    settings->SetValue("routecolor_red", qint64(10));
    const Colour routeColour(10, 160, 255, 0);
    for (const bool sameColour : {true, false}) {
        SCOPED_TRACE(sameColour ? "the swatch holds the row's colour" : "the swatch holds another colour");
        openOn(5);
        const PropertyListChildPtr route = row("Destination Route", "Color");
        // The swatch is changed below only once the row is known to hold the expected colour,
        // since the two passes differ only in whether the swatch matches it.
        ASSERT_EQ(route->ValueColor(), routeColour);
        // Before any colour click the swatch's changes go nowhere.
        window->gcpOverlay->setColorValue(sameColour ? routeColour : Colour(1, 1, 1));
        QStringList changes;
        // Connected after the swatch was set up, so only changes caused by the click are recorded.
        // Each entry also tells whether the selector was already visible at that moment.
        QObject::connect(window->gcpOverlay, &VexlinColorPicker::ColorChange, window.data(), [&] {
            const VexlinColorPickerWindow* open = VexlinColorPickerWindow::existing();
            changes << (open && open->isVisible() ? "while open" : "before opening");
        });
        const QByteArray before = settingsBytes();
        click(route);
        EXPECT_EQ(window->colorEditNode(), route);
        EXPECT_TRUE(selector().isVisible());
        EXPECT_EQ(selector().MyCaller(), window->gcpOverlay);
        // The selector starts from the row's colour in both passes, whatever the swatch held
        // before the click.
        EXPECT_EQ(selector().VexlinColorPicker1->ColorValue(), routeColour);
        // Another colour runs the change once, with the row's own colour: the same values again.
        EXPECT_EQ(changes, sameColour ? QStringList() : QStringList({"before opening"}));
        EXPECT_EQ(settingsBytes(), before) << "nothing written";
        EXPECT_EQ(text("routecolor_red"), "10");
        EXPECT_EQ(route->Value, hex(routeColour));
        closeWindow();
    }
}

// Clicks four colour rows in turn within one window. After each choice the rows clicked earlier
// must keep their colours, which shows that changes go to the latest row only.
TEST_F(OverlaysPageTest, LiveChangesFollowTheClickedRow)
{
    auto towns = addOverlay("towns.xml", "Towns");
    openOn(5);
    const Colour startBefore = window->gcpTrail->ColorValue();
    const QByteArray before = settingsBytes();

    click(row("Movement Trail", "End Color"));
    choose(Colour(9, 8, 7, 6));
    // The end colour reaches its own hidden swatch, and the start colour's swatch is untouched.
    EXPECT_EQ(window->gcpTrailEnd->ColorValue(), Colour(9, 8, 7, 6));
    EXPECT_EQ(window->gcpTrail->ColorValue(), startBefore);
    EXPECT_EQ(row("Movement Trail", "End Color")->Value, "#09080706");
    EXPECT_EQ(settingsBytes(), before) << "the trail's colours wait for OK";

    click(row(towns, "Color"));
    choose(Colour(255, 0, 0, 0));
    EXPECT_EQ(towns->OverrideColorValue, Colour(255, 0, 0, 0));
    // Choosing a colour does not switch the override on; that remains the business of its own row.
    EXPECT_FALSE(towns->OverrideColor);
    // Unlike the trail's colours, an overlay's colour is written at once, one key per channel.
    EXPECT_EQ(QStringList({text("overlay_towns.xml_color_red"), text("overlay_towns.xml_color_green"),
                           text("overlay_towns.xml_color_blue"), text("overlay_towns.xml_color_alpha")}),
              QStringList({"255", "0", "0", "0"}));
    EXPECT_EQ(row(towns, "Color")->Value, "#FF000000");
    EXPECT_EQ(window->gcpTrailEnd->ColorValue(), Colour(9, 8, 7, 6)) << "keeps the last colour it was given";

    click(row("Movement Trail", "Start Color"));
    choose(Colour(1, 2, 3, 0));
    EXPECT_EQ(window->gcpTrail->ColorValue(), Colour(1, 2, 3, 0));
    EXPECT_EQ(window->gcpTrailEnd->ColorValue(), Colour(9, 8, 7, 6));
    // The trail's start colour was the last choice, and it must not leak into the overlay clicked
    // before it.
    EXPECT_EQ(towns->OverrideColorValue, Colour(255, 0, 0, 0));

    auto& controls = static_cast<MapOverlayControls&>(map().Overlay_());
    const int paints = paintsDuring([&] {
        click(row("Map Controls", "Text Color"));
        choose(Colour(0, 0, 255, 0));
    });
    EXPECT_EQ(text("ctltextcolor_blue"), "255");
    EXPECT_EQ(text("ctltextcolor_red"), "0");
    EXPECT_EQ(controls.TextColor, Colour(0, 0, 255, 0));
    // Only a lower bound, because the click itself can change the swatch and cause a reload before
    // the colour is chosen.
    EXPECT_GE(paints, 1);
}

// A colour click can reload the list while it is being handled, and that shifts the rows. The row
// to write must therefore be found from its child and not from a number taken before.
TEST_F(OverlaysPageTest, AColourClickUnderACollapsedHeaderWritesOnlyItsOwnRow)
{
    openOn(5);
    // The first header closed: the route's row moves up until the nested reload opens it again.
    clickCell(list(), 0, 0);
    // Closing "Map Controls" hides its eight rows: 19 - 8 = 11.
    ASSERT_EQ(list().ListCount(), 11);
    const PropertyListChildPtr route = row("Destination Route", "Color");
    // A swatch colour unlike the route's makes the click run the change, and with it the reload
    // that opens the header again.
    window->gcpOverlay->setColorValue(Colour(1, 1, 1));
    click(route);
    ASSERT_EQ(list().ListCount(), 19);
    // While the header is closed the route's colour is row 9; with it open that number belongs to
    // the "Movement Trail" header and the colour is row 17. A write to the old number would leave
    // text in a header cell, so every row is checked.
    for (qint64 r = 0; r < list().ListCount(); ++r) {
        const PropertyListChildPtr shown = list().ChildOfRow(r);
        if (!shown)
            EXPECT_EQ(list().Cell(r, 1), "") << "header row " << r;
        else
            EXPECT_EQ(list().Cell(r, 1), shown->Value) << shown->Name.toStdString();
    }
}

// The selector is a window of its own and may remain after the settings window is gone, so its
// link to the swatch has to end with that window.
TEST_F(OverlaysPageTest, ASelectorThatOutlivesTheWindowWritesNothing)
{
    auto towns = addOverlay("towns.xml", "Towns");
    openOn(5);
    click(row(towns, "Color"));
    ASSERT_EQ(selector().MyCaller(), window->gcpOverlay);
    window->btnCancel->click();
    // Carries out the window's deferred deletion now, so the selector is used below with the
    // settings window really destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(wndSettings::existing(), nullptr);
    const QByteArray before = settingsBytes();
    const Colour kept = towns->OverrideColorValue;
    // Whatever selector there is now, its changes reach no window.
    VexlinColorPickerWindow* left = VexlinColorPickerWindow::instance();
    // Without a caller the selector has no swatch to pass its colour to, so the change that
    // follows must leave both the store and the overlay as they were.
    EXPECT_EQ(left->MyCaller(), nullptr);
    left->VexlinColorPicker1->setColorValue(Colour(40, 50, 60, 0));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(towns->OverrideColorValue, kept);
}

} // namespace
