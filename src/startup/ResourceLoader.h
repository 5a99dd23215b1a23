#pragma once

#include <QFileInfoList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class SplashProgress;

// The splash window's loading work, run on its loader thread: the facet list, the house
// pictures, the marker icons, the marker packs, the overlays and the networks, in that order,
// into the application object's lists; then the ready flag and the companion program. It
// touches no widget: everything the splash shows passes through the SplashProgress.
class ResourceLoader {
public:
    explicit ResourceLoader(std::shared_ptr<SplashProgress> progress);

    /// Rebuilds the facet list (modFacets::RefreshFacetList unless a test gives another).
    std::function<void()> RefreshFacetList;

    /// The whole loading sequence. Never throws: an error is logged and reported as a
    /// resource error. Ends early, with neither flag nor error, once asked to stop.
    void Run();
    /// Asks Run to end after the item it is on.
    void RequestStop() { mStop.store(true, std::memory_order_relaxed); }

    /// The facet list and, when "PreloadMaps" is on, every facet's pictures. False after a
    /// resource error.
    bool LoadMaps();
    /// App::HouseIcons from "Icons/houses", then "Icons/houses/custom".
    void LoadHouses();
    /// App::Icons from "Icons", leaving out names holding "_2x".
    void LoadIcons();
    /// App::Markers and App::MarkerIDs from the packs in "Markers".
    void LoadMarkers();
    /// App::AllOverlays from "Overlays", each with its options from the settings.
    void LoadOverlays();
    /// Publishes the error that ends loading: an offer to choose another folder for a
    /// resource folder the user chose, the "no maps yet" notice for the default one.
    void ResourceError();
    /// Opens the program of "LaunchAppPath" when "LaunchApp" is on; a failure is only logged.
    void LaunchAppSettings();

    /// The `index`th field (0 or 1) of a file name split at ".": the text before the first
    /// "." (the whole name without one), the text between the first and the second.
    static QString NameField(const QString& name, int index);
    /// True when the name's second field is "png", letters in any case.
    static bool IsPictureName(const QString& name);
    /// The entries of `folder` (files and folders alike, hidden ones too), by name; none for a
    /// folder that does not exist.
    static QFileInfoList Entries(const QString& folder);

private:
    bool stopping() const { return mStop.load(std::memory_order_relaxed); }
    void loadHousesFrom(const QString& folder);
    void loadPack(const QFileInfo& entry, qint64 position, qint64 count);

    std::shared_ptr<SplashProgress> mProgress;
    std::atomic<bool> mStop{false};
};
