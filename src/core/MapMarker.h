#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <optional>

// A named point on a facet, drawn with an icon and grouped by category. Shared by reference
// between App::Markers, the map and the windows; its fields are read and written directly.
class MapMarker {
public:
    MapMarker(qint64 x, qint64 y, qint64 facet, const QString& icon, const QString& description,
              const QString& identifier);
    /// Reads a marker line: six tab-separated fields, or the older blank-separated form when
    /// the line holds no tab. Throws OutOfBoundsException for a tab line of fewer than six fields
    /// and InvalidArgumentException for an older line without its three numbers.
    explicit MapMarker(const QString& line);

    /// The name of the marker's facet ("Fel/Tram", "Felucca" …).
    QString FacetName() const;
    /// Sets Icon to the picture of the last of App's icons named strIcon (letter case ignored);
    /// leaves it as it was when none is.
    void GetIcon();

    QString strIcon() const { return mstrIcon; }
    /// Stores the icon name and looks its picture up.
    void setStrIcon(const QString& name);

    std::optional<QRect> Bounds; // where the map last drew the icon, in view coordinates
    QString Description;
    qint64 Facet = 0;            // a MarkerFacet
    QImage Icon;                 // null when no icon carries the name
    QString Identifier;          // the category
    QString Info;
    bool UserFile = false;       // belongs to the user's own pack "user.xml"
    qint64 X = 0;
    qint64 Y = 0;

private:
    void readTabLine(const QString& line);
    void readLegacyLine(const QString& line);

    QString mstrIcon;
};
