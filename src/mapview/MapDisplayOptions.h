#pragma once

#include "core/settings/Colour.h"
#include "core/settings/SettingOption.h"
#include "mapview/MapKeys.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace core::settings {
class AppSettings;
}

// The map's display options as the settings give them: what LoadSettings reads, in one value.
// Reading records the default of every key that the store does not hold yet.
struct MapDisplayOptions {
    /// Every option from `store`, read in a fixed order.
    static MapDisplayOptions Read(core::settings::AppSettings& store);

    bool mRouteEnabled = true;
    core::settings::Colour mRouteColor;
    qint64 mRouteSize = 3;
    bool CenterOnPlayer = false; // the choice stored; the map's centring starts from it
    bool ShowCoords = false;
    QStringList VisibleMarkers;
    bool ShowPlayerMarker = true;
    bool ShowPlayerHealth = false;
    bool ShowHousing = false;
    double ZoomLevel = 1.0; // as stored: a level the map does not take shows it at 1
    qint64 MarkerOpacity = 0;
    qint64 ZoomDelta = 0;
    bool ShowOthersHealth = false;
    qint64 MaxTrailDistance = 50;
    qint64 trailSize = 3;
    bool TrailEnabled = false;
    bool ScaleMarkers = false;
    bool ScaleMarkersHover = false; // loaded with the marker options; it changes no drawing
    qint64 MarkerSize = 0;
    bool drawAllLabels = false;
    bool hideMarkersDrag = false;
    bool IdleEnabled = false;
    qint64 IdleTime = 5;
    core::settings::Colour IdleColor;
    core::settings::Colour MarkerForegroundColor;
    core::settings::Colour MarkerBackgroundColor;
    QString MarkerFontName = QStringLiteral("System");
    core::settings::Colour ColorTrail;
    core::settings::Colour ColorTrailEnd;
    core::settings::Colour GridColor; // loaded with the map's colours; nothing is drawn with it
    bool RotateMap = false;
};
