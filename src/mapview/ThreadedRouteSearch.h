#pragma once

#include "mapview/RouteSearch.h"
#include "navigation/RouteThread.h"

#include <functional>

// A route search on a RouteThread of its own, started at once; `finished` is called with the
// thread on the UI thread when it has ended. It counts as running until then, so that no second
// search starts while the result of the first is on its way. Going, it asks the thread to stop
// and waits for it (bounded); a search still running then raises nothing.
class ThreadedRouteSearch final : public RouteSearch {
public:
    ThreadedRouteSearch(const RouteRequest& request, std::function<void(RouteThread*)> finished);
    ~ThreadedRouteSearch() override;

    bool IsRunning() const override { return !mReported; }

private:
    RouteThread mThread;
    bool mReported = false;
};
