/*
 * Turns client map files into facet pictures and route grids on a worker thread. Start launches a
 * body that runs Event_Run, which takes the facets in turn through ConvertFacet, and
 * BuildNavigation adds the grid. Progress goes the other way: PostUpdate queues records, and
 * Event_UserInterfaceUpdate turns them back into signals. mLock guards the result lists and the
 * last posted stage, while mEndLock and mEnded serve the wait for the thread's end. Cancelling is
 * cooperative: a cancelled step returns normally, so Event_Run tests CancelRequested to tell it
 * from success.
 */
#include "gamefiles/UOMapConverter.h"

#include "core/app/BoundedWaits.h"
#include "core/app/RuntimeException.h"
#include "core/app/ThrownText.h"
#include "core/log/DebugLog.h"
#include "gamefiles/ConverterThreads.h"
#include "gamefiles/FacetBitmap.h"
#include "gamefiles/FacetImageReader.h"
#include "gamefiles/FacetNames.h"
#include "gamefiles/FacetPictureWriter.h"
#include "gamefiles/FacetSourceFiles.h"
#include "gamefiles/FacetSourceNames.h"
#include "gamefiles/MapRenderer.h"
#include "gamefiles/RouteGridStep.h"
#include "gamefiles/UOPContainer.h"
#include "platform/Services.h"

#include <QFileInfo>

#include <system_error>

#include <chrono>
#include <exception>
#include <optional>

using namespace core::app;

namespace {

// How long the destructor waits for a cancelled run before it says so; it still waits for
// the end, since the run works on this object.
constexpr int kStopWaitMs = int(core::app::BoundedWaits::ConverterStop.count());

// The keys must match those Event_UserInterfaceUpdate reads. A percent of -1 marks a failed facet,
// and a step of -1 a record without step progress.
QVariantMap progressRecord(qint64 facet, qint64 percent, const QString& message, qint64 step)
{
    return {{QStringLiteral("facet"), facet},
            {QStringLiteral("percent"), percent},
            {QStringLiteral("message"), message},
            {QStringLiteral("step"), step}};
}

// The message of the error being handled, whatever was thrown.
QString currentErrorMessage()
{
    return core::app::ThrownText(QStringLiteral("Unknown error."));
}

bool hasData(const std::optional<FacetBitmap>& data)
{
    return data && !data->Data.isEmpty();
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Folds a missing file and an empty one into an empty array; a file that exists but can't be read
// still throws.
QByteArray readOrEmpty(const QString& folder, const QString& name)
{
    return UOFiles::ReadAllBytes(UOFiles::ChildPath(folder, name)).value_or(QByteArray());
}

} // namespace

// mUpdateSender is made from mUpdates, so mUpdates must stay declared before it: members are
// initialised in declaration order.
UOMapConverter::UOMapConverter(QObject* parent)
    : QObject(parent), mUpdates(this, 0, [this](std::vector<QVariantMap>& records) {
          Event_UserInterfaceUpdate(QList<QVariantMap>(records.begin(), records.end()));
      }),
      mUpdateSender(mUpdates.sender())
{
}

UOMapConverter::~UOMapConverter()
{
    RequestCancel();
    if (!Wait(kStopWaitMs))
        core::log::LogMessage(QStringLiteral("Waiting for the map converter to stop."));
    // A timed-out Wait leaves the thread joinable, and destroying a joinable std::thread ends the
    // program, so this join has no time limit.
    if (mThread.joinable())
        mThread.join();
}

void UOMapConverter::Start()
{
    if (mThread.joinable())
        return;
    mRouteGrids = RouteGridStep::Installed();
    // Set before the thread exists, because the body clears it at its end; set afterwards, it
    // could overwrite the false of a very short run and stay true.
    mRunning = true;
    try {
        startThread();
    } catch (const std::system_error&) {
        // No thread could be made: the run is over before it began, so nothing waits for it.
        mRunning = false;
        throw IOException(QStringLiteral("The map converter could not start."));
    }
}

void UOMapConverter::startThread()
{
    std::function<void()> body = [this] {
        try {
            Event_Run();
        } catch (...) {
            // Event_Run keeps every error to its facet; nothing may end the program from here.
        }
        {
            // The flag changes under the lock Wait holds while testing it, so the notification
            // can't fall between a waiter's test and its sleep.
            std::lock_guard<std::mutex> lock(mEndLock);
            mHasEnded = true;
        }
        mRunning = false;
        mEnded.notify_all();
    };
    mThread = platform::service<ConverterThreads>().Start(std::move(body));
}

bool UOMapConverter::Wait(int milliseconds)
{
    if (!mThread.joinable())
        return true;
    std::unique_lock<std::mutex> lock(mEndLock);
    // The predicate covers a run that ended before the wait began, as well as spurious wake-ups.
    // On a timeout the thread stays joinable, so Wait can be called again.
    if (!mEnded.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mHasEnded; }))
        return false;
    lock.unlock();
    mThread.join();
    return true;
}

