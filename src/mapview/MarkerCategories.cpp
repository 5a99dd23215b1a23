/*
 * Keeps the categories the map shows, their saved copy in the settings and the known categories in
 * App::MarkerIDs in step. ShowNewPacks compares the known categories with those recorded before
 * and hands any addition to SetVisible, which rebuilds the shown list as a whole. QuickAdd writes
 * the marker to its pack first and only then calls MakeKnownAndShown, which appends a single name.
 */
#include "mapview/MarkerCategories.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/settings/AppSettings.h"
#include "mapview/MapKeys.h"
#include "mapview/VisibleCategories.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackWriter.h"

#include <QDir>

using core::app::App;
using core::model::MapMarker;
using core::settings::AppSettings;
using core::settings::TextDictionary;

namespace {

const QLatin1Char kSeparator('|');

QStringList knownCategories()
{
    const auto& known = App::instance()->MarkerIDs;
    return known ? known->keys() : QStringList();
}

// The category of quick-added markers: the setting as read, its default when it is blank.
QString quickAddCategory(AppSettings& store)
{
    // Trimming serves only the test for blank; a category with spaces around it is returned as it
    // was read.
    const QString category = MapOptions::QuickAddCategory.text(store);
    return category.trimmed().isEmpty() ? QString(MapOptions::QuickAddCategory.Default) : category;
}

} // namespace

// Both arguments are kept by reference, so the settings and the canvas's list must outlive this
// object.
MarkerCategories::MarkerCategories(AppSettings& store, QStringList& visible) : mStore(store), mVisible(visible) {}

bool MarkerCategories::IsVisible(const QStringList& visible, const QString& category)
{
    return VisibleCategories(visible).contains(category);
}

void MarkerCategories::SetVisible(const TextDictionary<bool>& chosen)
{
    QStringList visible;
    // Walking the known categories, not the chosen ones, gives the list its order and drops chosen
    // names that are not known.
    for (const QString& category : knownCategories())
        if (chosen.contains(category))
            visible << category;
    mVisible = visible;
    save(visible);
}

// A pack put into the resource folder since the last start shows without the user's doing; on
// the first start nothing is new. A category the user hid stays hidden: it is known.
bool MarkerCategories::ShowNewPacks()
{
    // A missing record means the first start, while an empty one means that no pack was known
    // then, so whatever is present now counts as new.
    const bool recorded = mStore.Contains(MapKeys::KnownMarkerPacks);
    const QStringList known =
        recorded ? MapOptions::KnownMarkerPacks.text(mStore).split(kSeparator, Qt::SkipEmptyParts)
                 : QStringList();
    TextDictionary<bool> visible;
    for (const QString& category : std::as_const(mVisible))
        if (!category.isEmpty())
            visible.insert(category, true);
    const QStringList present = knownCategories();
    bool added = false;
    for (const QString& category : present) {
        // With "Banks|Towns" recorded and Banks, Towns and Mines present, only Mines is added;
        // Towns, if hidden, is known and stays hidden.
        if (recorded && !known.contains(category, Qt::CaseInsensitive) && !visible.contains(category)) {
            core::log::LogMessage(QStringLiteral("New marker pack, showing it: ") + category);
            visible.insert(category, true);
            added = true;
        }
    }
    // Without a new pack the shown list and its saved copy are left untouched.
    if (added)
        SetVisible(visible);
    // Written on every call, the first start included, so that the next one has something to
    // compare with. The record is replaced, so a pack that has gone is forgotten and counts as new
    // if it returns.
    MapOptions::KnownMarkerPacks.write(mStore, present.join(kSeparator));
    return added;
}

MarkerCategories::Added MarkerCategories::QuickAdd(const QString& name, core::model::MapPoint at, const QString& icon,
                                                   core::model::FacetID facet)
{
    const QString category = quickAddCategory(mStore);
    if (!Storable(category))
        return {false, QStringLiteral("The marker was not added: its category \"") + category
                           + QStringLiteral("\" holds the character \"|\", which a category name cannot hold.")};
    const QString iconName = icon.isEmpty() ? MapOptions::QuickAddIcon.text(mStore) : icon;
    App& app = *App::instance();
    auto marker = std::make_shared<MapMarker>(at.X, at.Y, core::model::MapFacetToMarkerFacet(facet), iconName, name,
                                              category, app.Icons);
    marker->UserFile = true;
    Added result;
    // When the write fails, Problem holds the reason and the category is neither made known nor
    // shown.
    if (!modGlobal::AddMarkerToFileNew(category, marker, &result.Problem))
        return result;
    result.Stored = true;
    MakeKnownAndShown(category);
    return result;
}

bool MarkerCategories::Storable(const QString& category)
{
    // The categories shown are saved joined by "|": such a name would come back as two.
    return !category.contains(kSeparator);
}

void MarkerCategories::MakeKnownAndShown(const QString& category, Saving saving)
{
    App& app = *App::instance();
    // A category already known keeps the pack path it has.
    if (!app.HasID(category)) {
        // The pack the category would have of its own; the marker itself is in "user.xml".
        if (!app.MarkerIDs)
            app.MarkerIDs = std::make_shared<TextDictionary<QString>>();
        app.MarkerIDs->insert(category,
                              QDir(MarkerPackFile::MarkersFolder()).filePath(category + QStringLiteral(".xml")));
    }
    show(category, saving);
}

void MarkerCategories::show(const QString& category, Saving saving)
{
    // Letter case is ignored, so "banks" is not added beside "Banks".
    if (mVisible.contains(category, Qt::CaseInsensitive))
        return;
    mVisible << category;
    if (saving == Saving::InMemory)
        return;
    QStringList names;
    // Empty names are left out, as each would put a stray "|" into the saved text.
    for (const QString& shown : std::as_const(mVisible))
        if (!shown.isEmpty())
            names << shown;
    save(names);
}

void MarkerCategories::save(const QStringList& names)
{
    MapOptions::VisibleMarkers.write(mStore, names.join(kSeparator));
}
