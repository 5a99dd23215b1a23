// The windows the map's commands open, as the desktop sees them: which stand over the map's
// window (the window manager keeps them above it), which stand free beside it, their modality
// and title-bar boxes; and that every caption of them shows whole at the program's font.
#include "CaptionContrast.h"
#include "CaptionFit.h"
#include "MenuFixture.h"

#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "finder/wndAtlas.h"
#include "finder/wndFind.h"
#include "finder/wndGoTo.h"
#include "groupserver/records/ServerInfo.h"
#include "groupserver/wndChat.h"
#include "markers/wndMarkerBulk.h"
#include "markers/wndToHTML.h"
#include "markers/wndZIDImport.h"
#include "menus/MenuCommands.h"
#include "travel/wndBoat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using core::app::App;
using namespace core::model;

namespace {

// How a window stands to `owner` for the window manager. Qt tells an X11 window manager that a
// window belongs over another (WM_TRANSIENT_FOR) only for the transient kinds of window:
// dialogs and tool windows with a transient parent.
QString standing(QWidget& window, QWidget& owner)
{
    const QWindow* handle = window.windowHandle();
    const QWindow* parent = handle ? handle->transientParent() : nullptr;
    const Qt::WindowType type = window.windowType();
    const bool transientKind = type == Qt::Dialog || type == Qt::Tool;
    if (!parent)
        return transientKind ? QStringLiteral("over no window") : QStringLiteral("free");
    if (parent != owner.windowHandle())
        return QStringLiteral("over another window");
    return transientKind ? QStringLiteral("over") : QStringLiteral("owned, but a plain window");
}

// A window a command opened, as a test sees it: its standing, modality and title-bar boxes.
QString looks(QWidget& window, QWidget& owner)
{
    const Qt::WindowFlags flags = window.windowFlags();
    QStringList boxes;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint))
        boxes << QStringLiteral("minimise");
    if (flags.testFlag(Qt::WindowMaximizeButtonHint) && window.minimumSize() != window.maximumSize())
        boxes << QStringLiteral("maximise");
    if (flags.testFlag(Qt::WindowCloseButtonHint))
        boxes << QStringLiteral("close");
    return standing(window, owner) + (window.isModal() ? QStringLiteral(", modal") : QString()) + ", "
           + boxes.join(QLatin1Char('+'));
}

QWidget* shownWindowTitled(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    return nullptr;
}

class MenuWindowsTest : public MenuFixture {
protected:
    using Step = std::function<void(MenuWindowsTest&)>;

    void SetUp() override
    {
        MenuFixture::SetUp();
        map->resize(900, 650);
        map->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(map.get()));
        wndSettings::SetHost({[this]() -> QWidget* { return map.get(); }, [this] { return map.get(); }});
        App::instance()->Networks << std::make_shared<ServerInfo>("", "Demo", "127.0.0.1", 12000, "demo");
    }
    void TearDown() override
    {
        for (QWidget* window : std::initializer_list<QWidget*>{wndChat::existing(), wndBoat::existing(),
                                                                wndAtlas::existing(), wndZIDImport::existing(),
                                                                wndToHTML::existing()})
            delete window;
        MenuFixture::TearDown();
        wndSettings::SetHost({});
    }

    /// Opens a window by `open` and hands it, while it is up, to `inspect`; then closes it.
    /// A modal window is inspected while its opener waits for it.
    void withWindow(const QString& title, const Step& open, const std::function<void(QWidget&)>& inspect)
    {
        ModalScript script;
        bool seen = false;
        script.then([&](QWidget* dialog) {
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), title);
            inspect(*dialog);
            dialog->close();
        });
        open(*this);
        if (!seen) {
            QWidget* window = shownWindowTitled(title);
            ASSERT_NE(window, nullptr) << "no window \"" << title.toStdString() << "\" came";
            inspect(*window);
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script.unexpected, 0);
    }

    static Step menu(const QStringList& path)
    {
        return [path](MenuWindowsTest& t) { t.choose(path); };
    }
    static Step boat()
    {
        return [](MenuWindowsTest& t) { MenuCommands::Boat(*t.map, t.host); };
    }
    static Step markerLink()
    {
        return [](MenuWindowsTest& t) {
            t.map->Interaction().MarkerOver = t.marker("Old Keep Ruins", "Ruins", MarkerFacet::Felucca);
            wndToHTML::ShowFor(*t.map);
        };
    }

    /// Opens each window the map's commands open and hands every page of it to `check`: the
    /// settings window's tabs, the find window's lists of members and of markers of every
    /// facet, the bulk window with a row.
    void forEveryPageOfTheWindows(const std::function<void(QWidget&, const QString&)>& check)
    {
        for (const char* name : {"Ann", "Bartholomew"})
            host.socket.Clients << std::make_shared<MapMembers>(QString("%1|100,200,5,50,0,0").arg(name), store);
        for (int facet = 0; facet <= 6; ++facet)
            marker(QString("Camp %1").arg(facet), "My Markers", MarkerFacet(facet));
        map->Scene().mySocket = &host.socket;

        using Pages = std::function<void(QWidget&)>;
        const Pages onePage = [&](QWidget& window) { check(window, "the window"); };
        const Pages settingsPages = [&](QWidget& window) {
            auto& settings = static_cast<wndSettings&>(window);
            for (int page = 0; page < settings.TabPanel1->count(); ++page) {
                settings.TabPanel1->setCurrentIndex(page);
                check(window, settings.TabPanel1->tabText(page));
            }
        };
        const Pages findPages = [&](QWidget& window) {
            auto& find = static_cast<wndFind&>(window);
            check(window, "Users");
            find.segType_Action(1);
            find.VexlinSearchCanvas1_DoSearch("Camp");
            check(window, "Markers");
        };
        const Pages bulkRow = [&](QWidget& window) {
            static_cast<wndMarkerBulk&>(window).addNewRow();
            check(window, "a new row");
        };
        const struct {
            const char* title;
            Step open;
            Pages pages;
        } windows[] = {
            {"Settings", menu({"File", "Settings"}), settingsPages},
            {"Find...", menu({"Find", "User / Marker"}), findPages},
            {"Go To...", menu({"Find", "Coordinates"}), onePage},
            {"Add/Edit Marker", menu({"Markers", "Add New"}), onePage},
            {"Add Bulk Markers", menu({"Markers", "Add Bulk"}), bulkRow},
            {"Import/Export Markers", menu({"Markers", "Import / Export Marker Files"}), onePage},
            {"ZID Import", menu({"Markers", "Import ZID"}), onePage},
            {"Doderizov", boat(), onePage},
            {"Chat", menu({"View", "Launch", "Chat"}), onePage},
            {"Atlas", menu({"View", "Launch", "Atlas"}), onePage},
        };
        for (const auto& w : windows) {
            SCOPED_TRACE(w.title);
            withWindow(w.title, w.open, w.pages);
        }
    }

    std::shared_ptr<MapMarker> marker(const QString& description, const QString& category, MarkerFacet facet)
    {
        auto made = std::make_shared<MapMarker>(100, 120, facet, "OTHER", description, category, MarkerIconList{});
        App::instance()->Markers << made;
        return made;
    }
};

