// Walks a named character along the roads of the sample world and reports each step to the
// program's loopback position API, as an outside page or tool would. Until the API listens
// (or after it went away) it tries again every second.
//
//   corvandel_position_feeder [--port N] [--name NAME] [--serial N] [--facet N] [--interval MS] [--steps N]
//                             [--ec-log FILE]
//
// The walk runs from town to town of the sample game and back, on facet 0 (Felucca) or, with
// --facet 1, on Trammel, where the demo's group walks; one tile per interval (250 ms: a walking
// pace). --steps ends the program after that many reports. With --ec-log each step is also
// written as the Enhanced Client writes its position log (one version-2 line, the whole file
// replaced), so the program's log reader follows the same walk as an Enhanced Client.
#include "SampleTowns.h"
#include "SampleWorld.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QWebSocket>

#include <cstdio>
#include <vector>

namespace {

// The world the sample game draws facet 0 from, built around the town pack's towns
// (tools/samplegame/make_sample_game.cpp).
constexpr qint64 kWorldWidth = 7168;
constexpr qint64 kWorldHeight = 4096;
constexpr quint32 kWorldSeed = 1001;

class Feeder : public QObject {
public:
    Feeder(quint16 port, QString name, quint32 serial, int facet, int intervalMs, qint64 steps, QString ecLog)
        : mUrl(QStringLiteral("ws://127.0.0.1:%1/position").arg(port)), mName(std::move(name)), mSerial(serial),
          mFacet(facet), mSteps(steps), mECLog(std::move(ecLog)),
          mWay(SampleWorld(kWorldWidth, kWorldHeight, kWorldSeed, SampleTowns::TownSites()).roadWalk())
    {
        mStepTimer.setInterval(intervalMs);
        connect(&mStepTimer, &QTimer::timeout, this, &Feeder::step);
        mRetryTimer.setInterval(1000);
        mRetryTimer.setSingleShot(true);
        connect(&mRetryTimer, &QTimer::timeout, this, &Feeder::open);
        connect(&mSocket, &QWebSocket::connected, this, [this] {
            std::printf("connected to %s\n", qPrintable(mUrl.toString()));
            std::fflush(stdout);
            mStepTimer.start();
            step();
        });
        connect(&mSocket, &QWebSocket::disconnected, this, [this] {
            mStepTimer.stop();
            mRetryTimer.start();
        });
    }

    void open() { mSocket.open(mUrl); }

private:
    void step()
    {
        const QPoint at = mWay[mPosition];
        mPosition = (mPosition + 1) % mWay.size();
        const QJsonObject character{{"serial", double(mSerial)}, {"name", mName}, {"x", at.x()}, {"y", at.y()},
            {"facet", mFacet}, {"hits", 90}, {"maxHits", 100}, {"warMode", false}, {"dead", false}};
        mSocket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"version", 1}, {"character", character}}).toJson(QJsonDocument::Compact)));
        if (!mECLog.isEmpty())
            writeECLog(at);
        if (mSteps > 0 && ++mSent >= mSteps) {
            mStepTimer.stop();
            mSocket.close();
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        }
    }

    // "[date][time]XY:  v2,facet,x,y,health,in battle,dead,serial,name", written whole so the
    // reader never meets half a line.
    void writeECLog(QPoint at)
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QString line = QStringLiteral("[%1][%2]XY:  v2,%3,%4,%5,90,0,0,%6,%7\n")
                                 .arg(now.toString(QStringLiteral("MM/dd/yy")), now.toString(QStringLiteral("HH:mm:ss")))
                                 .arg(mFacet).arg(at.x()).arg(at.y()).arg(mSerial).arg(mName);
        QDir().mkpath(QFileInfo(mECLog).absolutePath());
        QSaveFile out(mECLog);
        if (!out.open(QIODevice::WriteOnly) || out.write(line.toUtf8()) < 0 || !out.commit()) {
            if (!mECLogFailed)
                std::fprintf(stderr, "position-feeder: cannot write %s\n", qPrintable(mECLog));
            mECLogFailed = true;
        }
    }

    QUrl mUrl;
    QString mName;
    quint32 mSerial;
    int mFacet;
    qint64 mSteps;
    QString mECLog;
    bool mECLogFailed = false;
    qint64 mSent = 0;
    std::vector<QPoint> mWay;
    size_t mPosition = 0;
    QWebSocket mSocket;
    QTimer mStepTimer;
    QTimer mRetryTimer;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Walks a character along the sample world's roads for the loopback position API."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("The API's port."), QStringLiteral("port"), QStringLiteral("12001"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The character's name."), QStringLiteral("name"), QStringLiteral("Demo Walker"));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("The character's serial."), QStringLiteral("serial"), QStringLiteral("4711"));
    const QCommandLineOption facet(QStringLiteral("facet"), QStringLiteral("The facet walked: 0 Felucca, 1 Trammel."), QStringLiteral("facet"), QStringLiteral("0"));
    const QCommandLineOption interval(QStringLiteral("interval"), QStringLiteral("Milliseconds per tile."), QStringLiteral("ms"), QStringLiteral("250"));
    const QCommandLineOption steps(QStringLiteral("steps"), QStringLiteral("Stop after this many reports (0: never)."), QStringLiteral("count"), QStringLiteral("0"));
    const QCommandLineOption ecLog(QStringLiteral("ec-log"), QStringLiteral("Also write each step to this Enhanced Client position log."), QStringLiteral("file"));
    parser.addOptions({port, name, serial, facet, interval, steps, ecLog});
    parser.process(app);

    bool portOk = false, serialOk = false, facetOk = false, intervalOk = false, stepsOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    const quint32 serialNumber = parser.value(serial).toUInt(&serialOk);
    const int facetNumber = parser.value(facet).toInt(&facetOk);
    const int intervalMs = parser.value(interval).toInt(&intervalOk);
    const qint64 stepCount = parser.value(steps).toLongLong(&stepsOk);
    if (!portOk || portNumber < 1 || portNumber > 65535 || !serialOk || serialNumber < 1 || !facetOk || facetNumber < 0 || facetNumber > 1 || !intervalOk || intervalMs < 100 || !stepsOk || stepCount < 0) {
        std::fprintf(stderr, "position-feeder: a port of 1 to 65535, a serial of at least 1, a facet of 0 or 1, an interval of at least 100 ms and a step count of at least 0 are required\n");
        return 2;
    }
    Feeder feeder(quint16(portNumber), parser.value(name), serialNumber, facetNumber, intervalMs, stepCount, parser.value(ecLog));
    feeder.open();
    return app.exec();
}
