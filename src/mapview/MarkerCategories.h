#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"
#include "core/settings/TextDictionary.h"

#include <QString>
#include <QStringList>

namespace core::settings {
class AppSettings;
}

// The marker categories the map shows: the list the canvas holds, saved as "VisibleMarkers"
// (the names joined by "|"), beside the known categories, the keys of App::MarkerIDs in their
// order. Names compare without regard to letter case. The canvas asks it and repaints.
class MarkerCategories {
public:
    /// Works on `visible`, the canvas's list, and saves into `store`.
    MarkerCategories(core::settings::AppSettings& store, QStringList& visible);

    /// True when markers of `category` are shown with `visible` chosen: a chosen one or
    /// InternalCategory.
    static bool IsVisible(const QStringList& visible, const QString& category);
    /// Shows exactly the known categories that are keys of `chosen`, in the known order, and
    /// saves them.
    void SetVisible(const core::settings::TextDictionary<bool>& chosen);
    /// Shows the known categories that were not known at the last start ("KnownMarkerPacks";
    /// none on the first start), then records every known category; true when it showed any.
    bool ShowNewPacks();

    /// False for a name the saved list could not hold: one holding "|".
    static bool Storable(const QString& category);
    /// Whether a change of the categories shown is saved as "VisibleMarkers".
    enum class Saving { Saved, InMemory };
    /// Makes `category` known (App::MarkerIDs, with the pack of its own name it would have)
    /// when it is new, and shows it; the imports show it in memory only.
    void MakeKnownAndShown(const QString& category, Saving saving = Saving::Saved);

    /// The result of a quick add: the marker was stored, or why it was not.
    struct Added {
        bool Stored = false;
        QString Problem; // for the user, when not stored
    };
    /// Stores a marker of the user's own named `name` at `at` on `facet` with icon `icon`
    /// ("quickaddicon" when empty) in the user's pack, in the category "quickaddcategory",
    /// makes that category known and shows it. A category holding "|", which the saved list
    /// could not hold, and a pack that cannot be written add nothing.
    Added QuickAdd(const QString& name, core::model::MapPoint at, const QString& icon, core::model::FacetID facet);

private:
    /// Appends `category` unless it is shown, and saves the list when asked to.
    void show(const QString& category, Saving saving);
    void save(const QStringList& names);

    core::settings::AppSettings& mStore;
    QStringList& mVisible;
};
