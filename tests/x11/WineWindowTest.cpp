// Runs under a private X server (xvfb-run): a window that looks as Wine shows the Enhanced
// Client (WM_CLASS "uosa.exe", title "UOSA - Alice") is what a player's client is here.
#include "SelectorEvents.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/ui/GameClientWindows.h"
#include "gamefiles/modFacets.h"
#include "platform/Desktop.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"
#include "tracking/ClientSelect.h"
#include "tracking/UOPosition.h"

#include <QDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace core::app;

namespace {

// One top-level X11 window with the WM_CLASS and the title that Wine gives a Win32 window.
class WineLikeWindow {
public:
    WineLikeWindow(const char* executable, const char* title)
    {
        mConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mConnection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mWindow = xcb_generate_id(mConnection);
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 10, 10, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        std::string wmClass = std::string(executable) + '\0' + executable + '\0';
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            wmClass.size(), wmClass.data());
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                            std::strlen(title), title);
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(title), title);
        xcb_map_window(mConnection, mWindow);
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr)); // a round trip
    }
    ~WineLikeWindow() { xcb_disconnect(mConnection); }

    bool opened() const { return mWindow != 0; }
    xcb_window_t id() const { return mWindow; }
    /// Puts the windows on the root's list as a window manager keeps it (bottom to top).
    void setStackingList(const std::vector<xcb_window_t>& bottomToTop)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, screen->root, atom("_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, bottomToTop.size(), bottomToTop.data());
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }
    void close()
    {
        xcb_destroy_window(mConnection, mWindow);
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mWindow = 0;
};

class WineWindowTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::getenv("DISPLAY")) << "run under an X server (xvfb-run)";
        profile.useResourceFolder();
        profile.loadSettings();
        App::instance()->LogAll = true;
        // An Enhanced Client folder, as the settings name it, with its logs folder.
        const QDir ec(QDir(profile.root()).filePath("Enhanced Client"));
        QDir().mkpath(ec.filePath("logs"));
        writeFile(ec.filePath("facet00.dds"), "DDS ");
        App::instance()->mySettings->SetValue("ECPath", ec.path());
        logFile = ec.filePath("logs/corvandelpos.log");
    }

    QString logFile;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
};

TEST_F(WineWindowTest, TheEnhancedClientUnderWineMakesItsSourcePresentUntilItCloses)
{
    WineLikeWindow client("uosa.exe", "UOSA - Alice");
    ASSERT_TRUE(client.opened());
    WineLikeWindow other("notepad.exe", "UOSA - Not a client");

    // The program's own desktop service, as it is made on this machine.
    const platform::Desktop& desktop = platform::service<platform::Desktop>();
    const platform::WindowHandle window = desktop.findWindow("UOWIN");
    ASSERT_NE(window, 0);
    EXPECT_EQ(desktop.windowTitle(window), "UOSA - Alice");
    EXPECT_EQ(desktop.findWindow("UOWIN", window), 0);
    const QList<WindowInstance> clients = core::ui::GetWindowInstances();
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients[0].Name, "Alice");
    EXPECT_EQ(clients[0].Type, 1);

    auto reader = std::make_shared<UOPosition>(&modFacets::FindECFolder);
    ClientSelect selector;
    selector.setECClient(reader);
    SelectorEvents events(selector);

    writeFile(logFile, "[12:00][Chat]XY:  v2,1,1500,2100,87,0,0,x,Alice\n");
    reader->Start();
    reader->Resume();
    selector.FindClients();
    EXPECT_EQ(events.events, QStringList({"Added Alice", "Followed Alice"}));
    EXPECT_EQ(reader->WindowHandle(), window);

    client.close();
    selector.FindClients();
    EXPECT_EQ(events.events, QStringList({"Added Alice", "Followed Alice", "Removed Alice", "Followed none"}));
    EXPECT_FALSE(reader->IsPresent());
    reader->Stop();
}

TEST_F(WineWindowTest, WindowsComeFrontToBackFromTheWindowManagersListElseTheRoots)
{
    WineLikeWindow older("uosa.exe", "UOSA - Older");
    WineLikeWindow newer("uosa.exe", "UOSA - Newer");
    const platform::Desktop& desktop = platform::service<platform::Desktop>();
    auto titles = [&] {
        QStringList list;
        for (auto w = desktop.findWindow("UOWIN"); w; w = desktop.findWindow("UOWIN", w))
            list << QString::fromStdString(desktop.windowTitle(w));
        return list;
    };
    EXPECT_EQ(titles(), QStringList({"UOSA - Newer", "UOSA - Older"})); // the root's children, top first
    older.setStackingList({newer.id(), older.id()});                    // a window manager raised Older
    EXPECT_EQ(titles(), QStringList({"UOSA - Older", "UOSA - Newer"}));
    older.setStackingList({newer.id()});
    EXPECT_EQ(titles(), QStringList({"UOSA - Newer"}));
}

} // namespace