QList<qint64> UOMapConverter::ConvertedFacets() const
{
    QMutexLocker lock(&mLock);
    return mConvertedFacets;
}

QList<qint64> UOMapConverter::FailedFacets() const
{
    QMutexLocker lock(&mLock);
    return mFailedFacets;
}

void UOMapConverter::PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step)
{
    {
        // Kept for ReportStep, which is given just the percentages and borrows the facet and
        // message of the latest stage.
        QMutexLocker lock(&mLock);
        mStepFacet = facet;
        mStepMessage = message;
        mStepPercent = step;
    }
    queue(progressRecord(facet, percent, message, step));
}

void UOMapConverter::ReportStep(qint64 percent, qint64 step)
{
    qint64 facet = 0;
    QString message;
    {
        // A step equal to the last one is dropped: after a stage posted with step 0, reports of
        // 40, 40 and 41 in turn queue two records. The lock must be released before PostUpdate,
        // which takes the same non-recursive mutex.
        QMutexLocker lock(&mLock);
        if (step == mStepPercent)
            return;
        facet = mStepFacet;
        message = mStepMessage;
    }
    PostUpdate(facet, percent, message, step);
}

void UOMapConverter::queue(const QVariantMap& record)
{
    // A record for a converter that is gone is dropped with its queue.
    mUpdateSender.push(record);
}

void UOMapConverter::Event_UserInterfaceUpdate(const QList<QVariantMap>& records)
{
    for (const QVariantMap& record : records) {
        if (record.value(QStringLiteral("done"), false).toBool()) {
            emit Finished();
            continue;
        }
        emit Progress(record.value(QStringLiteral("facet")).toLongLong(),
                      record.value(QStringLiteral("percent")).toLongLong(),
                      record.value(QStringLiteral("message")).toString(),
                      record.value(QStringLiteral("step"), qint64(-1)).toLongLong());
    }
}

void UOMapConverter::Event_Run()
{
    {
        QMutexLocker lock(&mLock);
        mConvertedFacets.clear();
        mFailedFacets.clear();
    }
    for (const qint64 id : Facets) {
        if (CancelRequested())
            break;
        try {
            ConvertFacet(id);
        } catch (...) {
            const QString message = currentErrorMessage();
            {
                QMutexLocker lock(&mLock);
                mFailedFacets << id;
            }
            PostUpdate(id, -1, message, -1);
            continue;
        }
        // ConvertFacet also returns normally when cancelled, so without this check a half-made
        // facet would be listed as converted. With facets 0, 1 and 2, an error in 1 and a cancel
        // during 2, the lists end as 0 converted and 1 failed.
        if (CancelRequested())
            break;
        QMutexLocker lock(&mLock);
        mConvertedFacets << id;
    }
    // Posted after a cancel too, since both breaks leave just the loop.
    queue({{QStringLiteral("done"), true}});
}

