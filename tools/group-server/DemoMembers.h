#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <random>

class GroupServer;

// Two members of the server's own for the demo: one walks the roads from town to town of the
// sample world's Trammel and back, the other walks the streets of the town nearest the demo
// character's starting point, now and then in a fight. Both say something now and then.
class DemoMembers : public QObject {
public:
    /// A walker follows the points of its path in order and starts again at the first.
    struct Walker {
        QString name;
        QList<QPoint> path;
        int leg = 0;        // walking from path[leg] to path[leg + 1]
        double along = 0;   // tiles walked on that leg
        qint64 health = 100;
        bool inBattle = false;
    };

    DemoMembers(GroupServer& server, const QString& network, QObject* parent = nullptr);

    /// The walkers' paths on the sample world's Trammel (built from its towns and roads).
    static QList<Walker> Walkers();
    /// The walker's position after `tiles` more tiles of walking.
    static QPoint Advance(Walker& walker, double tiles);

private:
    void step();
    void chat();
    QString record(const Walker& walker, QPoint at) const;

    GroupServer& mServer;
    QString mNetwork;
    QList<Walker> mWalkers;
    QTimer mStepTimer;
    QTimer mChatTimer;
    std::mt19937 mRandom{20240611};
    int mStepCount = 0;
};
