/*
 * Builds the settings window in code, fills its controls from the store and writes them back when
 * OK is pressed. The constructor makes the pages and the controls kept outside the visible area,
 * connects the handlers and only then loads the values, so loading already runs through the
 * handlers. Plain options stay in the controls until OK, which calls saveOptions, saves the
 * networks and the store, and then either quits for a restart or lets the map reload. The Networks
 * and Overlays pages are separate objects that the window forwards events to, and their edits can
 * take effect before OK. A failed load blocks OK.
 */
#include "settings/wndSettings.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/model/NetworkList.h"
#include "core/settings/AppSettings.h"
#include "core/settings/ValueText.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/PanicSounds.h"
#include "core/ui/Prompts.h"
#include "core/ui/WindowExtensions.h"
#include "gamefiles/modFacets.h"
#include "gamefiles/wndMapBuild.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "mapview/MapCanvas.h"
#include "settings/NarrowTabStyle.h"
#include "settings/NetworksPage.h"
#include "settings/NumberSteps.h"
#include "settings/OverlaysPage.h"
#include "settings/SettingsOptions.h"
#include "settings/UpDownArrows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

using core::app::App;
using core::app::RuntimeException;
using core::settings::AppSettings;
namespace Options = SettingsOptions;

namespace {

// The value is made on first use, so SetHost works before any window exists. Functions that were
// not set stay empty, which mainWindow and mainMap answer with null.
wndSettings::Host& host()
{
    static wndSettings::Host value;
    return value;
}

std::function<void(int)>& loadingStepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Neither pointer is tested: the App and its settings must exist before a settings window is
// created and for as long as it is open.
AppSettings& store()
{
    return *App::instance()->mySettings;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

const QString kNoClassicFiles =
    QStringLiteral("That folder doesn't contain Ultima Online map files (map0LegacyMUL.uop or facet00.mul).");
const QString kNoMapSources = QStringLiteral(
    "Choose your Ultima Online Classic or Enhanced Client folder first.\n\n"
    "The Classic folder contains map0LegacyMUL.uop or facet00.mul; the Enhanced Client folder contains facet00.dds.");
const QString kRestart =
    QStringLiteral("Corvandel must be restarted for some settings to take effect.\nPlease restart Corvandel.");
const QString kNotLoaded = QStringLiteral(
    "The settings could not be loaded into this window, so nothing was saved. Close the window and open it again.");

QFont calibri(int points = 12)
{
    QFont font(QStringLiteral("Calibri"));
    if (points > 0)
        font.setPointSize(points);
    return font;
}

} // namespace

void wndSettings::SetHost(Host value)
{
    host() = std::move(value);
}

void wndSettings::SetLoadingStepHook(std::function<void(int)> hook)
{
    loadingStepHook() = std::move(hook);
}

QWidget* wndSettings::mainWindow()
{
    return host().MainWindow ? host().MainWindow() : nullptr;
}

MapCanvas* wndSettings::mainMap()
{
    return host().Map ? host().Map() : nullptr;
}

// Floating: a dialog of the main window, which the window manager keeps above it (but not above
// other programs), modeless.
wndSettings::wndSettings() : QWidget(mainWindow())
{
    // close() therefore ends in the deletion of the window, so it must be created with new, and a
    // pointer to it must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters. The frame comes first because the pages are taken from its tab panel, the
    // handlers need the controls to exist, and the loading steps follow the handlers because they
    // rely on signals such as the chooser's. Showing comes last, when the controls hold their
    // values.
    buildFrame();
    buildGeneralPage();
    buildUpdatesPage();
    buildPerformancePage();
    buildClientPage();
    buildNetworksPage();
    buildMarkersPage();
    buildHolders();
    connectHandlers();
    lstIcon_Opening();
    fldUOFolder_Opening();
    fldResource_Opening();
    Event_Opening();
    show();
}

wndSettings::~wndSettings()
{
    // The controls outlive this part of the window by a moment: nothing of theirs may reach
    // the pages from here on.
    gplNetwork->events = {};
    gplOverlays->events = {};
    disconnect(pmNetworks, nullptr, this, nullptr);
    disconnect(gcpOverlay, nullptr, this, nullptr);
    // Both pages refer to controls that QWidget's destructor deletes after this body, so the pages
    // must go first. The forwarding handlers test these pointers, and a late call finds null and
    // does nothing.
    mOverlaysPage.reset();
    mNetworksPage.reset();
}

// ---- Building ----

void wndSettings::buildFrame()
{
    setObjectName(QStringLiteral("wndSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The controls stand at fixed coordinates, so the window has a fixed size. The tab panel ends
    // at x 20 + 448 = 468 and the OK button at 388 + 80 = 468, which leaves a margin of 20 in the
    // width of 488.
    setFixedSize(488, 669);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(296, 623, 80, 20);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(388, 623, 80, 20);
    // A default button takes the Enter key by itself only inside a QDialog. This window is a plain
    // QWidget, so keyPressEvent has to press OK.
    btnOK->setDefault(true);
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setGeometry(20, 14, 448, 597);
    // The order of the titles gives the page numbers that the build methods pass to page(): 0 is
    // General, 4 is Networks, 5 is Overlays and 6 is Markers. A title put in between would shift
    // the numbers after it.
    for (const char* title : {"General", "Updates", "Performance", "Client", "Networks", "Overlays", "Markers"}) {
        auto* pageWidget = new QWidget();
        TabPanel1->addTab(pageWidget, QString::fromLatin1(title));
    }
    TabPanel1->setCurrentIndex(0);
    // A click on a tab gives the bar the focus, so the arrow keys then walk the pages.
    TabPanel1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    // Narrow tabs, as the layout has them: all seven show, none behind scroll arrows.
    auto* tabs = new NarrowTabStyle;
    // setStyle does not take ownership of the style, so the tab bar is made its parent and deletes
    // it along with itself.
    tabs->setParent(TabPanel1->tabBar());
    TabPanel1->tabBar()->setStyle(tabs);
}

QWidget* wndSettings::page(int index) const
{
    return TabPanel1->widget(index);
}

// The geometry is given in window coordinates. A control on a page is also noted in mOnPages,
// because its final position can be worked out only when the page's place in the window is known.
// A control directly on the window already has the right position.
void wndSettings::place(QWidget* control, QWidget* onPage, QRect at)
{
    control->setGeometry(at);
    if (onPage)
        mOnPages << Placement{control, at};
}

// The number is the label's key in Label1 and must be unique, since a second insert with the same
// key replaces the first entry. The text is black whatever the desktop's palette says.
QLabel* wndSettings::label(int member, const QString& caption, QWidget* onPage, QRect at)
{
    auto* text = new QLabel(caption, onPage ? onPage : this);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    text->setPalette(palette);
    place(text, onPage, at);
    Label1.insert(member, text);
    return text;
}

QLineEdit* wndSettings::textField(QWidget* onPage, QRect at, int digits)
{
    auto* field = new QLineEdit(onPage ? onPage : this);
    // An empty text or up to the given number of digits can be typed. The validator does not apply
    // to setText, so loading and stepping can put in other texts: up from "999" gives "1000" in a
    // field of three digits.
    if (digits > 0) {
        const QString pattern = QStringLiteral("\\d{0,%1}").arg(digits);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    }
    // Without a page the field lies outside the visible window; if it took focus, the Tab key
    // would lead to a control nobody can see.
    if (!onPage)
        field->setFocusPolicy(Qt::NoFocus);
    place(field, onPage, at);
    return field;
}

QCheckBox* wndSettings::checkBox(QWidget* onPage, QPoint at, bool checked)
{
    auto* box = new QCheckBox(QStringLiteral(" "), onPage ? onPage : this);
    box->setChecked(checked);
    if (!onPage)
        box->setFocusPolicy(Qt::NoFocus);
    place(box, onPage, QRect(at, QSize(23, 20)));
    return box;
}

UpDownArrows* wndSettings::arrows(QWidget* onPage, QPoint at)
{
    auto* pair = new UpDownArrows(onPage ? onPage : this);
    place(pair, onPage, QRect(at, QSize(13, 23)));
    return pair;
}

VexlinColorPicker* wndSettings::swatch(QWidget* onPage, QRect at)
{
    auto* picker = new VexlinColorPicker(onPage ? onPage : this);
    picker->setFocusPolicy(Qt::NoFocus);
    picker->setRealTime(true);
    place(picker, onPage, at);
    return picker;
}

QPushButton* wndSettings::bevelButton(QWidget* onPage, QPoint at)
{
    auto* button = new QPushButton(QStringLiteral("..."), onPage);
    button->setFocusPolicy(Qt::NoFocus);
    place(button, onPage, QRect(at, QSize(39, 22)));
    return button;
}

QSlider* wndSettings::slider(QWidget* onPage, QPoint at, bool tracking)
{
    auto* bar = new QSlider(Qt::Horizontal, onPage);
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setValue(0);
    // With tracking on, valueChanged arrives during the drag; with it off, only when the handle is
    // let go. The window opacity slider uses the first, so its effect shows while dragging, and
    // the marker opacity slider the second.
    bar->setTracking(tracking);
    place(bar, onPage, QRect(at, QSize(209, 23)));
    return bar;
}

// The positions in this and the other page builders are window coordinates. Values set here, such
// as "NewUser" or a checked box, are form values that stand until the loading steps replace them.
void wndSettings::buildGeneralPage()
{
    QWidget* general = page(0);
    label(1, QStringLiteral("Resource Path"), general, {31, 54, 205, 20});
    fldResource = textField(general, {248, 52, 165, 22});
    btnResourceBrowse = new QPushButton(QStringLiteral(". . ."), general);
    btnResourceBrowse->setFont(calibri());
    place(btnResourceBrowse, general, {418, 52, 39, 22});
    label(0, QStringLiteral("Display Name"), general, {31, 88, 205, 20});
    fldName = textField(general, {248, 86, 209, 22});
    fldName->setText(QStringLiteral("NewUser"));
    label(9, QStringLiteral("Window Opacity"), general, {31, 120, 205, 20});
    sldWindow = slider(general, {248, 120}, true);
    label(11, QStringLiteral("Player Name Font"), general, {31, 152, 205, 20});
    pmFont = new QComboBox(general);
    place(pmFont, general, {248, 152, 209, 20});
    label(12, QStringLiteral("Player Name Size"), general, {31, 184, 205, 20});
    txtFontSize = textField(general, {248, 184, 80, 22}, 3);
    udFontSize = arrows(general, {329, 184});
    label(20, QStringLiteral("Player Health Bar Size"), general, {31, 216, 205, 20});
    txtHBSize = textField(general, {248, 216, 80, 22}, 3);
    udHBSize = arrows(general, {329, 216});
    label(15, QStringLiteral("Zoom Delta"), general, {31, 250, 205, 20});
    txtZoomDelta = textField(general, {248, 250, 80, 22}, 3);
    udZoom = arrows(general, {329, 250});
    label(34, QStringLiteral("Flash on New Chat Message"), general, {31, 282, 205, 20});
    chkFlash = checkBox(general, {248, 282}, true);
    label(19, QStringLiteral("Beep on New Chat Message"), general, {31, 314, 205, 20});
    chkBeep = checkBox(general, {248, 314}, true);
    label(25, QStringLiteral("Destination Icon"), general, {31, 346, 205, 20})->setFont(calibri(0));
    lstIcon = new QListWidget(general);
    lstIcon->setFont(calibri());
    lstIcon->setSelectionMode(QAbstractItemView::SingleSelection);
    lstIcon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstIcon->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstIcon->setUniformItemSizes(true);
    place(lstIcon, general, {248, 346, 209, 106});
    label(43, QStringLiteral("Enable Idle Timers"), general, {31, 464, 205, 20});
    chkIdle = checkBox(general, {248, 464}, true);
    label(44, QStringLiteral("Idle Time (Minutes)"), general, {31, 496, 205, 20});
    txtIdleTime = textField(general, {248, 496, 80, 22}, 3);
    udIdleTime = arrows(general, {329, 496});
    label(45, QStringLiteral("Idle Color"), general, {31, 528, 205, 20});
    gcpIdle = swatch(general, {248, 528, 20, 20});
}

void wndSettings::buildUpdatesPage()
{
    QWidget* updates = page(1);
    label(32, QStringLiteral("Check for Updates"), updates, {31, 54, 205, 20});
    chkUpdates = checkBox(updates, {248, 54}, true);
    label(33, QStringLiteral("Ultima Online Folder"), updates, {31, 86, 205, 20});
    fldUOFolder = textField(updates, {248, 84, 165, 22});
    fldUOFolder->setToolTip(QStringLiteral("The Ultima Online Classic folder that holds map0LegacyMUL.uop and facet00.mul"));
    btnUOFolderBrowse = new QPushButton(QStringLiteral(". . ."), updates);
    btnUOFolderBrowse->setFont(calibri());
    place(btnUOFolderBrowse, updates, {418, 84, 39, 22});
    label(52, QStringLiteral("Map Images"), updates, {31, 118, 205, 20});
    btnRedrawMaps = new QPushButton(QStringLiteral("Redraw Maps"), updates);
    btnRedrawMaps->setToolTip(QStringLiteral("Draw the map images again from your Ultima Online files"));
    btnRedrawMaps->setFont(calibri());
    place(btnRedrawMaps, updates, {248, 116, 120, 22});
}

void wndSettings::buildPerformancePage()
{
    QWidget* performance = page(2);
    QFont small = font();
    small.setPointSize(10);
    label(13, QStringLiteral("Preload Maps"), performance, {31, 54, 205, 20});
    chkPreload = checkBox(performance, {248, 54}, false);
    // The box's own text is emptied because a label follows closely: the box runs from x 248 to
    // 271 and the label starts at 275.
    chkPreload->setText(QString());
    label(16, QStringLiteral("(Requires Application Restart)"), performance, {275, 54, 182, 20})->setFont(small);
    label(27, QStringLiteral("Real-Time Updates"), performance, {31, 86, 205, 20});
    chkRealTime = checkBox(performance, {248, 86}, true);
    chkRealTime->setText(QString());
    label(28, QStringLiteral("(Higher CPU Usage)"), performance, {275, 86, 182, 20})->setFont(small);
}

void wndSettings::buildClientPage()
{
    QWidget* client = page(3);
    label(8, QStringLiteral("Enhanced Client Folder"), client, {31, 55, 205, 20});
    txtECPath = textField(client, {248, 54, 158, 22});
    txtECPath->setReadOnly(true);
    btnECPath = bevelButton(client, {418, 54});
    label(37, QStringLiteral("Smart Keep On Top (Classic Only)"), client, {31, 119, 205, 20});
    chkSmartOnTop = checkBox(client, {248, 119}, false);
    label(41, QStringLiteral("Enable Panic Mode"), client, {31, 151, 202, 20});
    chkPanic = checkBox(client, {248, 150}, true);
    label(42, QStringLiteral("Shift+CTRL+ALT+Z"), client, {283, 150, 174, 20})->setAlignment(Qt::AlignCenter);
    label(46, QStringLiteral("Panic Sound (Local)"), client, {31, 183, 202, 20});
    chkPanicLocal = checkBox(client, {248, 182}, true);
    txtPanicLocal = textField(client, {283, 182, 123, 22});
    btnPanicLocal = bevelButton(client, {418, 181});
    label(47, QStringLiteral("Panic Sound (Remote)"), client, {31, 216, 202, 20});
    chkPanicRemote = checkBox(client, {248, 215}, true);
    txtPanicRemote = textField(client, {283, 214, 123, 22});
    btnPanicRemote = bevelButton(client, {418, 214});
    label(48, QStringLiteral("Launch Client/Assistant"), client, {31, 248, 202, 20});
    chkLaunchPath = checkBox(client, {248, 247}, true);
    txtLaunchPath = textField(client, {283, 245, 123, 22});
    txtLaunchPath->setReadOnly(true);
    btnLaunchPath = bevelButton(client, {418, 245});
}

void wndSettings::buildNetworksPage()
{
    QWidget* networks = page(4);
    pmNetworks = new QComboBox(networks);
    pmNetworks->setFont(calibri());
    place(pmNetworks, networks, {40, 52, 311, 22});
    btnRem = new QPushButton(QStringLiteral("Remove"), networks);
    btnRem->setFont(calibri());
    btnRem->setEnabled(false);
    place(btnRem, networks, {363, 52, 85, 22});
    // Both property lists get the same set-up. The Overlays list is made here too, on page 5,
    // since that page has no build method of its own.
    const auto propertyList = [this](QWidget* onPage, QRect at) {
        auto* list = new VexlinPropertyList(onPage);
        list->setAutoEdit(true);
        list->setResizeColumns(true);
        list->setRowHeight(32);
        list->setHeadingName(QStringLiteral("Name"));
        list->setHeadingValue(QStringLiteral("Value"));
        list->setHasHeading(false);
        place(list, onPage, at);
        return list;
    };
    gplNetwork = propertyList(networks, {40, 86, 408, 505});
    gplOverlays = propertyList(page(5), {40, 52, 408, 539});
}

void wndSettings::buildMarkersPage()
{
    QWidget* markers = page(6);
    label(10, QStringLiteral("Marker Opacity"), markers, {31, 52, 205, 20});
    sldTrans = slider(markers, {248, 52}, false);
    label(26, QStringLiteral("Scale Markers"), markers, {31, 87, 205, 20});
    chkMarkerScale = checkBox(markers, {248, 87}, false);
    label(39, QStringLiteral("Scale On Hover"), markers, {31, 119, 205, 20});
    chkMarkerScaleHover = checkBox(markers, {248, 119}, false);
    label(38, QStringLiteral("Marker Size"), markers, {31, 152, 205, 20});
    txtMarkerSize = textField(markers, {248, 151, 80, 22}, 3);
    udMarkerSize = arrows(markers, {329, 151});
    label(36, QStringLiteral("Always Show Labels"), markers, {31, 184, 205, 20});
    chkDrawAllLabels = checkBox(markers, {248, 184}, false);
    label(40, QStringLiteral("Hide Markers While Dragging"), markers, {31, 216, 205, 20});
    chkHideMarkers = checkBox(markers, {248, 216}, false);
    label(49, QStringLiteral("Font Name"), markers, {31, 248, 205, 20});
    pmMarkerFont = new QComboBox(markers);
    place(pmMarkerFont, markers, {248, 248, 209, 20});
    label(50, QStringLiteral("Text Background Color"), markers, {31, 280, 205, 20});
    markerBackgroundColor = swatch(markers, {248, 280, 20, 20});
    label(51, QStringLiteral("Text Foreground Color"), markers, {31, 312, 205, 20});
    markerForegroundColor = swatch(markers, {248, 312, 20, 20});
}

// These controls have no page and sit at negative x positions that end left of the window, for
// example -368 + 196 = -172, so the user does not see them. The option values they hold are loaded
// and saved like those of visible controls. The trail controls are also the working copy that the
// Overlays page reads and changes, and gcpOverlay is the swatch its colour edits go through.
void wndSettings::buildHolders()
{
    label(21, QStringLiteral("8x8 Color"), nullptr, {-368, -214, 196, 20});
    gcp8x8 = swatch(nullptr, {-151, -214, 20, 20});
    label(22, QStringLiteral("Guard Zone Color"), nullptr, {-368, -182, 196, 20});
    gcpGuard = swatch(nullptr, {-151, -182, 20, 20});
    label(23, QStringLiteral("Server Line Color"), nullptr, {-368, -150, 196, 20});
    gcpServer = swatch(nullptr, {-151, -150, 20, 20});
    label(24, QStringLiteral("SOS Region Color"), nullptr, {-368, -118, 196, 20});
    gcpSOS = swatch(nullptr, {-151, -118, 20, 20});
    chkSettings = checkBox(nullptr, {-167, 314}, true);
    chkSettings->setVisible(false);
    label(2, QStringLiteral("Save Map Settings on Close"), nullptr, {-384, 314, 205, 20})->setVisible(false);
    label(18, QStringLiteral("Notify UOAssist Connection"), nullptr, {-384, 362, 205, 20});
    chkUOANotify = checkBox(nullptr, {-167, 362}, true);
    gcpOverlay = swatch(nullptr, {-349, 394, 30, 30});
    label(29, QStringLiteral("Show Movement Trail"), nullptr, {-512, 541, 205, 20});
    chkTrail = checkBox(nullptr, {-295, 541}, false);
    label(30, QStringLiteral("Movement Trail Colors"), nullptr, {-512, 573, 196, 20});
    gcpTrail = swatch(nullptr, {-295, 573, 20, 20});
    gcpTrailEnd = swatch(nullptr, {-263, 573, 20, 20});
    label(31, QStringLiteral("Movement Trail Length"), nullptr, {-512, 605, 205, 20});
    txtTrail = textField(nullptr, {-295, 605, 80, 22}, 4);
    udTrail = arrows(nullptr, {-214, 605});
    label(35, QStringLiteral("Movement Trail Size"), nullptr, {-512, 637, 205, 20});
    txtTrailSize = textField(nullptr, {-295, 637, 80, 22}, 3);
    udTrailSize = arrows(nullptr, {-214, 637});
}

// The field's text is read at each press, so a number typed in between is the one that gets
// stepped. Passing this window as the context ends the connections when it is destroyed.
void wndSettings::connectStepper(UpDownArrows* pair, QLineEdit* field, int lowest, bool keepFraction)
{
    connect(pair, &UpDownArrows::UpPressed, this, [field] { field->setText(NumberSteps::Up(field->text())); });
    connect(pair, &UpDownArrows::DownPressed, this, [field, lowest, keepFraction] {
        field->setText(NumberSteps::Down(field->text(), lowest, keepFraction));
    });
}

void wndSettings::connectHandlers()
{
    connect(btnOK, &QPushButton::clicked, this, &wndSettings::btnOK_Pressed);
    connect(btnCancel, &QPushButton::clicked, this, &wndSettings::btnCancel_Pressed);
    connect(btnResourceBrowse, &QPushButton::clicked, this, &wndSettings::btnResourceBrowse_Pressed);
    connect(btnUOFolderBrowse, &QPushButton::clicked, this, &wndSettings::btnUOFolderBrowse_Pressed);
    connect(btnRedrawMaps, &QPushButton::clicked, this, &wndSettings::btnRedrawMaps_Pressed);
    connect(btnECPath, &QPushButton::clicked, this, &wndSettings::btnECPath_Pressed);
    connect(btnPanicLocal, &QPushButton::clicked, this, &wndSettings::btnPanicLocal_Pressed);
    connect(btnPanicRemote, &QPushButton::clicked, this, &wndSettings::btnPanicRemote_Pressed);
    connect(btnLaunchPath, &QPushButton::clicked, this, &wndSettings::btnLaunchPath_Pressed);
    connect(sldWindow, &QSlider::valueChanged, this, &wndSettings::sldWindow_ValueChanged);
    // valueChanged does not tell whether the drag is over, so the mouse release is caught as an
    // event: eventFilter picks it up and calls sldWindow_MouseUp.
    sldWindow->installEventFilter(this);
    connect(chkMarkerScale, &QCheckBox::toggled, this, [this] { chkMarkerScale_ValueChanged(chkMarkerScale); });
    connect(chkMarkerScaleHover, &QCheckBox::toggled, this,
            [this] { chkMarkerScale_ValueChanged(chkMarkerScaleHover); });
    connect(pmNetworks, &QComboBox::currentIndexChanged, this, &wndSettings::pmNetworks_SelectionChanged);
    connect(btnRem, &QPushButton::clicked, this, &wndSettings::btnRem_Pressed);
    // The lists report through function members rather than signals, so Qt does not cut them off
    // when the window is destroyed; the destructor empties them itself.
    gplNetwork->events.ValueChange = [this](const PropertyListChildPtr& row, const QString&) {
        gplNetwork_ValueChange(row);
    };
    gplOverlays->events.ValueChange = [this](const PropertyListChildPtr& row, const QString&) {
        gplOverlays_ValueChange(row);
    };
    gplOverlays->events.ColorEdit = [this](const PropertyListChildPtr& row) { return gplOverlays_ColorEdit(row); };
    connect(gcpOverlay, &VexlinColorPicker::ColorChange, this, &wndSettings::gcpOverlay_ColorChange);
    connectStepper(udFontSize, txtFontSize, 0, true);
    connectStepper(udHBSize, txtHBSize, 0);
    connectStepper(udZoom, txtZoomDelta, 0);
    connectStepper(udMarkerSize, txtMarkerSize, 0);
    // The lowest value is 1 here, so pressing down on "1" leaves "1".
    connectStepper(udIdleTime, txtIdleTime, 1);
    connectStepper(udTrailSize, txtTrailSize, 0);
    connectStepper(udTrail, txtTrail, 0);
}

void wndSettings::placeOnPages()
{
    // A page's controls are given in window coordinates; the page lies inside the tab panel,
    // whose frame is known only once it is laid out.
    for (const Placement& placement : std::as_const(mOnPages)) {
        if (!placement.Control)
            continue;
        QWidget* onPage = placement.Control->parentWidget();
        // The page's corner is found in window coordinates and taken off the wanted position. If
        // the corner lay at (22, 40), a control meant for (248, 52) would be moved to (226, 12) on
        // its page.
        const QPoint origin = onPage->mapTo(this, QPoint(0, 0));
        placement.Control->move(placement.WindowRect.topLeft() - origin);
    }
    mPlaced = true;
}

void wndSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!mPlaced)
        placeOnPages();
}

// ---- Keys and the slider's mouse ----

void wndSettings::keyPressEvent(QKeyEvent* event)
{
    // Keys arrive here when the focused control did not use them. click() runs the same handler as
    // the mouse and does nothing on a disabled button. Other keys go on to the base class.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOK->click();
        return;
    case Qt::Key_Escape:
        btnCancel->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool wndSettings::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only listens: the base class returns false, so the slider still gets the release
    // and ends its drag.
    if (watched == sldWindow && event->type() == QEvent::MouseButtonRelease)
        sldWindow_MouseUp();
    return QWidget::eventFilter(watched, event);
}

// ---- The openings ----

void wndSettings::lstIcon_Opening()
{
    const QString wanted = Options::DestIcon.text(store());
    // Row 0 stays selected when no icon has the stored name. The comparison ignores case, and
    // among icons of the same name the last one wins.
    int selected = 0;
    const auto& icons = App::instance()->Icons;
    for (qsizetype i = 0; i < icons.size(); ++i) {
        const auto& icon = icons.at(i);
        auto* row = new QListWidgetItem(QIcon(QPixmap::fromImage(icon->Image)), icon->Display, lstIcon);
        row->setSizeHint(QSize(0, 32));
        // mIconRows grows in step with the list, so one row number finds the same icon in both.
        // saveOptions relies on that when it looks up the chosen row's name.
        mIconRows << icon;
        if (icon->Name.compare(wanted, Qt::CaseInsensitive) == 0)
            selected = int(i);
    }
    if (lstIcon->count() == 0)
        return;
    lstIcon->setCurrentRow(selected);
    lstIcon->scrollToItem(lstIcon->item(selected), QAbstractItemView::PositionAtTop);
}

// When the setting is empty, the folder that modFacets finds goes into the field instead. If none
// is found the field stays empty, and OK then leaves the UO folder setting as it is.
void wndSettings::fldUOFolder_Opening()
{
    fldUOFolder->setText(Options::UOClassicPath.text(store()));
    if (!fldUOFolder->text().isEmpty())
        return;
    const QString found = modFacets::FindUOFolder(false);
    if (!found.isEmpty())
        fldUOFolder->setText(found);
}

void wndSettings::fldResource_Opening()
{
    fldResource->setText(Options::ResourcePath.text(store()));
}

void wndSettings::Event_Opening()
{
    // Only RuntimeException is caught here. It ends the loading at the step that threw: the
    // controls of earlier steps hold stored values, the later ones their form values.
    try {
        runLoadingSteps(store());
    } catch (const RuntimeException& error) {
        // The later steps' controls keep their form values; OK must not store them.
        mLoadFailed = true;
        App::instance()->Event_UnhandledException(error);
    }
}

void wndSettings::runLoadingSteps(AppSettings& s)
{
    int step = 0;
    // next() counts the steps from 1 and calls the hook, if one is set, before the step's own
    // work. The comma operator keeps that order, so a RuntimeException thrown by the hook at step
    // 4 leaves the Enhanced Client path and the steps after it unloaded.
    const auto next = [&step] {
        ++step;
        if (loadingStepHook())
            loadingStepHook()(step);
    };
    const auto number = [&s](const core::settings::SettingOption& option) {
        return QString::number(option.integer(s));
    };
    next(), fldName->setText(Options::DisplayName.text(s));
    next(), chkUpdates->setChecked(Options::UpdateCheck.boolean(s));
    next(), chkSettings->setChecked(Options::SaveMapSettings.boolean(s));
    next(), txtECPath->setText(Options::ECPath.text(s));
    next(), sldTrans->setValue(int(Options::MarkerTrans.integer(s)));
    next(), sldWindow->setValue(int(Options::WindowAlpha.integer(s)));
    next(), chkPreload->setChecked(Options::PreloadMaps.boolean(s));
    next(), txtZoomDelta->setText(number(Options::ZoomDelta));
    next(), txtHBSize->setText(number(Options::HBSize));
    next(), chkBeep->setChecked(Options::ChatBeep.boolean(s));
    next(), chkFlash->setChecked(Options::ChatFlash.boolean(s));
    next(), chkMarkerScale->setChecked(Options::ScaleMarkers.boolean(s));
    next(), chkMarkerScaleHover->setChecked(Options::ScaleMarkersHover.boolean(s));
    next(), chkRealTime->setChecked(Options::RealTimePos.boolean(s));
    next(), chkTrail->setChecked(Options::TrailEnabled.boolean(s));
    next(), txtTrail->setText(number(Options::MaxTrail));
    next(), txtTrailSize->setText(number(Options::TrailSize));
    next(), chkUOANotify->setChecked(Options::UOAssistNotify.boolean(s));
    next(), chkDrawAllLabels->setChecked(Options::MarkersLabelsOn.boolean(s));
    next(), chkSmartOnTop->setChecked(Options::SmartOnTop.boolean(s));
    next(), txtMarkerSize->setText(Options::MarkerSize.text(s));
    // This is called directly because setChecked emits toggled only on a real change. A stored
    // False on a box that is already unchecked sends nothing, and the size field would not be set
    // to match.
    next(), chkMarkerScale_ValueChanged(chkMarkerScale);
    next(), chkHideMarkers->setChecked(Options::HideMarkersDrag.boolean(s));
    next(), chkPanic->setChecked(Options::EnablePanic.boolean(s));
    next(), chkPanicLocal->setChecked(Options::PanicSoundLocal.boolean(s));
    next(), chkPanicRemote->setChecked(Options::PanicSoundRemote.boolean(s));
    next(), chkLaunchPath->setChecked(Options::LaunchApp.boolean(s));
    next(), txtLaunchPath->setText(Options::LaunchAppPath.text(s));
    // A path that is empty or names no existing file leaves the field as it was. A path that is
    // found is written in absolute form with the platform's separators.
    const auto existingFile = [](QLineEdit* field, const QString& path) {
        if (!path.isEmpty() && QFileInfo(QDir::fromNativeSeparators(path)).isFile())
            field->setText(QDir::toNativeSeparators(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath()));
    };
    next(), existingFile(txtPanicLocal, core::ui::GetPanicPathLocal());
    next(), existingFile(txtPanicRemote, core::ui::GetPanicPathRemote());
    next(), chkIdle->setChecked(Options::IdleEnabled.boolean(s));
    next(), txtIdleTime->setText(Options::IdleTime.text(s));
    next(), gcpIdle->setColorValue(Options::IdleColor.read(s));
    next(), gcp8x8->setColorValue(Options::GridColor.read(s));
    next(), gcpGuard->setColorValue(Options::GuardColor.read(s));
    next(), gcpServer->setColorValue(Options::ServerColor.read(s));
    next(), gcpSOS->setColorValue(Options::SosColor.read(s));
    next(), gcpTrail->setColorValue(Options::TrailColor.read(s));
    next(), gcpTrailEnd->setColorValue(Options::TrailEndColor.read(s));
    next(), loadFontValues(*pmFont, Options::PlayerFontName.text(s));
    next(), loadFontValues(*pmMarkerFont, Options::MarkerFontName.text(s));
    next(), markerBackgroundColor->setColorValue(Options::MarkerBackgroundColor.read(s));
    next(), markerForegroundColor->setColorValue(Options::MarkerForegroundColor.read(s));
    next(), txtFontSize->setText(number(Options::PlayerFontSize));
    // The two pages come last. The Overlays page copies the trail's values out of the hidden
    // controls when it builds its rows, so those must have been loaded in the steps above.
    next(), InitNetworks();
    next(), InitOverlays();
}

void wndSettings::loadFontValues(QComboBox& menu, const QString& fontName)
{
    int systemRow = -1;
    int selected = -1;
    for (const QString& name : core::ui::GetFontArray()) {
        menu.addItem(name);
        const int row = menu.count() - 1;
        if (name.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0)
            systemRow = row;
        if (name.compare(fontName, Qt::CaseInsensitive) == 0)
            selected = row;
    }
    // "System" must be in the menu because it is the fallback for a font that is not listed. When
    // it is missing it goes in at the top and moves the other rows down by one, so a wanted font
    // found in row 1 is then in row 2.
    if (systemRow < 0) {
        menu.insertItem(0, QStringLiteral("System"));
        systemRow = 0;
        if (selected >= 0)
            ++selected;
    }
    menu.setCurrentIndex(selected >= 0 ? selected : systemRow);
}

// ---- The Networks and Overlays pages ----

void wndSettings::InitNetworks()
{
    App& app = *App::instance();
    // The page is assigned before Init runs because Init selects a chooser row, and
    // pmNetworks_SelectionChanged reaches the page only through this pointer.
    mNetworksPage = std::make_unique<NetworksPage>(*pmNetworks, *gplNetwork, *btnRem, app.Networks);
    mNetworksPage->Init(app.SelectedNetwork);
}

void wndSettings::InitOverlays()
{
    // The values are matched by position to the fields of Controls: size comes before length, and
    // start colour before end colour. A swap of two controls of the same type would still compile.
    const OverlaysPage::Controls controls{gplOverlays, chkTrail, txtTrailSize, txtTrail, gcpTrail, gcpTrailEnd,
                                          gcpOverlay};
    // mainMap is passed as a function, so the page asks for the map at each use and keeps no
    // pointer that could outlive it.
    mOverlaysPage = std::make_unique<OverlaysPage>(controls, store(), App::instance()->AllOverlays, &mainMap);
    mOverlaysPage->Init();
}

// While the page does not exist, before its loading step or after the destructor's reset, the
// event is dropped. The other forwarding methods handle a missing page in the same way.
void wndSettings::pmNetworks_SelectionChanged()
{
    if (mNetworksPage)
        mNetworksPage->SelectionChanged();
}

void wndSettings::gplNetwork_ValueChange(const PropertyListChildPtr& row)
{
    if (mNetworksPage)
        mNetworksPage->ValueChange(row);
}

void wndSettings::btnRem_Pressed()
{
    if (mNetworksPage)
        mNetworksPage->Remove();
}

void wndSettings::gplOverlays_ValueChange(const PropertyListChildPtr& row)
{
    if (mOverlaysPage)
        mOverlaysPage->ValueChange(row);
}

bool wndSettings::gplOverlays_ColorEdit(const PropertyListChildPtr& row)
{
    return mOverlaysPage ? mOverlaysPage->ColorEdit(row) : false;
}

void wndSettings::gcpOverlay_ColorChange()
{
    if (mOverlaysPage)
        mOverlaysPage->ColorChange();
}

PropertyListChildPtr wndSettings::colorEditNode() const
{
    return mOverlaysPage ? mOverlaysPage->colorEditNode() : nullptr;
}

// ---- The controls' own behaviour ----

void wndSettings::sldWindow_ValueChanged()
{
    // A change that arrives while IsLoad is set only clears the flag and leaves this window's
    // opacity alone; the changes after it are applied.
    if (IsLoad) {
        IsLoad = false;
        return;
    }
    // Below 20 the slider is pushed back, so a drag to 7 ends at 20 and the window stays visible.
    // setValue runs this method again from inside, and both calls then apply 20.
    if (sldWindow->value() < 20)
        sldWindow->setValue(20);
    core::ui::WindowExtensions::Alpha(*this, float(sldWindow->value()));
}

void wndSettings::sldWindow_MouseUp()
{
    // The fade is only a preview during the drag: on release this window is opaque again, and the
    // main window takes the chosen opacity when OK is pressed.
    core::ui::WindowExtensions::Alpha(*this, 100.0f);
}

void wndSettings::chkMarkerScale_ValueChanged(QCheckBox*)
{
    // "Marker Size" is the size the markers take while they do not follow the zoom; "Scale On
    // Hover" changes nothing the map draws. So the size can be edited exactly while "Scale
    // Markers" is off, as the boxes show it, whichever box changed last.
    const bool enabled = !chkMarkerScale->isChecked();
    txtMarkerSize->setEnabled(enabled);
    udMarkerSize->setEnabled(enabled);
}

QString wndSettings::FolderFromPath(const QString& path)
{
    // An empty result means there is no usable folder. It covers a blank text, a path the App does
    // not support and a RuntimeException from modFacets, so callers need no handling of their own.
    // A folder that is a link is replaced by its target.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return {};
    try {
        QString folder = modFacets::FolderFromPath(trimmed);
        // A relative text would depend on the working folder of the moment.
        if (folder.isEmpty() || !App::IsSupportedNativePath(folder))
            return {};
        const QFileInfo info(QDir::fromNativeSeparators(folder));
        if (info.isSymLink())
            folder = QDir::toNativeSeparators(info.symLinkTarget());
        return folder;
    } catch (const RuntimeException&) {
        return {};
    }
}

void wndSettings::btnResourceBrowse_Pressed()
{
    const QString documents = QFileInfo(QDir::fromNativeSeparators(App::DefaultResourcePath())).path();
    const QString chosen = core::ui::SelectFolder(this, QStringLiteral("Select Resource Path"), documents);
    if (!chosen.isEmpty())
        fldResource->setText(chosen);
}

void wndSettings::btnUOFolderBrowse_Pressed()
{
    const QString start = FolderFromPath(fldUOFolder->text());
    const bool startExists = !start.isEmpty() && QFileInfo(QDir::fromNativeSeparators(start)).isDir();
    const QString chosen = core::ui::SelectFolder(this, QStringLiteral("Select your Ultima Online Classic folder"),
                                                  startExists ? start : QString());
    if (chosen.isEmpty())
        return;
    // Only a folder that passes the test is accepted; any other choice leaves the field's text as
    // it was.
    if (modFacets::IsUOFolder(chosen))
        fldUOFolder->setText(chosen);
    else
        core::ui::ShowMessage(kNoClassicFiles);
}

void wndSettings::btnECPath_Pressed()
{
    const QString chosen = core::ui::SelectFolder(this, QString());
    if (!chosen.isEmpty())
        txtECPath->setText(chosen);
}

// The three file pickers: the chosen file's path goes into the field; a cancel changes nothing.
void wndSettings::pickFileInto(QLineEdit* field)
{
    const QString chosen = core::ui::SelectFile(this);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void wndSettings::btnPanicLocal_Pressed()
{
    pickFileInto(txtPanicLocal);
}

void wndSettings::btnPanicRemote_Pressed()
{
    pickFileInto(txtPanicRemote);
}

void wndSettings::btnLaunchPath_Pressed()
{
    pickFileInto(txtLaunchPath);
}

void wndSettings::btnRedrawMaps_Pressed()
{
    // Two drawings would write the same picture files: a drawing under way is only shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* drawing = qobject_cast<wndMapBuild*>(window); drawing && drawing->isVisible()) {
            drawing->showNormal();
            drawing->raise();
            drawing->activateWindow();
            return;
        }
    }
    // Folders that are in the fields but not yet saved are set first, each only if it passes its
    // test, and then the facets are listed. The folders are thus set without OK, and Cancel does
    // not take them back.
    const QString classic = FolderFromPath(fldUOFolder->text());
    if (modFacets::IsUOFolder(classic))
        modFacets::SetUOFolder(classic);
    const QString enhanced = FolderFromPath(txtECPath->text());
    if (modFacets::IsECFolder(enhanced))
        modFacets::SetECFolder(enhanced);
    const QList<qint64> facets = modFacets::AllSourceFacetIDs();
    if (facets.isEmpty()) {
        core::ui::ShowMessage(kNoMapSources);
        return;
    }
    modFacets::StartBuild(facets, false);
}