TEST_F(MenuWindowsTest, TheWindowsOverTheMapAreItsTransientsAndTheOthersStandFree)
{
    struct Case {
        const char* title;
        Step open;
        const char* looks;
    };
    const std::vector<Case> cases = {
        {"Settings", menu({"File", "Settings"}), "over, minimise+close"},
        {"Find...", menu({"Find", "User / Marker"}), "over, modal, minimise+maximise+close"},
        {"Go To...", menu({"Find", "Coordinates"}), "over, modal, minimise+close"},
        {"Add/Edit Marker", menu({"Markers", "Add New"}), "over, modal, close"},
        {"Add Bulk Markers", menu({"Markers", "Add Bulk"}), "over, modal, minimise+maximise+close"},
        {"Import/Export Markers", menu({"Markers", "Import / Export Marker Files"}), "over, modal, minimise+close"},
        {"ZID Import", menu({"Markers", "Import ZID"}), "over, close"},
        {"Doderizov", boat(), "over, close"},
        // Ordinary document windows: beside the map, in front of it or behind it.
        {"Chat", menu({"View", "Launch", "Chat"}), "free, minimise+maximise+close"},
        {"Atlas", menu({"View", "Launch", "Atlas"}), "free, minimise+maximise+close"},
        {"Marker to HTML", markerLink(), "free, minimise+close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        withWindow(c.title, c.open, [&](QWidget& window) { EXPECT_EQ(looks(window, *map), c.looks); });
    }
}

// Every caption of the windows shows whole at the font the program uses: the settings window's
// tabs in their bar and the labels of each page, the find window's lists of members and
// markers of every facet in the program's own category, the bulk window's headings over a row.
TEST_F(MenuWindowsTest, EveryCaptionOfTheWindowsShowsWhole)
{
    forEveryPageOfTheWindows([](QWidget& window, const QString& page) {
        EXPECT_EQ(CutCaptionTexts(window), QStringList()) << page.toStdString();
    });
}

// A disabled caption of any of the windows can still be read: a contrast of at least 3:1 to
// the ground behind it, the window's own or a panel the window paints (the go-to window's
// "Lost Lands" with a facet chosen that has none).
TEST_F(MenuWindowsTest, EveryDisabledCaptionOfTheWindowsCanBeRead)
{
    forEveryPageOfTheWindows([](QWidget& window, const QString& page) {
        EXPECT_EQ(UnreadableDisabledCaptions(window, 3.0), QStringList()) << page.toStdString();
    });
}

// Go To with Malas chosen: "Lost Lands" is off, and reads on the dark panel.
TEST_F(MenuWindowsTest, TheGoToWindowsLostLandsReadsWhileOff)
{
    withWindow("Go To...", menu({"Find", "Coordinates"}), [](QWidget& window) {
        auto& goTo = static_cast<wndGoTo&>(window);
        goTo.pmFacet->setCurrentIndex(goTo.pmFacet->findText("Malas"));
        ASSERT_FALSE(goTo.checkLostLands->isEnabled());
        EXPECT_EQ(UnreadableDisabledCaptions(window, 3.0), QStringList());
    });
}

} // namespace
