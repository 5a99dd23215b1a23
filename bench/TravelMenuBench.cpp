// How long the travel menu "Go" takes to build with ten game windows listed, one of them
// chosen, and every facet's map present: the menu is built afresh each time it is shown.
#include "AppBenchMain.h"
#include "FakeMapHost.h"

#include "core/ui/GameClientWindows.h"
#include "mapview/MapMenuEntry.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "travel/modGlobal.h"

#include <string>

namespace {

void BM_MenuPortalTenWindowsEveryFacet(benchmark::State& state)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    for (int i = 0; i < 10; ++i)
        desktop->addWindow(i % 2 ? "UOWIN" : "Ultima Online",
                           (i % 2 ? "UOSA - Char" : "Ultima Online - Char") + std::to_string(i));
    core::app::App::instance()->enabledMaps = {0, 1, 2, 3, 4, 5};
    modGlobal::Current_Char = core::ui::GetWindowInstances().at(3);
    FakeMapHost host; // an idle UOAssist link: the windows are listed
    for (auto _ : state)
        benchmark::DoNotOptimize(modGlobal::Menu_Portal(host));
    modGlobal::Current_Char.reset();
}
BENCHMARK(BM_MenuPortalTenWindowsEveryFacet)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