// ---- OK and Cancel ----

void wndSettings::btnCancel_Pressed()
{
    // Closing is all that Cancel does. Values that are only in the controls are dropped, while
    // edits that the Networks and Overlays pages have already applied to shared records or the
    // store stay.
    close();
}

void wndSettings::btnOK_Pressed()
{
    // After a failed load some controls may hold form values instead of stored ones. Saving them
    // could, for example, turn a stored False for the chat beep into True, because that box starts
    // out checked.
    if (mLoadFailed) {
        core::ui::ShowMessage(kNotLoaded);
        return;
    }
    AppSettings& s = store();
    MapCanvas* map = mainMap();
    // The player's own record gets the new name and health bar size directly, besides their being
    // stored as options. Without a map or a member both steps are skipped.
    const auto own = map ? map->Scene().UserMember : nullptr;
    if (own)
        own->Username = fldName->text();
    const bool restart = saveOptions(s);
    if (own)
        own->HealthbarSize = qint64(core::settings::TruncateToInteger(core::settings::Val(txtHBSize->text())));
    if (QWidget* main = mainWindow())
        core::ui::WindowExtensions::Alpha(*main, float(sldWindow->value()));
    try {
        App& app = *App::instance();
        // The networks are written before s.Save() is called. When writing them fails, the method
        // returns at once, so the save, the restart and the closing do not take place.
        core::model::SaveNetworks(app.fResource(), app.Networks);
    } catch (const RuntimeException& error) {
        // Every option is stored by now; the window stays open so nothing typed is lost.
        core::ui::ShowMessage(error.message());
        return;
    }
    s.Save();
    if (restart) {
        core::ui::ShowMessage(kRestart);
        // A restart here means quitting, and the user starts the program again. The method
        // therefore returns without reloading the map or calling close().
        App::instance()->isQuitting = true;
        App::instance()->Quit();
        return;
    }
    if (map)
        map->LoadSettings();
    close();
}

