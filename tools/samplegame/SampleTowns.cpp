/*
 * Holds one list of named places and derives two things from it: the town sites a world is built
 * around and the XML marker pack. Both go through Places(), so a changed coordinate moves the town
 * and its marker together.
 */
#include "SampleTowns.h"

#include <QXmlStreamWriter>

namespace SampleTowns {
namespace {

// How far each town reaches from its centre, in tiles.
constexpr qint64 kTownHalf = 28;

// Serves both as the icon text in the pack and as the test that picks out town sites, so changing
// it keeps the two in step.
const QString kTown = QStringLiteral("town");

} // namespace

// The towns stand on dry land of the world's seed (1001), far enough apart for their squares.
const std::vector<Place>& Places()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The bank lies 7 and 16 tiles from Harrowmere's centre, inside that town's square of
    // reach 28.
    static const std::vector<Place> places = {
        {QStringLiteral("Harrowmere"), 1434, 1699, kTown, 0, {}},
        {QStringLiteral("Harrowmere Bank"), 1427, 1683, QStringLiteral("bank"), 0, {}},
        {QStringLiteral("Saltreach"), 1835, 2675, kTown, 0, {}},
        {QStringLiteral("Greywater"), 2723, 674, kTown, 0, {}},
        {QStringLiteral("Copperfall"), 2477, 407, kTown, 0, {}},
        {QStringLiteral("Lunar Isle"), 4438, 1022, kTown, 0, {}},
        {QStringLiteral("Elmshade"), 582, 989, kTown, 0, {}},
        {QStringLiteral("Fenwick Harbour"), 2232, 1202, kTown, 0, {}},
        {QStringLiteral("Harrowmere Gate"), 1336, 1997, QStringLiteral("moongate"), 0, {}},
        {QStringLiteral("Saltreach Gate"), 1828, 2948, QStringLiteral("moongate"), 0, {}},
        {QStringLiteral("Old Keep Ruins"), 3182, 3382, QStringLiteral("ruins"), 1,
         QStringLiteral("The ruin stands only in the dark world.")},
        {QStringLiteral("Pilgrims' Rest"), 3604, 2190, kTown, 2, {}},
    };
    return places;
}

// Facet is not looked at, so Pilgrims' Rest yields a site although its marker belongs to facet 2.
// Of the twelve places eight become sites; the bank, gates and ruins are markers only.
std::vector<SampleWorld::TownSite> TownSites()
{
    std::vector<SampleWorld::TownSite> sites;
    for (const Place& place : Places())
        if (place.icon == kTown)
            sites.push_back({place.x, place.y, kTownHalf});
    return sites;
}

QByteArray PackXml()
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeComment(QStringLiteral(" Written by the build from tools/samplegame/SampleTowns.cpp; edit the list there. "));
    xml.writeStartElement(QStringLiteral("Pack"));
    xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("Towns"));
    xml.writeAttribute(QStringLiteral("Revision"), QStringLiteral("1.0"));
    for (const Place& place : Places()) {
        xml.writeStartElement(QStringLiteral("Marker"));
        xml.writeAttribute(QStringLiteral("Name"), place.name);
        xml.writeAttribute(QStringLiteral("X"), QString::number(place.x));
        xml.writeAttribute(QStringLiteral("Y"), QString::number(place.y));
        xml.writeAttribute(QStringLiteral("Icon"), place.icon);
        xml.writeAttribute(QStringLiteral("Facet"), QString::number(place.facet));
        // Text must follow the attributes, since the writer closes the start tag once characters
        // are written.
        if (!place.info.isEmpty())
            xml.writeCharacters(place.info);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

} // namespace SampleTowns
