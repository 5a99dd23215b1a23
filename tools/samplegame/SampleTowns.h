#pragma once

#include "SampleWorld.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// The places of the default resource set's town pack "Towns.xml" in the sample world of
// Felucca and Trammel: its towns, a bank, two moongates and a ruin. The sample game's world is
// built around these towns and the build writes the pack from the same list, so every marker
// stands on what it names.
namespace SampleTowns {

struct Place {
    QString name;
    qint64 x = 0;
    qint64 y = 0;
    QString icon;       // "town" for the towns the world is built around
    qint64 facet = 0;   // the marker's facet number (0 both, 1 Felucca, 2 Trammel)
    QString info;       // the marker's extra text; empty for none
};

/// Every place of the pack, in its order.
const std::vector<Place>& Places();

/// The town sites of the Felucca and Trammel world: one per place whose icon is "town".
std::vector<SampleWorld::TownSite> TownSites();

/// The town pack of the places: root "Pack" named "Towns", one "Marker" per place.
QByteArray PackXml();

} // namespace SampleTowns
