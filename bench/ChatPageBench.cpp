// A member who chats without end: what one more line costs the chat window once its page is
// full, with lines of a few words and of 4,000 characters, the page shown and laid out after
// each line as the window does. The page keeps the newest lines only, so the cost of a line
// stays the same however long the chat has gone on.
#include "AppBenchMain.h"

#include "groupserver/ChatLine.h"
#include "groupserver/ChatPage.h"

#include <QCoreApplication>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

namespace {

void BM_LineOnAFullPage(benchmark::State& state)
{
    const QString text(state.range(0), 't');
    QTextBrowser view;
    view.resize(356, 240);
    view.show();
    // Past both bounds before the measure begins.
    for (int i = 0; i < ChatPage::MostLines + 50; ++i)
        ChatPage::Append(*view.document(), ChatLine::Make(QStringLiteral("Bob"), text, false));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ChatPage::Append(*view.document(), ChatLine::Make(QStringLiteral("Bob"), text, false));
        QCoreApplication::processEvents();
    }
    state.counters["blocks"] = double(view.document()->blockCount());
}
BENCHMARK(BM_LineOnAFullPage)->Arg(20)->Arg(ChatLine::MostShownCharacters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