// Writes every option in its order and form and answers whether a restart is needed; each of
// the three tests reads the value in force before its key is written.
bool wndSettings::saveOptions(AppSettings& s)
{
    bool restart = false;
    // A folder whose name differs only in case is another folder here.
    if (Options::ResourcePath.text(s) != fldResource->text())
        restart = true;
    // Font size, zoom delta and health bar size are stored as numbers through this helper, while
    // trail length, trail size, marker size and idle time are stored as the text in their fields.
    const auto real = [](QLineEdit* field) { return core::settings::Val(field->text()); };
    Options::ResourcePath.write(s, fldResource->text());
    Options::DisplayName.write(s, fldName->text());
    Options::UpdateCheck.write(s, boolText(chkUpdates->isChecked()));
    Options::SaveMapSettings.write(s, boolText(chkSettings->isChecked()));
    Options::ECPath.write(s, txtECPath->text());
    Options::MarkerTrans.write(s, qint64(sldTrans->value()));
    Options::WindowAlpha.write(s, qint64(sldWindow->value()));
    Options::PlayerFontName.write(s, pmFont->currentText());
    Options::PlayerFontSize.write(s, real(txtFontSize));
    Options::ZoomDelta.write(s, real(txtZoomDelta));
    Options::HBSize.write(s, real(txtHBSize));
    Options::ChatBeep.write(s, chkBeep->isChecked());
    Options::ChatFlash.write(s, chkFlash->isChecked());
    Options::ScaleMarkers.write(s, chkMarkerScale->isChecked());
    Options::ScaleMarkersHover.write(s, chkMarkerScaleHover->isChecked());
    Options::TrailEnabled.write(s, chkTrail->isChecked());
    Options::MaxTrail.write(s, txtTrail->text());
    Options::TrailSize.write(s, txtTrailSize->text());
    Options::UpdateCheck.write(s, chkUpdates->isChecked());

    // The folder is set only if it passes IsUOFolder. A blank field or a folder that fails the
    // test leaves the one set before.
    if (!fldUOFolder->text().trimmed().isEmpty()) {
        const QString folder = FolderFromPath(fldUOFolder->text());
        if (modFacets::IsUOFolder(folder))
            modFacets::SetUOFolder(folder);
    }

    Options::UOAssistNotify.write(s, chkUOANotify->isChecked());
    Options::MarkersLabelsOn.write(s, chkDrawAllLabels->isChecked());
    Options::MarkerSize.write(s, txtMarkerSize->text());
    Options::HideMarkersDrag.write(s, chkHideMarkers->isChecked());

    // Real-time updates need a restart when changed in either direction. The stored value must be
    // compared before the write below, or the two would already be equal.
    if (Options::RealTimePos.boolean(s) != chkRealTime->isChecked())
        restart = true;
    Options::RealTimePos.write(s, chkRealTime->isChecked());

    Options::LaunchApp.write(s, chkLaunchPath->isChecked());
    Options::LaunchAppPath.write(s, txtLaunchPath->text());
    Options::IdleEnabled.write(s, chkIdle->isChecked());
    Options::IdleTime.write(s, txtIdleTime->text());
    Options::IdleColor.write(s, gcpIdle->ColorValue());
    Options::EnablePanic.write(s, chkPanic->isChecked());
    Options::PanicSoundLocal.write(s, chkPanicLocal->isChecked());
    Options::PanicSoundRemote.write(s, chkPanicRemote->isChecked());
    Options::PanicSoundLocalPath.write(s, txtPanicLocal->text());
    Options::PanicSoundRemotePath.write(s, txtPanicRemote->text());
    Options::SmartOnTop.write(s, chkSmartOnTop->isChecked());

    const int row = lstIcon->currentRow();
    // currentRow is -1 when no row is selected, as in an empty list, and the row must lie within
    // mIconRows as well. Otherwise the option's default name is stored.
    const bool iconChosen = row >= 0 && row < lstIcon->count() && row < mIconRows.size();
    Options::DestIcon.write(s, iconChosen ? mIconRows.at(row)->Name : QString(Options::DestIcon.Default));

    Options::GridColor.write(s, gcp8x8->ColorValue());
    Options::GuardColor.write(s, gcpGuard->ColorValue());
    Options::ServerColor.write(s, gcpServer->ColorValue());
    Options::SosColor.write(s, gcpSOS->ColorValue());
    Options::TrailColor.write(s, gcpTrail->ColorValue());
    Options::TrailEndColor.write(s, gcpTrailEnd->ColorValue());
    Options::MarkerBackgroundColor.write(s, markerBackgroundColor->ColorValue());
    Options::MarkerForegroundColor.write(s, markerForegroundColor->ColorValue());
    Options::MarkerFontName.write(s, pmMarkerFont->currentText());

    // Only switching preloading on needs a restart: a stored False with a checked box asks for
    // one, a stored True with an unchecked box does not.
    if (!Options::PreloadMaps.boolean(s) && chkPreload->isChecked())
        restart = true;
    Options::PreloadMaps.write(s, chkPreload->isChecked());
    return restart;
}
