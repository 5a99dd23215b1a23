// A group server that reports N members of distinct names, then asks the first login question:
// how long until the client's answer reaches it, and the longest time the UI thread's event
// loop went without a turn meanwhile (a zero-timer's longest gap). With N beyond the member
// list's bound the names past it are dropped.
#include "AppBenchMain.h"
#include "StallWatch.h"

#include "groupserver/ClientSocket.h"
#include "groupserver/MessageFrame.h"
#include "groupserver/ServerCommand.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QByteArray membersThenQuestion(int members)
{
    QByteArray stream;
    for (int i = 0; i < members; ++i)
        stream += MessageFrame::Encode(ServerCommand::Members,
                                       "Member" + QByteArray::number(i) + '|' + QByteArray::number(1000 + i % 500)
                                           + ",1624,1,100,0,0");
    stream += MessageFrame::Encode(ServerCommand::Version, QByteArray());
    return stream;
}

void BM_MembersThenQuestion(benchmark::State& state)
{
    const int members = int(state.range(0));
    const QByteArray stream = membersThenQuestion(members);
    double longestStall = 0;
    qsizetype kept = 0;
    for (auto _ : state) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        ClientSocket socket;
        socket.Address = QStringLiteral("127.0.0.1");
        socket.Port = server.serverPort();
        socket.Connect();
        if (!server.waitForNewConnection(5000)) {
            state.SkipWithError("no connection");
            return;
        }
        QTcpSocket* peer = server.nextPendingConnection();
        QEventLoop loop;
        MessageFrame::Reader answers;
        QObject::connect(peer, &QTcpSocket::readyRead, [&] {
            answers.append(peer->readAll());
            MessageFrame::Message answer;
            while (answers.next(answer) == MessageFrame::Reader::Result::Message)
                if (answer.command == ServerCommand::Version)
                    loop.quit();
        });
        QTimer::singleShot(600'000, &loop, [&] {
            state.SkipWithError("no answer within 600 s");
            loop.quit();
        });
        QElapsedTimer answered;
        answered.start();
        StallWatch watch;
        peer->write(stream);
        loop.exec();
        state.SetIterationTime(double(answered.nsecsElapsed()) / 1e9);
        longestStall = std::max(longestStall, watch.longestMilliseconds());
        kept = socket.Clients.size();
    }
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["members_kept"] = double(kept);
}
BENCHMARK(BM_MembersThenQuestion)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithApp(argc, argv);
}
