#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <random>
#include <vector>

class GroupServer;

// Two members of the server's own for the demo, on the sample world's Trammel: one walks the
// roads from town to town and back, the other walks round the town where that walk begins
// (where the demo's own character sets out too) and now and then gets into a fight. Both say something now and
// then.
class DemoMembers : public QObject {
public:
    /// A member of the demo: it takes one tile of its way per step and starts again at the end.
    struct Walker {
        QString name;
        std::vector<QPoint> way;
        size_t at = 0;
        qint64 health = 100;
        bool inBattle = false;
    };

    DemoMembers(GroupServer& server, const QString& network, QObject* parent = nullptr);

    /// The two walkers with their ways.
    static std::vector<Walker> Walkers();

private:
    void step();
    void chat();
    static QString record(const Walker& walker);

    GroupServer& mServer;
    QString mNetwork;
    std::vector<Walker> mWalkers;
    QTimer mStepTimer;
    QTimer mChatTimer;
    std::mt19937 mRandom{20240611};
    int mStepCount = 0;
};
