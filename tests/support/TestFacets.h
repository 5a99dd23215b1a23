#pragma once

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "gamefiles/MapFacet.h"
#include "mapview/MapCanvas.h"

#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>
#include <memory>

// Facets for a map canvas whose pictures are small one-coloured files, listed in the
// application's enabledMaps. The source records every facet the canvas asks for.
class TestFacets {
public:
    explicit TestFacets(const QString& folder) : mFolder(folder) { QDir().mkpath(folder); }

    /// Lists facet `id` with a flat picture of `flat` size and its rotated square.
    void add(qint64 id, QSize flat, QColor flatColour, QColor rotatedColour)
    {
        const int side = int(std::ceil((flat.width() + flat.height()) / std::sqrt(2.0)));
        addPictures(id, picture(flat, flatColour), picture(QSize(side, side), rotatedColour));
    }
    /// Lists facet `id` with these two pictures.
    void addPictures(qint64 id, const QImage& flat, const QImage& rotated)
    {
        const QString flatFile = file(id, "flat");
        const QString rotatedFile = file(id, "rot");
        flat.save(flatFile, "PNG");
        rotated.save(rotatedFile, "PNG");
        list(id, flatFile, rotatedFile);
    }
    /// Lists facet `id` whose picture files do not exist.
    void addMissing(qint64 id) { list(id, file(id, "none-flat"), file(id, "none-rot")); }
    /// Makes the source throw when it is asked for facet `id`.
    void failWithError(qint64 id) { mThrowing.insert(id); }

    MapCanvas::FacetSource source()
    {
        return [this](qint64 id) -> std::shared_ptr<MapFacet> {
            fetched << id;
            if (mThrowing.contains(id))
                throw core::app::IOException(QStringLiteral("disk gone"));
            return mFacets.value(id);
        };
    }

    /// The file of facet `id`'s flat or rotated picture, as add() writes it.
    QString pictureFile(qint64 id, bool rotated) const { return file(id, rotated ? "rot" : "flat"); }

    /// The facets asked for, in order.
    QList<qint64> fetched;

private:
    QString file(qint64 id, const char* kind) const
    {
        return QDir(mFolder).filePath(QStringLiteral("facet%1-%2.png").arg(id).arg(QLatin1String(kind)));
    }
    static QImage picture(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    void list(qint64 id, const QString& flat, const QString& rotated)
    {
        mFacets.insert(id, std::make_shared<MapFacet>(id, flat, rotated));
        core::app::App::instance()->enabledMaps << id;
    }

    QString mFolder;
    QHash<qint64, std::shared_ptr<MapFacet>> mFacets;
    QSet<qint64> mThrowing;
};

/// Waits until the pictures `canvas` asked for have come, or failed (bounded): a canvas that
/// shows a picture reads the next ones off the UI thread. False when they never came.
inline bool WaitForPictures(const MapCanvas& canvas)
{
    return QTest::qWaitFor([&] { return !canvas.PicturesPending(); }, 10000);
}
