#pragma once

#include "core/model/MarkerFacet.h"

#include <QImage>
#include <QLatin1String>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace core::model {

class MarkerIcon;

/// The marker icons that markers look their pictures up in (App::Icons in the program).
using MarkerIconList = QList<std::shared_ptr<MarkerIcon>>;

/// The reserved category of the markers the program makes itself (the destination, corpse
/// markers, the place of a marker link): always shown, never offered for editing.
inline constexpr QLatin1String InternalCategory("$Internal$");

// A named point on a facet, drawn with an icon and grouped by category. Shared by reference
// between App::Markers, the map and the windows; its fields are read and written directly.
class MapMarker {
public:
    /// A marker whose picture is the icon of `icons` named `icon`.
    MapMarker(qint64 x, qint64 y, MarkerFacet facet, const QString& icon, const QString& description,
              const QString& identifier, const MarkerIconList& icons);
    /// Reads a marker line: six tab-separated fields, or the older blank-separated form when
    /// the line holds no tab. Throws OutOfBoundsException for a tab line of fewer than six fields
    /// and InvalidArgumentException for an older line without its three numbers.
    MapMarker(const QString& line, const MarkerIconList& icons);

    /// The name of the marker's facet ("Fel/Tram", "Felucca" …).
    QString FacetName() const;
    /// Sets Icon to the picture of the last of `icons` named strIcon (letter case ignored);
    /// leaves it as it was when none is.
    void GetIcon(const MarkerIconList& icons);

    QString strIcon() const { return mstrIcon; }
    /// Stores the icon name and looks its picture up in `icons`.
    void setStrIcon(const QString& name, const MarkerIconList& icons);

    std::optional<QRect> Bounds; // where the map last drew the icon, in view coordinates
    QString Description;
    MarkerFacet Facet;
    QImage Icon;                 // null when no icon carries the name
    QString Identifier;          // the category
    QString Info;
    bool UserFile = false;       // belongs to the user's own pack "user.xml"
    qint64 X = 0;
    qint64 Y = 0;

private:
    void readTabLine(const QString& line, const MarkerIconList& icons);
    void readLegacyLine(const QString& line, const MarkerIconList& icons);

    QString mstrIcon;
};

} // namespace core::model
