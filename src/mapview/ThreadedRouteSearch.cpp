/*
 * Copies a route request into its own RouteThread, hooks up the end of the search and starts it,
 * all within the constructor.
 */
#include "mapview/ThreadedRouteSearch.h"

ThreadedRouteSearch::ThreadedRouteSearch(const RouteRequest& request, std::function<void(RouteThread*)> finished)
{
    mThread.NavFile = request.NavFile;
    mThread.Facet = request.Facet;
    mThread.Grid = request.Grid;
    mThread.FromX = request.FromX;
    mThread.FromY = request.FromY;
    mThread.ToX = request.ToX;
    mThread.ToY = request.ToY;
    // Connected before Start so that the end cannot be missed; mReported is set first, so
    // IsRunning is already false inside `finished`.
    QObject::connect(&mThread, &RouteThread::Finished, &mThread, [this, finished = std::move(finished)](RouteThread* thread) {
        mReported = true;
        finished(thread);
    });
    mThread.Start();
}

// RouteThread's own destructor cancels the search and waits for it a bounded time.
ThreadedRouteSearch::~ThreadedRouteSearch() = default;
