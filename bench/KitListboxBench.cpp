// The kit's list box with 100,000 styled rows of 3 columns: a repaint of a 400 by 600 list
// beside the same list of 100 rows (counter "ratio", limit 1.2, and at most 4 ms), one hover
// move over the rows (at most 0.2 ms), 100,000 AddRow under the update lock (at most 150 ms,
// per-row time flat from 25,000 rows on), and a sort through CompareRows beside
// std::stable_sort of the rows' indexes with the same comparator (counter "ratio", limit 1.5).
#include "core/app/App.h"
#include "kit/listbox/VexlinListbox.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace core::app;
using namespace core::settings;

namespace {

// Styling goes by the row number i, which is the row just added only if the list was empty on
// entry.
void fill(VexlinListbox& list, int rows)
{
    list.LockUpdate(true);
    for (int i = 0; i < rows; ++i) {
        list.AddRow(QStringLiteral("Marker %1").arg(i), QStringLiteral("Trammel"), QString::number(i * 7 % 5000));
        // Rows 0, 3, 6 and so on get a background, so a paint meets both filled and plain cells.
        if (i % 3 == 0)
            list.CellBackgroundColor(i, 1, Colour(250, 230, 200));
        list.CellTextColor(i, 2, Colour(20, 60, 120));
        list.CellBorderBottom(i, 0, VexlinListbox::Borders::Dotted);
    }
    list.LockUpdate(false);
}

std::unique_ptr<VexlinListbox> makeList(int rows)
{
    auto list = std::make_unique<VexlinListbox>();
    list->resize(400, 600);
    list->ColumnCount(3);
    list->setInternal_Headers(QStringLiteral("Name\tFacet\tX"));
    list->setTextFontHeader(QStringLiteral("Calibri"));
    fill(*list, rows);
    list->show();
    // Handles the events queued by show() now, so that the first timed paint or move doesn't pay
    // for them.
    QCoreApplication::processEvents();
    return list;
}

// Renders the body's viewport straight into the caller's image, so neither allocating the image
// nor a pass through the event queue is in the time.
double paintSeconds(VexlinListbox& list, QImage& target)
{
    QElapsedTimer clock;
    clock.start();
    list.lbBody_()->viewport()->render(&target);
    return clock.nsecsElapsed() / 1e9;
}

void BM_Repaint(benchmark::State& state)
{
    auto large = makeList(100000);
    auto small = makeList(100);
    // Scrolled away from the top, so a paint cost that grows with the rows above the view would
    // show in the ratio.
    large->setScrollPosition(50000);
    QImage target(large->lbBody_()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double largeTime = 0, smallTime = 0;
    for (auto _ : state) {
        const double l = paintSeconds(*large, target);
        // The small list is painted in the same iteration for the ratio only; the time reported
        // for the benchmark is the large list's.
        smallTime += paintSeconds(*small, target);
        largeTime += l;
        state.SetIterationTime(l);
    }
    state.counters["large_ms"] = largeTime * 1000 / double(state.iterations());
    state.counters["small_ms"] = smallTime * 1000 / double(state.iterations());
    state.counters["ratio"] = largeTime / smallTime;
}
BENCHMARK(BM_Repaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HoverMove(benchmark::State& state)
{
    auto list = makeList(100000);
    QWidget* rows = list->lbBody_()->viewport();
    int y = 5;
    for (auto _ : state) {
        // Steps down the list and wraps: 5, 28, 51 and on to 557, then 580 % 580 = 0. As 23 and
        // 580 share no factor, all 580 heights come up before one repeats.
        y = (y + 23) % 580;
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), rows->mapToGlobal(QPointF(100, y)), Qt::NoButton,
                         Qt::NoButton, {});
        // sendEvent runs the handler before it returns, so its work is timed. A repaint it asks
        // for through update() would only be queued, and this loop doesn't process the queue.
        QCoreApplication::sendEvent(rows, &move);
    }
    state.counters["row"] = double(list->ListIndexHover());
}
BENCHMARK(BM_HoverMove)->Unit(benchmark::kMicrosecond);

void BM_AddRowsUnderTheLock(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<VexlinListbox>();
        list->ColumnCount(3);
        state.ResumeTiming();
        list->LockUpdate(true);
        for (int i = 0; i < rows; ++i)
            list->AddRow(QStringLiteral("Marker"), QStringLiteral("Trammel"), QStringLiteral("1234"));
        // Releasing the lock is inside the timed part, so work put off until then counts towards
        // the rows. Making and destroying the list is not.
        list->LockUpdate(false);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    // An inverted rate is time divided by count, in seconds: 100,000 rows in 0.1 s give 0.000001
    // s, which is 1,000 ns a row.
    state.counters["ns_per_row"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddRowsUnderTheLock)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortThroughCompareRows(benchmark::State& state)
{
    std::vector<QString> keys;
    // The fixed seed gives the same keys and the same shuffles on each run.
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i)
        keys.push_back(QString::number(random() % 1000000));
    auto list = std::make_unique<VexlinListbox>();
    list->LockUpdate(true);
    for (const QString& k : keys)
        list->AddRow(k);
    VexlinListbox* l = list.get();
    auto compareKeys = [](const QString& a, const QString& b) -> qint64 { return a.compare(b); };
    // Both sorts call this handler, so each pays for the same Cell lookups and text comparison. It
    // holds a reference to the local compareKeys and must not be called after this function ends.
    l->events.CompareRows = [l, &compareKeys](qint64 a, qint64 b, qint64 column, qint64& result) {
        result = compareKeys(l->Cell(a, column), l->Cell(b, column));
        return true;
    };
    l->setSortedColumn(0);
    double listTime = 0, plainTime = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting leaves the rows in order, so each iteration refills the list from a new shuffle;
        // otherwise later iterations would sort sorted input.
        l->DeleteAllRows();
        std::shuffle(keys.begin(), keys.end(), random);
        for (const QString& k : keys)
            l->AddRow(k);
        std::vector<qint64> plain(keys.size());
        for (size_t i = 0; i < plain.size(); ++i)
            plain[i] = qint64(i);
        state.ResumeTiming();
        // The same comparator over the rows' indexes, before the list sorts them.
        clock.start();
        // Moves only the indexes and leaves the list's rows alone, so the list's own sort then
        // starts from the same shuffled order. Equal keys give 0, hence false, and keep their
        // order.
        std::stable_sort(plain.begin(), plain.end(), [&](qint64 a, qint64 b) {
            qint64 result = 0;
            l->events.CompareRows(a, b, 0, result);
            return result < 0;
        });
        plainTime += clock.nsecsElapsed() / 1e9;
        clock.start();
        l->ColumnSortDirection(0, 1);
        l->Sort();
        const double t = clock.nsecsElapsed() / 1e9;
        listTime += t;
        state.SetIterationTime(t);
    }
    state.counters["list_ms"] = listTime * 1000 / double(state.iterations());
    state.counters["stable_sort_ms"] = plainTime * 1000 / double(state.iterations());
    state.counters["ratio"] = listTime / plainTime;
}
BENCHMARK(BM_SortThroughCompareRows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before App is built, because Qt picks its platform plugin there. A value already in the
    // environment wins; without one the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