void UOMapConverter::ConvertFacet(qint64 facet)
{
    const QString word = UOFiles::FacetName(facet);
    // When no map file name comes back, the facet still ends at 100 and the message names no
    // source.
    if (GridOnlyFacets.contains(facet)) {
        QString mapFile;
        if (BuildRoutes && mRouteGrids && !UOFolder.isEmpty() && UOFiles::HasMapData(UOFolder, facet))
            mapFile = BuildNavigation(facet);
        PostUpdate(facet, 100, word + (mapFile.isEmpty() ? QStringLiteral(" finished.")
                                                         : QStringLiteral(" finished (from CC ") + mapFile + QStringLiteral(").")),
                   -1);
        return;
    }
    const QString ecImage = UOFiles::ECFacetImageFile(ECFolder, facet);
    const bool ecCounts = !ecImage.isEmpty() && QFileInfo(ecImage).isFile();
    std::optional<FacetBitmap> data;
    QString source;
    auto readECImage = [&] {
        data = FacetImageReader::ReadECImage(facet, ecImage, *this);
        source = QStringLiteral("EC ") + fileName(ecImage);
    };

    // Sources are tried in falling order: the Enhanced Client image if preferred, the classic
    // facet image, the drawn map data, then the Enhanced Client image as a fallback. An empty
    // result moves on to the next.
    if (ecCounts && UOFiles::PreferECImage(UOFolder, ECFolder, facet))
        readECImage();
    if (!hasData(data) && UseFacetImages) {
        const QString image = UOFiles::FacetImageFile(UOFolder, facet);
        if (!image.isEmpty() && QFileInfo(image).isFile()) {
            PostUpdate(facet, 0, QStringLiteral("Reading ") + fileName(image) + QStringLiteral("..."), 0);
            data = FacetImageReader::ReadFacetImage(image, this);
            source = QStringLiteral("CC ") + fileName(image);
        }
    }
    if (!hasData(data) && UOFiles::HasMapData(UOFolder, facet)) {
        QString mapFile;
        data = MapRenderer::RenderMapData(facet, {UOFolder, PreferXFiles, IncludeStatics}, *this, mapFile);
        if (!data)
            return; // cancelled while drawing: nothing is written
        source = QStringLiteral("CC ") + mapFile;
    }
    if (!hasData(data) && ecCounts)
        readECImage();
    if (!hasData(data))
        throw IOException(QStringLiteral("No map files for ") + word
                          + QStringLiteral(" in the Classic or Enhanced Client folders."));

    QImage picture = FacetBitmap::ToPicture(std::move(data->Data));
    data.reset();
    if (picture.isNull())
        throw UnsupportedFormatException(QStringLiteral("Couldn't create an image for ") + word);

    FacetPictureWriter::Job job;
    job.FlatFile = outputFile(word + QStringLiteral(".jpg"));
    job.RotatedFile = outputFile(word + QStringLiteral("_rot.jpg"));
    job.MakeFlat = MakeFlat;
    job.MakeRotated = MakeRotated;
    job.Quality = int(JPEGQuality);
    if (!FacetPictureWriter::Write(facet, word, std::move(picture), job, *this))
        return; // cancelled before the turn: the flat file stands, the turned one is not made

    // Runs after the pictures are written, and BuildNavigation handles its own errors, so a failed
    // grid leaves the facet converted.
    if (BuildRoutes && mRouteGrids && !CancelRequested() && !UOFolder.isEmpty() && UOFiles::HasMapData(UOFolder, facet))
        BuildNavigation(facet);
    PostUpdate(facet, 100, word + QStringLiteral(" finished (from ") + source + QStringLiteral(")."), -1);
}

QString UOMapConverter::BuildNavigation(qint64 facet)
{
    const QString word = UOFiles::FacetName(facet);
    QString mapFile;
    try {
        const QByteArray map = UOFiles::LoadMapData(UOFolder, facet, PreferXFiles, mapFile).value_or(QByteArray());
        const QByteArray tileData = readOrEmpty(UOFolder, UOFiles::TileDataFileName);
        // Map and tile data are required; missing statics reach Build as empty arrays.
        if (map.isEmpty() || tileData.isEmpty())
            return {};
        // The statics names depend on which map file was loaded, so this must follow LoadMapData,
        // which fills mapFile. Facet 2 with an empty suffix gives "2.mul".
        const QString family = QString::number(facet) + MapRenderer::StaticsSuffix(facet, mapFile) + QStringLiteral(".mul");
        const QByteArray staticIndex = readOrEmpty(UOFolder, UOFiles::StaticIndexPrefix + family);
        const QByteArray statics = readOrEmpty(UOFolder, UOFiles::StaticsPrefix + family);

        const QSize size = UOFiles::FacetTileSize(facet, map.size() / UOFiles::MapBlockBytes);
        if (size.isEmpty())
            return {};
        mRouteGrids->Build(map, staticIndex, statics, tileData, size.width(), size.height(),
                           outputFile(mRouteGrids->FileName(word)), *this, facet);
    } catch (...) {
        // Percent 99 rather than -1 keeps this from reading as a failed facet; ConvertFacet
        // follows with its own record at 100.
        PostUpdate(facet, 99, QStringLiteral("Couldn't map ") + word + QStringLiteral(" for routes: ") + currentErrorMessage(), -1);
    }
    return fileName(mapFile);
}

QString UOMapConverter::outputFile(const QString& name) const
{
    return UOFiles::ChildPath(OutputFolder, name);
}
