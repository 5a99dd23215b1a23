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

/// A colour option: the prefix of its four channel keys and the channels it has while the
/// settings hold none. The map and the settings window read a colour with the same one.
using ColourOption = core::settings::ColourSetting;

// The colour options whose first-run value more than one reader needs.
namespace MapColours {
// The trail is solid where the character stands and fades out toward its oldest end.
inline constexpr ColourOption Trail{MapKeys::Trail, 245, 185, 65, 0};
inline constexpr ColourOption TrailEnd{MapKeys::TrailEnd, 245, 185, 65, 255};
} // namespace MapColours

// The map's display options as the settings give them: what LoadSettings reads, in one value.
// Reading records the default of every key that the store does not hold yet.
struct MapDisplayOptions {
    /// Every option from `store`, read in a fixed order.
    static MapDisplayOptions Read(core::settings::AppSettings& store);
    /// The colour stored under prefix + "_red", "_green", "_blue" and "_alpha", each channel
    /// defaulting to the value given.
    static core::settings::Colour ColorValue(core::settings::AppSettings& store, const QString& prefix, int red,
                                             int green, int blue, int alpha);
    static core::settings::Colour ColorValue(core::settings::AppSettings& store, const ColourOption& option);
    /// The own member's label font, which is read afresh at every use: "PlayerFontName"
    /// ("System", the platform's font) and "PlayerFontSize" (10).
    static QString PlayerFontName(core::settings::AppSettings& store);
    static qint64 PlayerFontSize(core::settings::AppSettings& store);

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
    bool RotateMap = false;
};
