/*
 * Fills the application object's lists from the resource folder. Run drives the steps in a fixed
 * order, because building a marker uses the icon list and the pack index must exist before a pack
 * is entered in it. The folder-reading steps list their folder through Entries, take it item by
 * item and report through the shared SplashProgress. A stop request is tested between items and
 * between steps and ends the run with neither ready flag nor error. Failures lead to
 * ResourceError, except that a broken pack or a companion program that cannot be opened costs only
 * itself.
 */
#include "startup/ResourceLoader.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/app/ThrownText.h"
#include "core/log/DebugLog.h"
#include "core/model/HouseIconTable.h"
#include "core/model/MapMarker.h"
#include "core/model/MapPictures.h"
#include "core/model/MarkerIcon.h"
#include "core/model/NetworkList.h"
#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "gamefiles/MapFacet.h"
#include "gamefiles/modFacets.h"
#include "startup/LocalizedStrings.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackStream.h"
#include "startup/SplashProgress.h"
#include "startup/StartupKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace {

// The application object has to exist before any loading step runs, since the instance is
// dereferenced directly.
App& app()
{
    return *App::instance();
}

// A missing settings object becomes an exception here, which the handlers of the loading steps
// log, instead of a null dereference.
AppSettings& settings()
{
    if (!app().mySettings)
        throw RuntimeException(QStringLiteral("The settings are not loaded."));
    return *app().mySettings;
}

QString child(const QString& folder, const QString& name)
{
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(QDir::fromNativeSeparators(path)).isDir();
}

QString nativePath(const QFileInfo& entry)
{
    return QDir::toNativeSeparators(entry.absoluteFilePath());
}

// Starts a program, or opens a document with the desktop's program for it.
void openItem(const QString& path)
{
    const QFileInfo item(path);
    // The executable permission decides: such a file runs with its own folder as working
    // directory, and everything else is handed to xdg-open.
    const bool started = item.isExecutable()
                             ? QProcess::startDetached(item.absoluteFilePath(), {}, item.absolutePath())
                             : QProcess::startDetached(QStringLiteral("xdg-open"), {item.absoluteFilePath()});
    // startDetached reports only whether the process could be started; what it does afterwards
    // goes unnoticed here.
    if (!started)
        throw IOException(QStringLiteral("The item could not be opened."));
}

} // namespace

ResourceLoader::ResourceLoader(std::shared_ptr<SplashProgress> progress)
    : RefreshFacetList(&modFacets::RefreshFacetList), mProgress(std::move(progress))
{
}

QString ResourceLoader::NameField(const QString& name, int index)
{
    // "oak.png" gives "oak" and "png"; "custom", having no dot, gives "custom" and an empty field
    // 1.
    const QStringList fields = name.split(QLatin1Char('.'));
    return index < fields.size() ? fields.at(index) : QString();
}

bool ResourceLoader::IsPictureName(const QString& name)
{
    // The second field counts, not the last: "roof.old.png" has "old" there and is no picture,
    // whereas "roof.png.bak" is taken as one.
    return NameField(name, 1).compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

// The order in which the folder's names sort, letters in any case, as the program's packs and
// icons have always been listed.
QFileInfoList ResourceLoader::Entries(const QString& folder)
{
    // A missing folder is treated like an empty one, so callers can pass optional folders such as
    // "custom" unchecked.
    if (!isFolder(folder))
        return {};
    return QDir(QDir::fromNativeSeparators(folder))
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name | QDir::IgnoreCase);
}

void ResourceLoader::Run()
{
    try {
        // Starts empty for each run and must exist before LoadMarkers, since loadPack inserts
        // through this pointer.
        app().MarkerIDs = std::make_shared<TextDictionary<QString>>();
        if (!isFolder(app().fResource())) {
            ResourceError();
            return;
        }
        // On false either LoadMaps has already published its error or a stop was asked for, so
        // nothing is reported here.
        if (!LoadMaps())
            return;
        // Icons come before markers because loadPack hands App::Icons to each marker it builds.
        const std::function<void()> steps[] = {[this] { LoadHouses(); }, [this] { LoadIcons(); },
                                               [this] { LoadMarkers(); }, [this] { LoadOverlays(); }};
        for (const auto& step : steps) {
            if (stopping())
                return;
            step();
        }
        // A stop during the last step leaves its loop early with a partly filled list; without
        // this test the ready flag would still be set.
        if (stopping())
            return;
        mProgress->setStatus(LocalizedStrings::LoadingNetworks());
        app().Networks = core::model::LoadNetworks(app().fResource(), app().mySettings.get(), app().SelectedNetwork);
        core::log::LogMessage(QStringLiteral("Signaling main window."));
        // Set before the companion program is started, so that its launch cannot hold back the
        // finished loading.
        mProgress->setReady();
        LaunchAppSettings();
        return;
    } catch (...) {
        core::log::LogMessage(QStringLiteral("Loading failed: ") + ThrownText(QStringLiteral("unknown error"), true));
    }
    // An exception that arrives after the ready flag was set comes from the companion program's
    // launch and must not turn a finished loading into a resource error.
    if (!mProgress->isReady())
        ResourceError();
}

