#include "DemoMembers.h"

#include "GroupServer.h"
#include "SampleTowns.h"
#include "SampleWorld.h"

#include <QStringList>

#include <cmath>

namespace {

// The sample world that the sample game's Felucca and Trammel are drawn from.
constexpr qint64 kWorldWidth = 7168, kWorldHeight = 4096;
constexpr quint32 kWorldSeed = 1001;
constexpr qint64 kTrammel = 1;
// Where the demo's own character stands until a game client tells otherwise.
const QPoint kOwnStart(1323, 1624);

constexpr int kStepMilliseconds = 250;
constexpr double kTilesPerStep = 1.0; // four tiles a second, a walk

const QStringList kLines = {
    QStringLiteral("Heading for the next town, anyone coming along?"),
    QStringLiteral("The road east is clear."),
    QStringLiteral("Watch out, bandits by the crossroads!"),
    QStringLiteral("Back in town, selling my loot."),
    QStringLiteral("Anyone up for a hunt tonight?"),
    QStringLiteral("Who left their horse in the market square?"),
};

// The road between two towns runs along the first one's row, then along the second's column,
// four tiles wide; walking one tile into it keeps the walker on the road.
void addRoad(QList<QPoint>& path, QPoint from, QPoint to)
{
    path.append(QPoint(to.x() + 1, from.y() + 1));
    path.append(QPoint(to.x() + 1, to.y() + 1));
}

} // namespace

DemoMembers::DemoMembers(GroupServer& server, const QString& network, QObject* parent)
    : QObject(parent), mServer(server), mNetwork(network), mWalkers(Walkers())
{
    connect(&mStepTimer, &QTimer::timeout, this, &DemoMembers::step);
    connect(&mChatTimer, &QTimer::timeout, this, &DemoMembers::chat);
    mStepTimer.start(kStepMilliseconds);
    mChatTimer.start(20000);
    step();
}

QList<DemoMembers::Walker> DemoMembers::Walkers()
{
    const SampleWorld world(kWorldWidth, kWorldHeight, kWorldSeed, SampleTowns::TownSites());
    const std::vector<QPoint>& towns = world.towns();
    QList<Walker> walkers;
    if (towns.empty())
        return walkers;

    Walker traveller{QStringLiteral("Aldric"), {}};
    traveller.path.append(towns.front() + QPoint(1, 1));
    for (size_t i = 1; i < towns.size(); ++i)
        addRoad(traveller.path, towns[i - 1], towns[i]);
    // And back the way it came.
    for (qsizetype i = traveller.path.size() - 2; i > 0; --i)
        traveller.path.append(traveller.path.at(i));
    walkers.append(traveller);

    const auto nearest = std::min_element(towns.begin(), towns.end(), [](QPoint a, QPoint b) {
        return (a - kOwnStart).manhattanLength() < (b - kOwnStart).manhattanLength();
    });
    Walker local{QStringLiteral("Brenna"), {}};
    const int x = nearest->x(), y = nearest->y();
    local.path = {QPoint(x - 14, y - 12), QPoint(x + 14, y - 12), QPoint(x + 14, y + 12), QPoint(x - 14, y + 12)};
    walkers.append(local);
    return walkers;
}

QPoint DemoMembers::Advance(Walker& walker, double tiles)
{
    const qsizetype points = walker.path.size();
    if (points == 0)
        return {};
    if (points == 1)
        return walker.path.constFirst();
    walker.along += tiles;
    for (;;) {
        const QPoint from = walker.path.at(walker.leg);
        const QPoint to = walker.path.at((walker.leg + 1) % points);
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        if (walker.along <= length) {
            const double share = length > 0 ? walker.along / length : 0;
            return QPoint(int(std::lround(from.x() + (to.x() - from.x()) * share)),
                          int(std::lround(from.y() + (to.y() - from.y()) * share)));
        }
        walker.along -= length;
        walker.leg = int((walker.leg + 1) % points);
    }
}

QString DemoMembers::record(const Walker& walker, QPoint at) const
{
    return QStringLiteral("%1|%2,%3,%4,%5,%6,0")
        .arg(walker.name)
        .arg(at.x())
        .arg(at.y())
        .arg(kTrammel)
        .arg(walker.health)
        .arg(walker.inBattle ? 1 : 0);
}

void DemoMembers::step()
{
    ++mStepCount;
    for (qsizetype i = 0; i < mWalkers.size(); ++i) {
        Walker& walker = mWalkers[i];
        // The town walker gets into a fight for ten seconds of every ninety, and heals after.
        if (i == 1) {
            const int phase = mStepCount % 360;
            walker.inBattle = phase < 40;
            walker.health = walker.inBattle ? std::max<qint64>(35, walker.health - 2) : std::min<qint64>(100, walker.health + 1);
        }
        const QPoint at = Advance(walker, walker.inBattle ? 0.0 : kTilesPerStep);
        mServer.setOwnMember(mNetwork, record(walker, at));
    }
}

void DemoMembers::chat()
{
    if (mWalkers.isEmpty())
        return;
    const Walker& speaker = mWalkers.at(qsizetype(mRandom() % quint32(mWalkers.size())));
    mServer.ownMemberChat(mNetwork, speaker.name, kLines.at(qsizetype(mRandom() % quint32(kLines.size()))));
    mChatTimer.start(20000 + int(mRandom() % 25000));
}
