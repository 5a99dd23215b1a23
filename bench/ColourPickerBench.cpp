// The costs the colour kit must keep low: one theme colour (asked at every paint, nothing
// cached), a list box repaint that asks the theme for its colours against one whose theme
// answers fixed colours, the wheel and the spectrum at the selector's size, and the
// selector's first opening.
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "kit/colorpicker/VexlinColorWheel.h"
#include "kit/colors/VexlinColorsImmersive.h"
#include "kit/colors/VexlinColorsNamed.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/colors/VexlinColorsWindows.h"
#include "kit/listbox/VexlinListbox.h"
#include "platform/Services.h"
#include "platform/fake/FakeSpecialFolders.h"
#include "platform/fake/FakeSystemTheme.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

namespace Sys = VexlinColors::SystemAware;

// Each round asks for one colour and the dark flag, so the time shown is that of the pair.
void BM_ThemeColour(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Sys::BackgroundControl());
        benchmark::DoNotOptimize(Sys::IsDarkMode(false));
    }
    state.SetLabel("per colour and dark flag");
}
BENCHMARK(BM_ThemeColour)->Unit(benchmark::kNanosecond);

void BM_ThemeAccent(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Sys::Accent());
}
BENCHMARK(BM_ThemeAccent)->Unit(benchmark::kNanosecond);

// The named colours as the selector lists them, painted whole.
void repaintNamedList(benchmark::State& state)
{
    VexlinListbox list;
    list.resize(367, 234);
    list.setColumnCount(2);
    list.setColumnWidths(QStringLiteral("30"));
    list.setDefaultRowHeight(30);
    list.setHasHeading(false);
    list.setAlternateRowColors(true);
    const auto named = VexlinColors::Named::toDictionary();
    // Each entry becomes one row, with the colour as the tag of column 0 and the name as the text
    // of column 1. AddRow comes first because the cells are addressed through LastIndex, the row
    // just added.
    for (const auto& [name, colour] : named.entries()) {
        list.AddRow(QString());
        list.CellTag(list.LastIndex(), 0, QVariant::fromValue(colour));
        list.Cell(list.LastIndex(), 1, name);
    }
    // One row is marked as hovered, so the repaint covers that state as well.
    list.internal_UpdateRowHover(2);
    QImage target(list.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        list.render(&target);
}

void BM_ListRepaint_ThemeColours(benchmark::State& state)
{
    repaintNamedList(state);
}
BENCHMARK(BM_ListRepaint_ThemeColours)->Unit(benchmark::kMicrosecond);

// The same colours, answered from a fixed table instead of the palette.
void BM_ListRepaint_FixedColours(benchmark::State& state)
{
    // The installed theme is read for all its values before the fake one takes its place; after
    // that `previous` owns it.
    const platform::SystemTheme& real = platform::service<platform::SystemTheme>();
    auto fixed = std::make_unique<platform::FakeSystemTheme>();
    fixed->darkMode = real.frameworkDarkMode();
    for (int index = 0; index <= 30; ++index)
        fixed->sysColors[index] = real.GetSysColor(index);
    const auto set = real.GetImmersiveUserColorSetPreference(false, false);
// Copies one colour under its full name: for a list entry Foo the key is u"ImmersiveFoo", as the
// adjacent literals join into one UTF-16 literal.
#define BENCH_COPY_IMMERSIVE(name)                                                                                 \
    fixed->immersive[u"Immersive" #name] =                                                                         \
        real.GetImmersiveColorFromColorSetEx(set, real.GetImmersiveColorTypeFromName(u"Immersive" #name), false, 0);
    VEXLIN_IMMERSIVE_COLOURS(BENCH_COPY_IMMERSIVE)
#undef BENCH_COPY_IMMERSIVE
    auto previous = platform::ServiceSlot<platform::SystemTheme>::install(std::move(fixed));
    // Runs with the fake installed; the earlier theme has to be put back afterwards, or the
    // benchmarks that follow would get the fixed colours.
    repaintNamedList(state);
    platform::ServiceSlot<platform::SystemTheme>::install(std::move(previous));
}
BENCHMARK(BM_ListRepaint_FixedColours)->Unit(benchmark::kMicrosecond);

void BM_DrawWheel(benchmark::State& state)
{
    // Benchmark arguments are whole numbers, so the factor comes in tenths: 10 gives 1.0 and 20
    // gives 2.0.
    const double s = double(state.range(0)) / 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(VexlinColorWheel::drawWheel(367, 234, s));
}
BENCHMARK(BM_DrawWheel)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_DrawSpectrum(benchmark::State& state)
{
    // The stops are asked for anew in each round and count towards the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(VexlinColorSpectrum::DrawSpectrum(VexlinColorSpectrum::SpectrumStops(), 734, 468));
}
BENCHMARK(BM_DrawSpectrum)->Unit(benchmark::kMillisecond);

// Made, filled and shown for a swatch, up to its first paint.
void BM_SelectorFirstOpening(benchmark::State& state)
{
    // Declared first so that it is removed last, after the widgets and the folder service that
    // point to it.
    QTemporaryDir folder;
    platform::ScopedService<platform::SpecialFolders, platform::FakeSpecialFolders> folders;
    folders->applicationDataPath = folder.path().toStdString();
    QWidget host;
    auto* swatch = new VexlinColorPicker(&host);
    host.show();
    for (auto _ : state) {
        swatch->ShowColorPicker();
        VexlinColorPickerWindow* window = VexlinColorPickerWindow::existing();
        // repaint() paints at once where update() would only queue the paint, so the first paint
        // falls within the measured time.
        window->repaint();
        // Taking the window down is not measured, but it has to happen: with it gone, the next
        // round must open a new window instead of showing this one again.
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectorFirstOpening)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform says at every showing that it cannot raise a window.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // The handler replaces Qt's own output, so whatever is not that warning has to be printed
        // here.
        if (type != QtWarningMsg || !message.contains(QLatin1String("raise()")))
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