bool ResourceLoader::LoadMaps()
{
    core::log::LogMessage(QStringLiteral("Locating Map Files."));
    mProgress->setStatus(LocalizedStrings::LocatingMaps());
    RefreshFacetList();
    if (modFacets::Facets().isEmpty()) {
        core::log::LogMessage(QStringLiteral("Error locating map files."));
        ResourceError();
        return false;
    }
    try {
        // With preloading off, a non-empty facet list is enough and no pictures are read here.
        if (!CoreOptions::PreloadMaps.boolean(settings()))
            return true;
        for (const auto& facet : modFacets::Facets()) {
            if (stopping())
                return false;
            mProgress->setStatus(LocalizedStrings::LoadingFacet() + QLatin1Char(' ') + facet->Name + QStringLiteral("..."));
            core::log::LogMessage(QStringLiteral("Preloading ") + facet->Name);
            facet->Preload();
            // A facet still unloaded after Preload is turned into an exception, so both kinds of
            // failure share the log line and the ResourceError below.
            if (!facet->isLoaded())
                throw IOException(QStringLiteral("The pictures of ") + facet->Name + QStringLiteral(" cannot be read."));
        }
        return true;
    } catch (const std::exception&) {
        core::log::LogMessage(QStringLiteral("Preloading failed: ") + ThrownText(QString()));
    }
    // Reached only from the handler, since every path through the try block returns or throws.
    ResourceError();
    return false;
}

void ResourceLoader::LoadHouses()
{
    mProgress->setStatus(LocalizedStrings::LoadingClassicHouses());
    // Created before the folder test, so that App::HouseIcons is an empty table and not a null
    // pointer when the folders are missing.
    app().HouseIcons = std::make_shared<HouseIconTable>();
    const QString icons = child(app().fResource(), QStringLiteral("Icons"));
    const QString houses = child(icons, QStringLiteral("houses"));
    if (!isFolder(icons) || !isFolder(houses))
        return;
    // The "custom" subfolder is itself an entry of this listing; without a "png" field it is
    // passed over, and its contents are read by the second call.
    loadHousesFrom(houses);
    mProgress->setStatus(LocalizedStrings::LoadingCustomHouses());
    loadHousesFrom(child(houses, QStringLiteral("custom")));
}

void ResourceLoader::loadHousesFrom(const QString& folder)
{
    const QFileInfoList entries = Entries(folder);
    mProgress->setProgressMax(entries.size());
    HouseIconTable& table = *app().HouseIcons;
    for (qsizetype i = 0; i < entries.size() && !stopping(); ++i) {
        const QString name = entries.at(i).fileName();
        core::log::LogMessage(QStringLiteral("Found House Icon: ") + name);
        if (IsPictureName(name))
            table.insert(NameField(name, 0), core::model::OpenPNG(nativePath(entries.at(i))));
        // Entries that are no pictures advance the progress too, because the maximum counts the
        // whole listing.
        mProgress->setProgress(i + 1);
    }
}

void ResourceLoader::LoadIcons()
{
    mProgress->setStatus(QStringLiteral("Loading Marker Icons..."));
    const QString icons = child(app().fResource(), QStringLiteral("Icons"));
    if (!isFolder(icons))
        return;
    const QFileInfoList entries = Entries(icons);
    mProgress->setProgressMax(entries.size());
    for (qsizetype i = 0; i < entries.size() && !stopping(); ++i) {
        const QString name = entries.at(i).fileName();
        // The double-size pictures belong to the icon of the same name without "_2x".
        if (name.contains(QLatin1String("_2x"), Qt::CaseInsensitive))
            continue;
        core::log::LogMessage(QStringLiteral("Found Icon: ") + name);
        if (IsPictureName(name)) {
            const QString iconName = NameField(name, 0);
            app().Icons.append(std::make_shared<MarkerIcon>(iconName, iconName, core::model::OpenPNG(nativePath(entries.at(i)))));
        }
        // Takes the entry's position, not a count of icons, so skipped double-size pictures are
        // made up for later: with entry 2 of 3 skipped, progress goes from 1 to 3.
        mProgress->setProgress(i + 1);
    }
}

