// The property list's exchange forms over 10,000 children (100 headers of 100, of every kind of
// value but pictures): ToJSON, FromJSON, ToXML and FromXML, each at most 200 ms. The imports
// include the rebuild of the 10,100 rows of a shown list, which BM_ReloadOnly times alone.
#include "core/app/App.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace core::app;
using Types = PropertyListChild::Types;

namespace {

// The benchmarks work on lists filled with the same children. The exports time a list that is
// never shown; the imports make their text once from such a list, then read it repeatedly into a
// second, shown list. Reload is timed alone on a shown list, so its share of the imports can be
// judged. Each benchmark reports a text size or row count beside its time.
void fill(VexlinPropertyList& list)
{
    const Types types[] = {Types::Text, Types::Integer, Types::Boolean, Types::Color, Types::PopupList,
                           Types::DateTime, Types::Password, Types::MultiLineText};
    for (int h = 0; h < 100; ++h) {
        const PropertyListHeaderPtr header = PropertyListHeader::Make(QStringLiteral("Header %1").arg(h), list, true);
        for (int c = 0; c < 100; ++c) {
            // Twelve full rounds of the eight kinds and four more: a header gets 13 children of
            // each of the first four kinds and 12 of each of the others.
            const Types type = types[c % 8];
            auto child = std::make_shared<PropertyListChild>(QStringLiteral("Property %1").arg(c),
                                                             QString::number(c * 7919), type, true);
            child->Tag = c;
            if (type == Types::Color)
                child->Value = QStringLiteral("#2878C800");
            if (type == Types::PopupList)
                child->ListItems = {{QStringLiteral("Red"), 1}, {QStringLiteral("Green"), 2}, {QStringLiteral("Blue"), 3}};
            // The minute stays within 0 to 59: child 5 gets 12:05 and child 61 gets 12:01.
            if (type == Types::DateTime)
                child->ValueDateTime = QDateTime(QDate(2025, 1, 1), QTime(12, c % 60, 0));
            header->Children.push_back(child);
        }
    }
}

std::unique_ptr<VexlinPropertyList> shownList()
{
    auto list = std::make_unique<VexlinPropertyList>();
    list->resize(400, 600);
    list->show();
    // Handles the events that showing the list queued, so they do not fall into the first timed
    // pass.
    QCoreApplication::processEvents();
    return list;
}

void BM_ToJSON(benchmark::State& state)
{
    VexlinPropertyList list;
    fill(list);
    qsizetype size = 0;
    for (auto _ : state)
        size = list.ToJSON(state.range(0) != 0).size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_ToJSON)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FromJSON(benchmark::State& state)
{
    VexlinPropertyList source;
    fill(source);
    const QString json = source.ToJSON(true);
    auto list = shownList();
    for (auto _ : state)
        list->FromJSON(json);
    // The same text goes into the same list on each pass, so the count would exceed 10,100 if
    // imports added rows instead of replacing them.
    state.counters["rows"] = double(list->ListCount());
}
BENCHMARK(BM_FromJSON)->Unit(benchmark::kMillisecond);

void BM_ToXML(benchmark::State& state)
{
    VexlinPropertyList list;
    fill(list);
    qsizetype size = 0;
    for (auto _ : state)
        size = list.ToXML().size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_ToXML)->Unit(benchmark::kMillisecond);

void BM_FromXML(benchmark::State& state)
{
    VexlinPropertyList source;
    fill(source);
    const QString xml = source.ToXML();
    auto list = shownList();
    for (auto _ : state)
        list->FromXML(xml);
    state.counters["rows"] = double(list->ListCount());
}
BENCHMARK(BM_FromXML)->Unit(benchmark::kMillisecond);

void BM_ReloadOnly(benchmark::State& state)
{
    auto list = shownList();
    // fill itself calls no Reload; the first pass of the loop does.
    fill(*list);
    for (auto _ : state)
        list->Reload();
    state.counters["rows"] = double(list->ListCount());
}
BENCHMARK(BM_ReloadOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before App, because Qt picks its platform plugin when the application object is
    // built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
