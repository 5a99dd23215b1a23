/*
 * Decides at start-up whether maps must be drawn before the program goes on. CheckMapsAtStartup
 * collects the facets to draw, then either runs the stored continuation at once or passes the list
 * to a wndMapBuild window, which runs it after finishing. SetStartupContinuation has to come
 * first: ContinueStartup skips an empty function silently, and the start would end there. A
 * requested quit takes neither path.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/ui/DialogHelpers.h"
#include "gamefiles/ClientFolderPrompt.h"
#include "gamefiles/wndMapBuild.h"
#include "platform/Services.h"

#include <QStringList>

#include <algorithm>

using namespace core::app;

namespace modFacets {
namespace {

std::function<void()>& startupContinuation()
{
    static std::function<void()> next;
    return next;
}

bool clientFolderKnown()
{
    return !FindUOFolder(false).isEmpty() || !FindECFolder().isEmpty();
}

// Asks whether the facets whose game files changed are to be drawn again.
bool askToRedraw(const QList<qint64>& changed)
{
    QStringList names;
    for (const qint64 id : changed)
        names << DisplayName(id);
    return core::ui::AskYesNo(QStringLiteral("The Ultima Online map files have changed for: ") + names.join(QStringLiteral(", "))
                                   + QStringLiteral(".\n\nDo you want to redraw these maps now?"),
                               QStringLiteral("Map Files Changed"), false);
}

} // namespace

void CheckMapsAtStartup()
{
    core::log::LogMessage(QStringLiteral("Checking UO map files."));
    EnsureMapsFolder();
    // The user may have chosen to quit there: nothing after that runs.
    if (App::instance()->quitRequested())
        return;
    if (!clientFolderKnown())
        platform::service<ClientFolderPrompt>().Ask();
    // Looked up afresh, since the prompt may have stored a folder in the meantime.
    if (!clientFolderKnown()) {
        core::log::LogMessage(QStringLiteral("No Ultima Online folder; using the existing map images."));
        ContinueStartup();
        return;
    }

    QList<qint64> toDraw;
    QList<qint64> changed;
    FacetsNeedingBuild(toDraw, changed);
    QList<qint64> facets = toDraw;
    if (!changed.isEmpty()) {
        if (askToRedraw(changed))
            facets << changed;
        else
            core::log::LogMessage(QStringLiteral("User skipped redrawing changed maps."));
    }
    if (facets.isEmpty()) {
        ContinueStartup();
        return;
    }
    // Appending breaks the ascending order: 0, 3 followed by a changed 1 must become 0, 1, 3. The
    // window counts its progress by position in this list.
    std::sort(facets.begin(), facets.end());
    StartBuild(facets, true);
}

void SetStartupContinuation(std::function<void()> next)
{
    startupContinuation() = std::move(next);
}

void ContinueStartup()
{
    if (startupContinuation())
        startupContinuation()();
}

// Nothing here keeps the window; it deletes itself on closing.
void StartBuild(const QList<qint64>& facets, bool showSplash)
{
    (new wndMapBuild())->Build(facets, showSplash);
}

} // namespace modFacets
