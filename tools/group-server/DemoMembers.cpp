#include "DemoMembers.h"

#include "GroupServer.h"
#include "SampleTowns.h"
#include "SampleWorld.h"

#include <QStringList>

#include <algorithm>

namespace {

// The sample world that the sample game's Felucca and Trammel are drawn from.
constexpr qint64 kWorldWidth = 7168, kWorldHeight = 4096;
constexpr quint32 kWorldSeed = 1001;
constexpr qint64 kTrammel = 1;
// Where the program places the own character until a game client tells otherwise.
const QPoint kOwnStart(1323, 1624);

constexpr int kStepMilliseconds = 250; // a tile a step: a walking pace
constexpr int kFightEvery = 360;       // steps: one fight every 90 s ...
constexpr int kFightSteps = 40;        // ... of 10 s

const QStringList kLines = {
    QStringLiteral("Heading for the next town, anyone coming along?"),
    QStringLiteral("The road east is clear."),
    QStringLiteral("Watch out, bandits by the crossroads!"),
    QStringLiteral("Back in town, selling my loot."),
    QStringLiteral("Anyone up for a hunt tonight?"),
    QStringLiteral("Who left their horse in the market square?"),
};

// Round the square of streets 14 tiles east and west and 12 north and south of a centre.
std::vector<QPoint> roundTown(QPoint centre)
{
    std::vector<QPoint> way;
    const QPoint corners[] = {centre + QPoint(-14, -12), centre + QPoint(14, -12), centre + QPoint(14, 12),
                              centre + QPoint(-14, 12)};
    for (int i = 0; i < 4; ++i) {
        const QPoint from = corners[i], to = corners[(i + 1) % 4];
        const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
        for (QPoint at = from; at != to; at += step)
            way.push_back(at);
    }
    return way;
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

std::vector<DemoMembers::Walker> DemoMembers::Walkers()
{
    const SampleWorld world(kWorldWidth, kWorldHeight, kWorldSeed, SampleTowns::TownSites());
    std::vector<Walker> walkers;
    walkers.push_back({QStringLiteral("Aldric"), world.roadWalk()});
    // The first town of the road walk, where the demo's own character (the position feeder's
    // walker) and Aldric set out, so the demo starts with the whole group in view.
    const std::vector<QPoint>& towns = world.towns();
    const QPoint home = towns.empty() ? kOwnStart : towns.front();
    walkers.push_back({QStringLiteral("Brenna"), roundTown(home)});
    return walkers;
}

QString DemoMembers::record(const Walker& walker)
{
    const QPoint at = walker.way.at(walker.at);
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
    for (size_t i = 0; i < mWalkers.size(); ++i) {
        Walker& walker = mWalkers[i];
        // The town walker stands and fights for a while, losing health, and heals after.
        if (i == 1) {
            walker.inBattle = mStepCount % kFightEvery >= kFightEvery - kFightSteps;
            walker.health = walker.inBattle ? std::max<qint64>(35, walker.health - 2) : std::min<qint64>(100, walker.health + 1);
        }
        if (!walker.inBattle)
            walker.at = (walker.at + 1) % walker.way.size();
        mServer.setOwnMember(mNetwork, record(walker));
    }
}

void DemoMembers::chat()
{
    const Walker& speaker = mWalkers.at(mRandom() % mWalkers.size());
    mServer.ownMemberChat(mNetwork, speaker.name, kLines.at(qsizetype(mRandom() % quint32(kLines.size()))));
    mChatTimer.start(20000 + int(mRandom() % 25000));
}
