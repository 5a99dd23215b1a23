#pragma once

#include "core/app/ResultQueue.h"
#include "navigation/NavGrid.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// One route search in the background, for the map: it loads the facet's route grid from its
// file when it was handed none, searches the route from (FromX, FromY) to (ToX, ToY) on it, and
// raises Finished on the UI thread, once, with Result and Grid final. A failure (no file, a
// file that does not load, no route) is only an empty Result; nothing is shown or logged.
//
// Use: make one per search, set the fields, connect Finished, Start(). The owner keeps the Grid
// that comes back per facet and hands it to the next search on that facet, so a facet's file is
// read once. A grid serves one search at a time: start the next only when IsRunning() is false.
// Cancel() asks a search to stop (Finished still comes, with an empty Result unless the route
// was already found); the destructor cancels and waits a bounded time, and a search still
// running then ends on its own without raising anything.
class RouteThread : public QObject {
    Q_OBJECT
public:
    explicit RouteThread(QObject* parent = nullptr);
    ~RouteThread() override;

    // Set before Start().
    std::shared_ptr<NavGrid> Grid; // the facet's grid if the owner has one; after Finished, the grid used or loaded
    QString NavFile;               // the facet's route-grid file
    qint64 Facet = -1;             // the facet searched, only carried back
    qint64 FromX = 0, FromY = 0;
    qint64 ToX = 0, ToY = 0;
    /// Runs on the search thread once the grid is had, just before the search, with the flag
    /// Cancel sets; tests hold a search there to know it is still running. Empty: nothing.
    std::function<void(const std::atomic<bool>& cancel)> BeforeSearch;

    /// The route in tiles, start first, only ends and turning points; final when Finished comes.
    QList<QPoint> Result;

    /// Starts the search; a second call does nothing. Throws IOException when the system gives
    /// no thread (then nothing runs and no Finished comes).
    void Start();
    /// True from Start() until the search has ended.
    bool IsRunning() const;
    /// Asks the search to stop soon. Any thread.
    void Cancel();
    /// Waits up to `milliseconds` for the search to end; true when it has (or never started).
    bool Wait(int milliseconds);

signals:
    /// Once per started search, on the UI thread.
    void Finished(RouteThread* thread);

private:
    struct Job;
    void Event_UserInterfaceUpdate();

    std::shared_ptr<Job> mJob;
    std::thread mThread;
    // The search's end reaches the UI thread through it; closed when this goes.
    core::app::ResultQueue<int> mEnded{this, 0, [this](std::vector<int>&) { Event_UserInterfaceUpdate(); }};
};
