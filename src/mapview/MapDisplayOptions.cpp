#include "mapview/MapDisplayOptions.h"

#include "core/settings/AppSettings.h"
#include "core/settings/ColorSetting.h"
#include "core/settings/SettingKeys.h"
#include "mapview/MapKeys.h"

#include <algorithm>

using core::settings::AppSettings;
using core::settings::Colour;
namespace Keys = core::settings::Keys;

Colour MapDisplayOptions::ColorValue(AppSettings& store, const QString& prefix, int red, int green, int blue,
                                     int alpha)
{
    return core::settings::GetColorValue(store, prefix, red, green, blue, alpha);
}

Colour MapDisplayOptions::ColorValue(AppSettings& store, const ColourOption& option)
{
    return ColorValue(store, option.Prefix, option.Red, option.Green, option.Blue, option.Alpha);
}

QString MapDisplayOptions::PlayerFontName(AppSettings& store)
{
    return store.GetText(MapKeys::PlayerFontName, QStringLiteral("System"));
}

qint64 MapDisplayOptions::PlayerFontSize(AppSettings& store)
{
    return store.GetInteger(MapKeys::PlayerFontSize, QStringLiteral("10"));
}

MapDisplayOptions MapDisplayOptions::Read(AppSettings& store)
{
    const auto flag = [&](QLatin1String key, const char* fallback) {
        return store.GetBoolean(key, QLatin1String(fallback));
    };
    const auto number = [&](QLatin1String key, const char* fallback) {
        return store.GetInteger(key, QLatin1String(fallback));
    };
    const auto colour = [&](QLatin1String prefix, int red, int green, int blue, int alpha) {
        return ColorValue(store, prefix, red, green, blue, alpha);
    };

    MapDisplayOptions o;
    o.mRouteEnabled = flag(MapKeys::RouteEnabled, "True");
    o.mRouteColor = colour(MapKeys::RouteColor, 64, 160, 255, 0);
    o.mRouteSize = std::max<qint64>(1, number(MapKeys::RouteSize, "3"));
    o.CenterOnPlayer = flag(Keys::CenterOnPlayer, "True");
    o.ShowCoords = flag(MapKeys::ShowCoords, "True");
    const QString visible = store.GetText(MapKeys::VisibleMarkers, QString());
    o.VisibleMarkers = visible.isEmpty() ? QStringList() : visible.split(QLatin1Char('|'));
    o.ShowPlayerMarker = flag(MapKeys::ShowPlayerMarker, "True");
    o.ShowPlayerHealth = flag(MapKeys::ShowPlayerHealth, "True");
    o.ShowHousing = flag(MapKeys::ShowHousing, "True");
    o.ZoomLevel = store.GetReal(MapKeys::ZoomLevel, QStringLiteral("1.0"));
    o.MarkerOpacity = number(MapKeys::MarkerTrans, "100");
    o.ZoomDelta = number(MapKeys::ZoomDelta, "10");
    o.ShowOthersHealth = flag(MapKeys::ShowOthersHealth, "True");
    o.MaxTrailDistance = number(MapKeys::MaxTrail, "50");
    o.trailSize = number(MapKeys::TrailSize, "3");
    o.TrailEnabled = flag(MapKeys::TrailEnabled, "False");
    o.ScaleMarkers = flag(MapKeys::ScaleMarkers, "True");
    o.MarkerSize = number(MapKeys::MarkerSize, "16");
    o.drawAllLabels = flag(MapKeys::MarkersLabelsOn, "False");
    o.hideMarkersDrag = flag(MapKeys::HideMarkersDrag, "False");
    o.IdleEnabled = flag(MapKeys::IdleEnabled, "False");
    o.IdleTime = number(MapKeys::IdleTime, "5");
    o.IdleColor = colour(MapKeys::IdleColor, 160, 72, 0, 0);
    o.MarkerForegroundColor = colour(MapKeys::MarkerForegroundColor, 255, 255, 255, 0);
    o.MarkerBackgroundColor = colour(MapKeys::MarkerBackgroundColor, 0, 0, 0, 155);
    o.MarkerFontName = store.GetText(MapKeys::MarkerFontName, QStringLiteral("System"));
    o.ColorTrail = ColorValue(store, MapColours::Trail);
    o.ColorTrailEnd = ColorValue(store, MapColours::TrailEnd);
    o.RotateMap = flag(MapKeys::RotateMap, "False");
    return o;
}
