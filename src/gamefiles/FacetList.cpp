/*
 * Keeps the process-wide list of facets whose images are on disk. RefreshFacetList collects
 * candidate numbers, drops those the client folders do not provide, looks for an image pair for
 * the rest and stores a MapFacet per pair, with the same numbers going to the App's enabledMaps.
 * ReloadMaps runs that refresh, then the optional preload, then the callback given to
 * SetReloadFacetMap. The list and the callback are function-local statics used without a lock, so
 * calls that change them must not overlap with others.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/ValueText.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/MapFacet.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

using namespace core::app;

namespace modFacets {
namespace {

// The function-local static is built on first use, so the order in which other statics are
// initialised does not matter. It stays empty until SetReloadFacetMap fills it, which is why
// ReloadMaps tests it before the call.
std::function<void()>& reloadFacetMapHook()
{
    static std::function<void()> hook;
    return hook;
}

// The facets the client folders provide, or nothing when no client folder is known.
std::optional<QList<qint64>> knownSourceFacets()
{
    // No value and an empty list mean different things to RefreshFacetList: without a value no
    // facet is filtered out, while an empty list makes it skip every candidate.
    if (FindUOFolder(false).isEmpty() && FindECFolder().isEmpty())
        return std::nullopt;
    return AllSourceFacetIDs();
}

// The numbers of the Maps folder's "Facet N_rot.jpg" images, N not negative.
QList<qint64> numberedRotatedImages(const QString& mapsFolder)
{
    static const QLatin1String prefix("Facet ");
    static const QLatin1String suffix("_rot.jpg");
    QList<qint64> ids;
    for (const QString& name : QDir(QDir::fromNativeSeparators(mapsFolder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The length test keeps prefix and suffix from overlapping, so the length given to mid()
        // is not negative. "Facet 7_rot.jpg" has 15 characters; less 6 for the prefix and 8 for
        // the suffix, one is left: "7".
        if (name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix, Qt::CaseInsensitive)
            || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const qint64 id = core::settings::ValInteger(name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()));
        if (id >= 0)
            ids << id;
    }
    return ids;
}

QList<qint64> candidateFacets(const QString& mapsFolder, const QList<qint64>& sources)
{
    // The six known facets are candidates even without images, so that RefreshFacetList can log
    // them as missing. With sources {0, 6} and an image numbered 7 the result is 0 to 7, each
    // once.
    QList<qint64> candidates{0, 1, 2, 3, 4, 5};
    for (const QList<qint64>& more : {sources, numberedRotatedImages(mapsFolder)}) {
        for (const qint64 id : more) {
            if (!candidates.contains(id))
                candidates << id;
        }
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// The facet's flat and rotated image: the ".jpg" pair when both exist, else the ".png" pair.
// Empty when neither pair is complete.
std::pair<QString, QString> imagePair(const QString& mapsFolder, qint64 facetId)
{
    const QString word = UOFiles::FacetName(facetId);
    for (const char* ending : {".jpg", ".png"}) {
        const QString flat = UOFiles::ChildPath(mapsFolder, word + QLatin1String(ending));
        const QString rotated = UOFiles::ChildPath(mapsFolder, word + QStringLiteral("_rot") + QLatin1String(ending));
        if (QFileInfo::exists(flat) && QFileInfo::exists(rotated))
            return {flat, rotated};
    }
    return {};
}

} // namespace

QList<std::shared_ptr<MapFacet>>& Facets()
{
    static QList<std::shared_ptr<MapFacet>> facets;
    return facets;
}

void RefreshFacetList()
{
    // Unload explicitly: a caller of FacetByID may still share ownership of a facet, so clearing
    // the list alone need not destroy it.
    for (const auto& facet : Facets())
        facet->Unload();
    Facets().clear();
    App::instance()->enabledMaps.clear();

    // From here on an early return leaves both lists empty, which is the state for a Maps folder
    // that is not set or does not exist.
    const QString mapsFolder = MapsFolder();
    if (mapsFolder.isEmpty() || !QFileInfo::exists(mapsFolder))
        return;
    const std::optional<QList<qint64>> sources = knownSourceFacets();
    for (const qint64 id : candidateFacets(mapsFolder, sources.value_or(QList<qint64>()))) {
        const QString name = DisplayName(id);
        // A facet the clients lack is skipped even when its images exist in the Maps folder.
        if (sources && !sources->contains(id)) {
            core::log::LogMessage(QStringLiteral("Skipping ") + name + QStringLiteral(": no map files in the client folders."));
            continue;
        }
        const auto [flat, rotated] = imagePair(mapsFolder, id);
        if (flat.isEmpty()) {
            core::log::LogMessage(QStringLiteral("Map missing: ") + name);
            continue;
        }
        core::log::LogMessage(QStringLiteral("Map available: ") + name + QStringLiteral(" (") + QFileInfo(flat).fileName()
                              + QStringLiteral(")"));
        Facets() << std::make_shared<MapFacet>(id, flat, rotated);
        App::instance()->enabledMaps << id;
    }
}

// Searches the list in order and returns shared ownership, so the facet object outlives a later
// refresh for as long as the caller holds it. Null when the facet is not listed.
std::shared_ptr<MapFacet> FacetByID(qint64 facetId)
{
    const auto& facets = Facets();
    const auto found = std::find_if(facets.begin(), facets.end(), [facetId](const auto& facet) { return facet->ID == facetId; });
    return found == facets.end() ? nullptr : *found;
}

void ReloadMaps()
{
    RefreshFacetList();
    if (core::settings::CoreOptions::PreloadMaps.boolean(*App::instance()->mySettings)) {
        for (const auto& facet : Facets())
            facet->Preload();
    }
    // Called last, so the callback finds the new list, already preloaded if that option is on.
    if (reloadFacetMapHook())
        reloadFacetMapHook()();
}

void SetReloadFacetMap(std::function<void()> reloadFacetMap)
{
    reloadFacetMapHook() = std::move(reloadFacetMap);
}

} // namespace modFacets
