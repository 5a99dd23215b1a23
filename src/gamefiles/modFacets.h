#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class MapFacet;

// The facets of the game and where their files lie: the Maps folder of the resource folder,
// the game's client folders and the facets they provide, and the list of facets that have map
// images. Folders are native paths; the empty text stands for none.
namespace modFacets {

/// The last step of the start: makes sure the Maps folder and a client folder are there (the
/// ClientFolderPrompt service asks for one when none is found),
/// draws the facets whose images are missing (and, when the user agrees, those whose game files
/// changed) in the map-drawing window, and goes on with the start (ContinueStartup). UI thread.
void CheckMapsAtStartup();
/// Opens a new map-drawing window for `facets`; when it is done it goes on with the start
/// (`showSplash`) or reloads the maps. Returns once the window is shown.
void StartBuild(const QList<qint64>& facets, bool showSplash);
/// Sets what follows the maps at start-up (the splash window); the start-up chain sets it.
void SetStartupContinuation(std::function<void()> next);
/// The maps are ready at start-up: runs what SetStartupContinuation gave, if anything.
void ContinueStartup();

/// The facet's display name: "Felucca" … "Ter Mur", "Facet N" for any other number.
QString DisplayName(qint64 facetId);

// ---- The Maps folder and the resource folder ----

/// The resource folder's "Maps" folder, whether or not it exists; empty without a resource folder.
QString MapsFolder();
/// Makes sure the Maps folder exists, first letting the user choose a lost custom resource
/// folder again (or take the default one, or quit). UI thread.
void EnsureMapsFolder();
/// Makes `folder` the resource folder, for this run and the next.
void UseResourceFolder(const QString& folder);

// ---- The client folders ----

/// The folder of a path text: trimmed, a Windows path mapped to this machine; empty for an
/// empty or unusable text. The folder need not exist.
QString FolderFromPath(const QString& path);
/// Where the classic client may be installed, in the order of the search.
QList<QString> CandidateUOFolders();
/// Where the Enhanced Client may be installed, in the order of the search.
QList<QString> CandidateECFolders();
/// True for an existing folder that holds a classic source facet file.
bool IsUOFolder(const QString& folder);
/// True for a folder that holds an Enhanced Client facet image.
bool IsECFolder(const QString& folder);
/// The classic client folder: the remembered one while it qualifies, else the first candidate
/// that does (remembered from then on); with `ask`, the one-time question comes last. Empty
/// when none is found.
QString FindUOFolder(bool ask);
/// The Enhanced Client folder, found as the classic one but never asked for; a found folder is
/// remembered only while none is.
QString FindECFolder();
/// Asks the user once per settings file for the client folder; true when a folder was stored.
/// UI thread.
bool AskForClientFolder();
/// Remembers the classic client folder; an empty folder changes nothing.
void SetUOFolder(const QString& folder);
/// Remembers the Enhanced Client folder; an empty folder changes nothing.
void SetECFolder(const QString& folder);
/// Lets the next start ask for the client folder again.
void ResetUOFolderPrompt();

// ---- The facets the client folders provide (ascending, no repeats) ----

/// The facets of the classic source files in `folder`.
QList<qint64> SourceFacetIDs(const QString& folder);
/// The facets of the Enhanced Client facet images in `folder`.
QList<qint64> ECFacetIDs(const QString& folder);
/// The facets of both client folders together.
QList<qint64> AllSourceFacetIDs();
/// True for one to three characters, each "0" to "9".
bool IsDigits(const QString& text);

// ---- The facet list ----

/// The facets that have map images, ascending by number, as the last rebuild found them.
/// Rebuilt on the loader thread at start and on the UI thread after a build, never while
/// another thread reads it.
QList<std::shared_ptr<MapFacet>>& Facets();
/// Rebuilds Facets() and App::enabledMaps from the Maps folder, logging each facet. Never asks.
void RefreshFacetList();
/// The listed facet of number `facetId`; null when it is not listed.
std::shared_ptr<MapFacet> FacetByID(qint64 facetId);
/// Rebuilds the list, preloads it when "PreloadMaps" is on and has the map show its facet anew.
void ReloadMaps();

/// Sets the last step of ReloadMaps: the shown map reloads its facet. The main window sets it
/// for its map (and clears it when it goes); without one nothing is reloaded.
void SetReloadFacetMap(std::function<void()> reloadFacetMap);

// ---- What the images were drawn from, and which facets need drawing ----

/// The facet's source signature: "EC|" and the entry of its Enhanced Client image when that is
/// the source, else the entries of its classic files that exist joined by "|", else empty. An
/// entry is name:length:modification seconds since 1970.
QString SourceSignature(qint64 id);
/// Stores the current signature of each facet under "MapSource_" + id, then saves the settings.
void SaveSignatures(const QList<qint64>& ids);
/// Appends to `toDraw` the source facets whose images (or wanted route grid) are missing or
/// that have no stored signature, and to `changed` the complete ones whose signature differs;
/// ascending. Writes nothing.
void FacetsNeedingBuild(QList<qint64>& toDraw, QList<qint64>& changed);
/// True when the route-grid file exists, is of the current format and covers `facetSize` tiles
/// (RouteGridStep); false without a route-grid step.
bool NavIsCurrent(const QString& file, QSize facetSize);
/// True when both of the facet's pictures are in the Maps folder and were drawn from the game
/// files as they are now (its stored signature is the current one): a build of such a facet
/// needs only its route grid.
bool PicturesCurrent(qint64 id);

} // namespace modFacets
