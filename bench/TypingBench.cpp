// How long a travel phrase takes to type on the simulated desktop: the key string taken apart,
// each character looked up on the layout and every key event recorded by the window in front;
// how long a phrase the layout cannot type takes to be refused; and how long the table of an
// X server's keyboard mapping takes to be made again when the layout changes.
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/X11LayoutKeys.h"
#include "platform/fake/FakeHostTyping.h"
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

// The travel phrase on a layout without "s": every key is looked up, none typed.
void BM_SendKeysRefused(benchmark::State& state)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop(
        nullptr, std::make_unique<platform::FakeHostTyping>(U"s"));
    desktop->setForegroundWindow(desktop->addWindow("Ultima Online", "Ultima Online - Ann"));
    VB::SendKeys(QStringLiteral("a"));
    for (auto _ : state)
        benchmark::DoNotOptimize(VB::SendKeys(Phrase));
    state.SetItemsProcessed(state.iterations() * Phrase.size());
}
BENCHMARK(BM_SendKeysRefused)->Unit(benchmark::kMicrosecond);

// Every key code of an X server's mapping, each typing two characters of its own.
void BM_LayoutKeysOfAFullKeymap(benchmark::State& state)
{
    std::vector<platform::X11KeySymbols> keys;
    for (int code = 8; code <= 255; ++code)
        keys.push_back({std::uint8_t(code), 0x1000400u + 2 * std::uint32_t(code), 0x1000401u + 2 * std::uint32_t(code)});
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::X11LayoutKeys(keys));
    state.SetItemsProcessed(state.iterations() * std::int64_t(keys.size()));
}
BENCHMARK(BM_LayoutKeysOfAFullKeymap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
