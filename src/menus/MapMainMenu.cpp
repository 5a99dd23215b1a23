#include "menus/MapMainMenu.h"

MapMainMenu::MapMainMenu(MapCanvas& map) : mMap(map) {}

const QStringList& MapMainMenu::Titles()
{
    static const QStringList titles{QStringLiteral("File"), QStringLiteral("Find"), QStringLiteral("Markers"),
                                    QStringLiteral("View"), QStringLiteral("Go")};
    return titles;
}
