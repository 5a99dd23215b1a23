// How long a travel phrase takes to type on the simulated desktop: the key string taken apart,
// each character looked up on the layout and every key event recorded by the window in front.
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "travel/VB.h"

#include <benchmark/benchmark.h>

namespace {

// Forty keys, Enter among them, as a travel phrase is said.
const QString Phrase = QStringLiteral("Set course to the docks of Britain, now~");
// The same length with named keys, counts and held modifiers.
const QString KeyString = QStringLiteral("+(set) {TAB 3}course^a %{F4}{+}{{}{}}docks ~");

void typeInto(benchmark::State& state, const QString& keys)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    desktop->setForegroundWindow(desktop->addWindow("Ultima Online", "Ultima Online - Ann"));
    VB::SendKeys(QStringLiteral("a")); // the key map is built once, before the clock runs
    for (auto _ : state)
        VB::SendKeys(keys);
    state.SetItemsProcessed(state.iterations() * keys.size());
    state.counters["key map builds"] = VB::KeyMapBuilds();
}

void BM_SendKeysTravelPhrase(benchmark::State& state)
{
    typeInto(state, Phrase);
}
BENCHMARK(BM_SendKeysTravelPhrase)->Unit(benchmark::kMicrosecond);

void BM_SendKeysGrammar(benchmark::State& state)
{
    typeInto(state, KeyString);
}
BENCHMARK(BM_SendKeysGrammar)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
