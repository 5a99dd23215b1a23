#pragma once

#include "FakeWindowHost.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapHost.h"
#include "settings/wndSettings.h"
#include "mapview/MapMenuEntry.h"
#include "mapview/MapMenuServices.h"
#include "menus/MapMainMenu.h"
#include "platform/fake/FakeOwnWindows.h"
#include "tracking/ClientSelect.h"

#include <QStringList>

#include <functional>
#include <memory>

// The pop-up of the map's menus played by a test: it keeps the texts of the menu it was shown
// and picks the entry at `path` (texts from the top, exactly; separators are never picked), or
// nothing when the path is empty or leads nowhere, or to a disabled entry.
class ScriptedMenus : public MapMenuServices {
public:
    const MapMenuEntry* PopUp(const MapMenuEntry& root, QPoint, QWidget*) override
    {
        ++shownCount;
        shownTitles.clear();
        for (const auto& child : root.Children)
            shownTitles << child->Text;
        if (path.isEmpty())
            return nullptr;
        const MapMenuEntry* entry = &root;
        for (const QString& text : path) {
            entry = entry->Child(text);
            if (!entry)
                return nullptr;
        }
        return entry->Enabled ? entry : nullptr;
    }

    QStringList path;
    QStringList shownTitles; // the texts of the shown root's entries
    int shownCount = 0;
};

// A client selector that counts what it is asked.
class CountingSelector : public ClientSelect {
public:
    void SelectNext() override
    {
        ++nexts;
        ClientSelect::SelectNext();
    }
    int nexts = 0;
};

// A map of the fake host with its menus, the scripted pop-up and a display name that may join
// networks; the map draws the application's marker list, as the main window's does. The map
// is a window of its own: the one whose top-most band the commands leave.
class MenuFixture : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        store = &profile.loadSettings();
        store->SetValue("CenterOnPlayer", false);
        store->SetValue("DisplayName", "Tester");
        map = std::make_unique<MapCanvas>();
        map->Scene().myMarkers = &core::app::App::instance()->Markers;
        map->setHost(&host);
        menus = std::make_shared<ScriptedMenus>();
        map->setMenuServices(menus);
        frame = std::make_unique<MapMainMenu>(*map);
    }
    void TearDown() override
    {
        delete wndSettings::existing(); // File > "Settings" leaves its window open
        frame.reset();
        map.reset();
    }

    /// Pops the "menu" control's menu up and picks `path`.
    void choose(const QStringList& path)
    {
        menus->path = path;
        frame->PopUpMainMenu(QPoint());
    }

    platform::FakeOwnWindows::Window& mapWindow() { return ownWindows->state(*map); }

    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> ownWindows;
    core::settings::AppSettings* store = nullptr;
    FakeWindowHost host;
    std::unique_ptr<MapCanvas> map;
    std::shared_ptr<ScriptedMenus> menus;
    std::unique_ptr<MapMainMenu> frame;
};

/// The texts of `menu`'s entries, separators as "-".
inline QStringList textsOf(const MapMenuEntry& menu)
{
    QStringList texts;
    for (const auto& child : menu.Children)
        texts << (child->IsSeparator() ? QStringLiteral("-") : child->Text);
    return texts;
}