void ResourceLoader::LoadMarkers()
{
    mProgress->setStatus(QStringLiteral("Loading Markers..."));
    const QString folder = MarkerPackFile::MarkersFolder();
    if (!isFolder(folder))
        return;
    core::log::LogMessage(QStringLiteral("Loading Markers from: ") + folder);
    const QFileInfoList entries = Entries(folder);
    mProgress->setProgressMax(entries.size());
    // Positions are passed counting from 1, to match the maximum set above.
    for (qsizetype i = 0; i < entries.size() && !stopping(); ++i)
        loadPack(entries.at(i), i + 1, entries.size());
}

void ResourceLoader::loadPack(const QFileInfo& entry, qint64 position, qint64 count)
{
    const QString name = entry.fileName();
    // Entries lists hidden files as well, so names starting with a dot are turned away here.
    if (name.startsWith(QLatin1Char('.')) || name.right(3).compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        return;
    const QString path = nativePath(entry);
    // Drops the dot and the ending: "towns.xml" has 9 characters, and its first 5 give "towns".
    const QString base = name.left(name.size() - 4);
    core::log::LogMessage(QStringLiteral("Loading Marker XML: ") + name);
    mProgress->setStatus(QStringLiteral("Loading [") + base + QLatin1Char(']'));

    // Read piece by piece: a pack of a few hundred thousand markers is never held whole. Its
    // markers count only once all of it has been read.
    const bool userPack = name.compare(MarkerPackFile::UserPackName(), Qt::CaseInsensitive) == 0;
    App& a = app();
    QString pack;
    QList<std::shared_ptr<MapMarker>> markers;
    QStringList ownCategories; // the user's markers' own categories, in file order
    QString reason;
    // The first callback takes the pack's name from the root element and the second passes it to
    // CategoryOf, so the root has to be delivered before its children.
    const bool read = MarkerPackStream::ReadElements(
        path, [&](const QXmlStreamAttributes& root) { pack = root.value(QLatin1String("Name")).toString(); },
        [&](const QXmlStreamAttributes& e, const QString& text) {
            auto marker = std::make_shared<MapMarker>(
                MarkerPackStream::NumberOf(e, QLatin1String("X")), MarkerPackStream::NumberOf(e, QLatin1String("Y")),
                MarkerFacet(MarkerPackStream::NumberOf(e, QLatin1String("Facet"))), e.value(QLatin1String("Icon")).toString(),
                e.value(QLatin1String("Name")).toString(), MarkerPackStream::CategoryOf(e, pack, userPack), a.Icons);
            if (userPack) {
                marker->UserFile = true;
                // Only a category written on the element itself is collected; one that CategoryOf
                // had to supply is not entered under the user's file.
                if (!e.value(QLatin1String("Identifier")).isEmpty())
                    ownCategories << marker->Identifier;
            }
            marker->Info = text;
            markers.append(std::move(marker));
        },
        &reason);
    // Only this pack is lost: the local lists are dropped, the error is raised, and LoadMarkers
    // goes on with the next file.
    if (!read) {
        core::log::LogMessage(QStringLiteral("Error loading marker file."));
        core::log::RaiseError(QStringLiteral("Could Not Load XML File: ") + path + QStringLiteral("\n\nError: 1 (") + reason
                              + QLatin1Char(')'));
        mProgress->setProgress(position);
        return;
    }
    core::log::LogMessage(QStringLiteral("Loading pack ") + pack + QLatin1Char('[') + QString::number(markers.size())
                          + QLatin1Char(']'));
    // Built in one go: a "%" in the file name is no place marker of the text.
    mProgress->setStatus(QStringLiteral("Loading [") + base + QLatin1Char(' ') + QString::number(position + 1)
                         + QLatin1Char('/') + QString::number(count + 1) + QLatin1Char(']'));

    // The categories of the user's own markers are known from the first file that brings them.
    for (const QString& category : std::as_const(ownCategories)) {
        // The list can hold a category once per marker; this test also keeps the repeats from
        // being inserted again.
        if (!a.HasID(category))
            a.MarkerIDs->insert(category, path);
    }
    a.Markers.reserve(a.Markers.size() + markers.size());
    for (auto& marker : markers)
        a.Markers.append(std::move(marker));
    // Of two packs with the same Name, the first in the order of Entries keeps the entry, so
    // "a.xml" goes before "B.xml".
    if (!userPack && !a.HasID(pack))
        a.MarkerIDs->insert(pack, path);
    mProgress->setProgress(position);
}

void ResourceLoader::LoadOverlays()
{
    mProgress->setStatus(QStringLiteral("Loading Overlays..."));
    const QString resource = app().fResource();
    // An empty folder name would make the path below relative to the working directory.
    if (resource.isEmpty())
        return;
    const QString folder = child(resource, QStringLiteral("Overlays"));
    core::log::LogMessage(QStringLiteral("Loading Overlays from: ") + folder);
    const QFileInfoList entries = Entries(folder);
    mProgress->setProgressMax(entries.size());
    // Fetched before the loop, so missing settings end the step before an overlay enters the list.
    AppSettings& store = settings();
    for (qsizetype i = 0; i < entries.size() && !stopping(); ++i) {
        const QString name = entries.at(i).fileName();
        mProgress->setStatus(QStringLiteral("Loading ") + name + QStringLiteral("..."));
        auto overlay = std::make_shared<Overlay>(nativePath(entries.at(i)));
        // The list shares this object, so the options set below reach the listed overlay as well.
        app().AllOverlays.append(overlay);
        // The file name with its extension is part of the key: "roads.png" reads
        // "overlay_roads.png_enabled", so a renamed file no longer finds its old options.
        overlay->Enabled = StartupOptions::OverlayEnabled.boolean(store, name);
        overlay->Order = StartupOptions::OverlayOrder.integer(store, name);
        overlay->OverrideColor = StartupOptions::OverlayOverrideColor.boolean(store, name);
        overlay->OverrideColorValue = StartupOptions::OverlayColor.read(store, name);
        mProgress->setProgress(i + 1);
    }
}

void ResourceLoader::ResourceError()
{
    const QString chosen = QDir::cleanPath(QDir::fromNativeSeparators(app().fResource()));
    const QString standard = QDir::cleanPath(QDir::fromNativeSeparators(App::DefaultResourcePath()));
    // Cleaning makes "/data/res/" and "/data/res" equal, and a difference in letters' case alone
    // still counts as the standard folder.
    if (chosen.compare(standard, Qt::CaseInsensitive) != 0) {
        mProgress->setError(true, QStringLiteral("It looks like your resource directory is invalid, would you like to select it now?"));
        return;
    }
    // The notice below tells the user to choose the folder when asked, which needs the question
    // reset first. A failed reset is only logged, so the notice still appears.
    try {
        modFacets::ResetUOFolderPrompt();
    } catch (const RuntimeException& error) {
        core::log::LogMessage(QStringLiteral("Could not reset the Ultima Online folder question: ") + error.message());
    }
    mProgress->setError(false, QStringLiteral("No maps are available yet. Corvandel draws its maps from your Ultima Online "
                                              "Classic files. Please relaunch Corvandel and choose your Ultima Online "
                                              "Classic folder when asked."));
}

void ResourceLoader::LaunchAppSettings()
{
    // Declared outside the try block so that the handler can log it; it is still empty when
    // reading the settings fails first.
    QString path;
    try {
        if (!StartupOptions::LaunchApp.boolean(settings()))
            return;
        path = StartupOptions::LaunchAppPath.text(settings());
        if (!App::IsSupportedNativePath(path))
            throw UnsupportedFormatException(QStringLiteral("The path is not a full path."));
        const QFileInfo item(QDir::fromNativeSeparators(path));
        // A path that leads to nothing or to a folder ends quietly, without the log line that an
        // unsupported path gets.
        if (!item.exists() || item.isDir())
            return;
        openItem(item.absoluteFilePath());
    } catch (const RuntimeException& error) {
        core::log::LogMessage(QStringLiteral("Failed to launch additional application: ") + path
                              + QStringLiteral(", Message: ") + error.message());
    }
}
