// Makes the sample game installation the demo profile draws its maps from: a classic client
// folder with map, statics, radar-colour and tile-data files for all six facets at their real
// sizes (some as UOP containers, some as MUL files, one with a run-length facet image) and an
// Enhanced Client folder with one DDS facet image and the "logs" folder of its position log.
//
//   make_sample_game <output folder>

#include "GameFileWriters.h"
#include "SampleTowns.h"
#include "SampleWorld.h"

#include "gamefiles/FacetBitmap.h"
#include "gamefiles/MapRenderer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <future>
#include <stdexcept>
#include <vector>

namespace {

enum class Form { Container, Plain };

struct FacetPlan {
    qint64 id;
    Form form;
    bool facetImage;    // also the classic client's run-length facet image
    bool enhancedImage; // also the Enhanced Client's DDS image
};

struct WorldPlan {
    qint64 width;
    qint64 height;
    quint32 seed;
    std::vector<FacetPlan> facets; // the facets drawn from this world (Trammel mirrors Felucca)
    std::vector<SampleWorld::TownSite> towns = {}; // none: the seed places them
};

// Entries of the game's map containers hold 4096 blocks each.
constexpr qint64 kEntryBytes = 4096 * 196;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("could not write " + path).toStdString());
}

QString twoDigits(qint64 id) { return QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')); }

QImage picture(const QByteArray& map, const QByteArray& index, const QByteArray& statics, qint64 height)
{
    const MapRenderer::Sources sources{map, SampleWorld::radarColours(), index, statics};
    const auto bitmap = MapRenderer::Draw(0, sources, height, QStringLiteral("sample map"), nullptr);
    return FacetBitmap::ToPicture(std::move(bitmap->Data));
}

void makeWorld(const WorldPlan& plan, const QDir& classic, const QDir& enhanced)
{
    const SampleWorld world(plan.width, plan.height, plan.seed, plan.towns);
    const QByteArray map = world.mapData();
    QByteArray index, statics;
    world.staticsFiles(index, statics);
    for (const FacetPlan& facet : plan.facets) {
        const QString n = QString::number(facet.id);
        if (facet.form == Form::Container) {
            QList<QByteArray> chunks;
            for (qint64 at = 0; at < map.size(); at += kEntryBytes)
                chunks.append(map.mid(at, kEntryBytes));
            const auto records = GameFileWriters::NumberedEntries(QStringLiteral("map") + n + QStringLiteral("legacymul"),
                                                                  QStringLiteral(".dat"), chunks);
            writeFile(classic.filePath(QStringLiteral("map") + n + QStringLiteral("LegacyMUL.uop")),
                      GameFileWriters::BuildUOP({records}));
        } else {
            writeFile(classic.filePath(QStringLiteral("map") + n + QStringLiteral(".mul")), map);
        }
        writeFile(classic.filePath(QStringLiteral("staidx") + n + QStringLiteral(".mul")), index);
        writeFile(classic.filePath(QStringLiteral("statics") + n + QStringLiteral(".mul")), statics);
        if (facet.facetImage || facet.enhancedImage) {
            const QImage drawn = picture(map, index, statics, plan.height);
            if (facet.facetImage)
                writeFile(classic.filePath(QStringLiteral("facet") + twoDigits(facet.id) + QStringLiteral(".mul")),
                          GameFileWriters::RunLengthImage(drawn));
            if (facet.enhancedImage)
                writeFile(enhanced.filePath(QStringLiteral("facet") + twoDigits(facet.id) + QStringLiteral(".dds")),
                          GameFileWriters::DDSImage(drawn));
        }
    }
}

// The Enhanced Client's image counts only when it is newer than the classic files.
void makeEnhancedNewest(const QDir& classic, const QDir& enhanced)
{
    QDateTime newest;
    for (const QFileInfo& info : classic.entryInfoList(QDir::Files))
        newest = std::max(newest, info.lastModified());
    for (const QFileInfo& info : enhanced.entryInfoList(QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(newest.addSecs(60), QFileDevice::FileModificationTime))
            throw std::runtime_error(("could not date " + info.filePath()).toStdString());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_game <output folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QDir classic(root.filePath(QStringLiteral("Classic Client")));
    const QDir enhanced(root.filePath(QStringLiteral("Enhanced Client")));
    // The Enhanced Client keeps its logs (the position log among them) in "logs".
    if (!root.mkpath(classic.path()) || !root.mkpath(enhanced.filePath(QStringLiteral("logs")))) {
        std::fprintf(stderr, "make_sample_game: cannot make %s\n", argv[1]);
        return 1;
    }
    const std::vector<WorldPlan> worlds = {
        // The default resource set's town pack names the towns of this world.
        {7168, 4096, 1001, {{0, Form::Container, false, false}, {1, Form::Plain, false, false}}, SampleTowns::TownSites()},
        {2304, 1600, 2002, {{2, Form::Plain, true, false}}},
        {2560, 2048, 3003, {{3, Form::Container, false, false}}},
        {1448, 1448, 4004, {{4, Form::Plain, false, true}}},
        {1280, 4096, 5005, {{5, Form::Container, false, false}}},
    };
    try {
        writeFile(classic.filePath(QStringLiteral("radarcol.mul")), SampleWorld::radarColours());
        writeFile(classic.filePath(QStringLiteral("tiledata.mul")), SampleWorld::tileData());
        std::vector<std::future<void>> jobs;
        for (const WorldPlan& world : worlds)
            jobs.push_back(std::async(std::launch::async, makeWorld, std::cref(world), std::cref(classic), std::cref(enhanced)));
        for (auto& job : jobs)
            job.get();
        makeEnhancedNewest(classic, enhanced);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_game: %s\n", e.what());
        return 1;
    }
    return 0;
}
