#include "travel/modGlobal.h"

#include "core/app/App.h"
#include "core/ui/GameClientWindows.h"
#include "mapview/MapHost.h"
#include "mapview/MapMenuEntry.h"
#include "tracking/UOA_API.h"
#include "travel/TravelDestinations.h"

using namespace Qt::Literals::StringLiterals;

namespace modGlobal {
namespace {

struct Facet {
    qint64 id;
    QString name;
};

// The facet submenus in the order players know them, not in FacetID order; Felucca is offered
// even without its map.
const Facet Facets[] = {
    {0, u"Felucca"_s}, {1, u"Trammel"_s}, {3, u"Malas"_s}, {4, u"Tokuno"_s}, {5, u"TerMur"_s}, {2, u"Ilshenar"_s},
};

bool isChosen(const WindowInstance& window)
{
    return Current_Char && Current_Char->hWnd == window.hWnd &&
           Current_Char->Name.compare(window.Name, Qt::CaseInsensitive) == 0;
}

/// Appends the game windows, or "(No Clients)" with `root` disabled.
void appendWindows(MapMenuEntry& root)
{
    const QList<WindowInstance> windows = core::ui::GetWindowInstances();
    if (windows.isEmpty()) {
        root.Add(u"(No Clients)"_s).Enabled = false;
        root.Enabled = false;
        return;
    }
    for (const WindowInstance& window : windows)
        root.Add(window.Name, window).Checked = isChosen(window);
}

/// The submenu of `group` in `facet`, made where the group's first row stands.
MapMenuEntry& groupMenu(MapMenuEntry& facet, const QString& group)
{
    for (const auto& child : facet.Children)
        if (!child->IsSeparator() && child->IsSubmenu() && child->Text == group)
            return *child;
    return facet.Add(group);
}

void appendFacet(MapMenuEntry& root, const Facet& facet)
{
    MapMenuEntry& menu = root.Add(facet.name);
    for (const TravelDestination& row : TravelDestinations()) {
        if (row.facet != facet.id)
            continue;
        MapMenuEntry& into = row.group.isEmpty() ? menu : groupMenu(menu, row.group);
        if (row.IsSeparator())
            into.AddSeparator();
        else
            into.Add(row.text, row.phrase);
    }
}

} // namespace

std::unique_ptr<MapMenuEntry> Menu_Portal(const MapHost& host)
{
    auto root = std::make_unique<MapMenuEntry>(u"Go"_s, MapMenuEntry::TagValue{});
    // UOAssist knows which game it types into: no window to choose then.
    if (!host.UOA_API1().isActive()) {
        appendWindows(*root);
        if (!Current_Char)
            return root; // the user chooses a window first
        root->AddSeparator();
    }
    const core::app::App* app = core::app::App::instance();
    for (const Facet& facet : Facets)
        if (facet.id == 0 || (app && app->enabledMaps.contains(facet.id)))
            appendFacet(*root, facet);
    return root;
}

} // namespace modGlobal
