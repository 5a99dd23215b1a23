/*
 * Decides which facets have up-to-date pictures and which must be built. A facet counts as current
 * when its images exist, its route grid is current where one is wanted, and the source signature
 * stored in the settings equals the one computed now. FacetsNeedingBuild sorts the remaining ones
 * into incomplete and changed, while PicturesCurrent answers for one facet and leaves the route
 * grid aside.
 */
#include "gamefiles/modFacets.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetSourceFiles.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/GameFileKeys.h"
#include "gamefiles/RouteGridStep.h"

#include <QFileInfo>

using namespace core::app;
using namespace core::settings;

namespace modFacets {
namespace {

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Both JPEG images of the facet are in the Maps folder.
bool imagesPresent(const QString& maps, const QString& word)
{
    return exists(maps) && !word.isEmpty() && exists(UOFiles::ChildPath(maps, word + QStringLiteral(".jpg")))
        && exists(UOFiles::ChildPath(maps, word + QStringLiteral("_rot.jpg")));
}

// The size the converter builds the facet's route grid at, worked out from the length of its
// map data without reading it; empty when the data cannot be read, so that no grid is current.
QSize routeGridSize(const QString& classic, qint64 id)
{
    try {
        const std::optional<qint64> length = UOFiles::MapDataLength(classic, id, false);
        // Whole blocks are counted: 89915392 bytes / 196 = 458752 blocks, which for facet 0 gives
        // 7168 x 4096 tiles.
        return length ? UOFiles::FacetTileSize(id, *length / UOFiles::MapBlockBytes) : QSize();
    } catch (const RuntimeException&) {
        return {};
    }
}

} // namespace

// False when no route step is installed, as nothing can then judge the grid file.
bool NavIsCurrent(const QString& file, QSize facetSize)
{
    const std::shared_ptr<RouteGridStep> routes = RouteGridStep::Installed();
    return routes && routes->IsCurrent(file, facetSize);
}

bool PicturesCurrent(qint64 id)
{
    if (!imagesPresent(MapsFolder(), UOFiles::FacetName(id)))
        return false;
    const QString stored = GameFileOptions::MapSource.text(*App::instance()->mySettings, QString::number(id));
    // An empty stored signature means there is no record of what the images were drawn from, so
    // existing images alone do not make the facet current.
    return !stored.isEmpty() && stored.compare(SourceSignature(id), Qt::CaseInsensitive) == 0;
}

// Appends to both lists without clearing them, so the caller passes empty lists for a fresh
// answer. A facet lands in at most one list per pass: toDraw when something is incomplete or no
// signature is stored, changed when all is there but the signature differs, neither when it is
// current.
void FacetsNeedingBuild(QList<qint64>& toDraw, QList<qint64>& changed)
{
    AppSettings& settings = *App::instance()->mySettings;
    const QString maps = MapsFolder();
    const QString classic = FindUOFolder(false);
    const std::shared_ptr<RouteGridStep> routes = RouteGridStep::Installed();
    for (const qint64 id : AllSourceFacetIDs()) {
        const QString stored = GameFileOptions::MapSource.text(settings, QString::number(id));
        const QString word = UOFiles::FacetName(id);
        const bool images = imagesPresent(maps, word);
        // A grid is demanded only if it could be built: a step is installed, the option is on and
        // the classic folder has map data. Without these the images alone decide, or the facet
        // would be reported as incomplete on every call. The test of routes also guards its use in
        // the next statement.
        const bool routesWanted = images && routes
            && GameFileOptions::GenerateRoutes.boolean(settings)
            && !classic.isEmpty() && UOFiles::HasMapData(classic, id);
        const bool complete = routesWanted
            ? NavIsCurrent(UOFiles::ChildPath(maps, routes->FileName(word)), routeGridSize(classic, id))
            : images;
        if (complete && !stored.isEmpty()) {
            // The signature is computed only for complete facets, since incomplete ones are drawn
            // whatever it says.
            if (stored.compare(SourceSignature(id), Qt::CaseInsensitive) != 0)
                changed << id;
        } else {
            toDraw << id;
        }
    }
}

} // namespace modFacets
