#include "RecordingFeedback.h"
#include "SampleWorld.h"
#include "TestProfile.h"

#include "core/model/MarkerFacet.h"
#include "gamefiles/FacetBitmap.h"
#include "gamefiles/MapRenderer.h"

#include <QDir>
#include <QDomDocument>
#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString kClassic = QStringLiteral(CORVANDEL_BINARY_DIR "/samplegame/Classic Client");
const QString kResourceSet = QStringLiteral(CORVANDEL_BINARY_DIR "/resources/Corvandel");
const QString kTownPack = kResourceSet + "/Markers/Towns.xml";

// The colours a town is drawn in: its cobblestones and its houses, widened from the sample
// game's radar colours as the renderer widens them.
QSet<QRgb> townColours()
{
    const QByteArray radar = readFile(kClassic + "/radarcol.mul");
    const auto& widen = FacetBitmap::ColorLookup();
    QSet<QRgb> colours;
    for (const qint64 entry : SampleWorld::townRadarEntries()) {
        if (2 * entry + 2 > radar.size())
            continue;
        const quint16 v = qFromLittleEndian<quint16>(radar.constData() + 2 * entry);
        colours.insert(qRgb(int(widen[(v / 1024) & 31]), int(widen[(v / 32) & 31]), int(widen[v & 31])));
    }
    return colours;
}

// The default resource set's town pack, as the build wrote it, read against the Felucca and
// Trammel picture drawn from the sample game the demo draws its maps from.
TEST(SampleTownsTest, EveryTownMarkerStandsOnItsTown)
{
    QDomDocument pack;
    ASSERT_TRUE(pack.setContent(readFile(kTownPack))) << kTownPack.toStdString();
    RecordingFeedback feedback;
    QString mapFile;
    std::optional<FacetBitmap> drawn = MapRenderer::RenderMapData(0, {kClassic}, feedback, mapFile);
    ASSERT_TRUE(drawn);
    const QImage picture = FacetBitmap::ToPicture(std::move(drawn->Data));
    const QSet<QRgb> town = townColours();
    ASSERT_EQ(town.size(), 6);

    int towns = 0;
    for (QDomElement marker = pack.documentElement().firstChildElement("Marker"); !marker.isNull();
         marker = marker.nextSiblingElement("Marker")) {
        const QString name = marker.attribute("Name");
        const QString icon = marker.attribute("Icon");
        // Every place of the pack lies on the one world of Felucca and Trammel.
        EXPECT_LE(core::model::MarkerFacetToMapFacet(core::model::MarkerFacet(marker.attribute("Facet").toLongLong())), 1) << name.toStdString();
        if (icon != "town" && icon != "bank")
            continue;
        towns += icon == "town";
        const int x = marker.attribute("X").toInt(), y = marker.attribute("Y").toInt();
        int off = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                off += !town.contains(picture.pixel(x + dx, y + dy) | 0xff000000u);
        EXPECT_EQ(off, 0) << name.toStdString() << " at " << x << "," << y;
    }
    EXPECT_GE(towns, 8);
}

// A marker whose icon the resource set lacks is never drawn: the packs' icons, the one of quick
// add and of the destination ("OTHER") and the corpse's are all there.
TEST(SampleTownsTest, DefaultResourceSetHoldsEveryIconItsMarkersName)
{
    QSet<QString> named{"OTHER", "CORPSE"};
    const QDir packs(kResourceSet + "/Markers");
    for (const QString& file : packs.entryList({"*.xml"}, QDir::Files)) {
        QDomDocument pack;
        ASSERT_TRUE(pack.setContent(readFile(packs.filePath(file)))) << file.toStdString();
        for (QDomElement marker = pack.documentElement().firstChildElement("Marker"); !marker.isNull();
             marker = marker.nextSiblingElement("Marker"))
            named.insert(marker.attribute("Icon"));
    }
    for (const QString& icon : named) {
        const QImage picture(kResourceSet + "/Icons/" + icon + ".png");
        EXPECT_FALSE(picture.isNull()) << icon.toStdString();
    }
}

} // namespace
