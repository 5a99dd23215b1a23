// The property list's editing: one completion keystroke over 1,000 list items whose only match
// is the last (at most 1 ms), and each "Edit Value" window made and shown until it has painted
// (at most 50 ms; argument 0 the string editor, 1 the list editor with 1,000 items, 2 the date
// editor).
#include "core/app/App.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "kit/propertylist/wndPLEditDateTime.h"
#include "kit/propertylist/wndPLEditList.h"
#include "kit/propertylist/wndPLEditString.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace core::app;
using Types = PropertyListChild::Types;

namespace {

// Both benchmarks use the same 1,000 items. The keystroke one opens a cell editor in a shown list,
// then calls the list's text-change handler directly, so the time covers that handler and the
// check of its result. The window one builds, shows, paints and destroys one dialog per pass and
// reports its own time. main creates the App first, since both build widgets.
std::vector<PropertyListChild::ListItem> thousandItems()
{
    std::vector<PropertyListChild::ListItem> items;
    for (int i = 0; i < 999; ++i)
        items.emplace_back(QStringLiteral("Item %1").arg(i, 4, 10, QLatin1Char('0')), i);
    // The other texts run from "Item 0000" to "Item 0998", so a typed "z" begins none of them.
    items.emplace_back(QStringLiteral("Zeta"), 999);
    return items;
}

void BM_CompletionKeystroke(benchmark::State& state)
{
    // A clock that moves 5 ticks before each keystroke, so every one is completed.
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    QWidget window;
    window.resize(400, 300);
    auto* list = new VexlinPropertyList(&window);
    list->setGeometry(0, 0, 400, 300);
    const PropertyListHeaderPtr header = PropertyListHeader::Make(QStringLiteral("Header"), *list, true);
    auto child = std::make_shared<PropertyListChild>(QStringLiteral("Name"), QString(), Types::Text, true);
    child->ListItems = thousandItems();
    header->Children.push_back(child);
    window.show();
    QCoreApplication::processEvents();
    list->Reload();
    list->Do_EditCell(1);
    QLineEdit* editor = list->ActiveCell();
    int completed = 0;
    for (auto _ : state) {
        // A completed pass leaves "Zeta" in the editor, so the text goes back to "z" with the
        // timer stopped.
        state.PauseTiming();
        clock->advanceTicks(5);
        editor->setText(QStringLiteral("z"));
        editor->setCursorPosition(1);
        state.ResumeTiming();
        list->Event_CellTextChange(1, 1);
        // Adds 1 for a completed keystroke and 0 otherwise, so the counter equals the number of
        // iterations when every one was completed.
        completed += editor->text() == QLatin1String("Zeta");
    }
    state.counters["completed"] = completed;
}
BENCHMARK(BM_CompletionKeystroke)->Unit(benchmark::kMicrosecond);

void BM_EditorWindowShown(benchmark::State& state)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    auto child = std::make_shared<PropertyListChild>(QStringLiteral("Name"), QStringLiteral("Zeta"), Types::List, true);
    child->ListItems = thousandItems();
    child->ValueDateTime = QDateTime(QDate(2026, 3, 4), QTime(14, 30));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QDialog> editor;
        switch (state.range(0)) {
        case 0: editor = std::make_unique<wndPLEditString>(child, &window); break;
        case 1: editor = std::make_unique<wndPLEditList>(child, &window); break;
        default: editor = std::make_unique<wndPLEditDateTime>(child, &window); break;
        }
        editor->show();
        // show() can leave painting to the event loop, which this loop does not run; repaint()
        // paints before it returns.
        editor->repaint();
        // Manual time is in seconds: 2,500,000 ns becomes 0.0025 and is reported as 2.5 ms.
        // Closing and destroying the window stay outside it.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        editor->close();
    }
}
BENCHMARK(BM_EditorWindowShown)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this comes before App.
    // A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
