/*
 * Holds the one installed step in a function-local static, which Installed copies out and Install
 * replaces.
 */
#include "gamefiles/RouteGridStep.h"

namespace {

std::shared_ptr<RouteGridStep>& installed()
{
    static std::shared_ptr<RouteGridStep> step;
    return step;
}

} // namespace

std::shared_ptr<RouteGridStep> RouteGridStep::Installed()
{
    return installed();
}

void RouteGridStep::Install(std::shared_ptr<RouteGridStep> step)
{
    installed() = std::move(step);
}
