#pragma once

#include "core/app/ResultQueue.h"
#include "gamefiles/ConverterFeedback.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class RouteGridStep;

// The thread that makes the map images: for each facet of `Facets` it finds a source picture in
// the client folders (the Enhanced Client's image, the classic facet image, or the map data
// drawn by the renderer), writes the flat and the turned JPEG files into `OutputFolder` and,
// when asked, has the installed route-grid step (RouteGridStep) build the facet's grid.
//
// Every stage is a progress record ("facet", "percent", "message", "step"; the last one of a run
// is "done") queued to the UI thread, where Progress and Finished are raised in the order
// posted. An error fails only its facet: it becomes the facet's record with percent -1.
//
// Set the properties, connect the events, then Start() once; the properties must not change
// afterwards. The owner may RequestCancel() at any time; the destructor cancels and waits.
class UOMapConverter : public QObject, public ConverterFeedback {
    Q_OBJECT
public:
    explicit UOMapConverter(QObject* parent = nullptr);
    ~UOMapConverter() override;

    QList<qint64> Facets;  // the facets to convert, in this order
    // Facets of Facets whose pictures are current: only their route grids are built (a profile
    // whose maps were drawn before it made route grids gets them without its pictures redrawn).
    QList<qint64> GridOnlyFacets;
    QString UOFolder;      // the classic client folder; empty for none
    QString ECFolder;      // the Enhanced Client folder; empty for none
    QString OutputFolder;  // the Maps folder
    bool MakeFlat = true;
    bool MakeRotated = true;
    bool BuildRoutes = true;
    bool IncludeStatics = true;
    bool UseFacetImages = true;
    bool PreferXFiles = false;
    qint64 JPEGQuality = 90;

    /// Runs the conversion on the converter's own thread (made by the ConverterThreads
    /// service). A second call does nothing. Throws IOException when the system can make no
    /// thread (nothing runs then).
    void Start();
    /// True from Start() until the thread has posted its end record and returned.
    bool IsRunning() const { return mRunning.load(); }
    /// Waits up to `milliseconds` for the thread to end; true when it has ended (or never ran).
    bool Wait(int milliseconds);

    /// Asks the run to stop at its next check; nothing resets it. Any thread.
    void RequestCancel() { mCancelRequested = true; }
    bool CancelRequested() const { return mCancelRequested.load(); }

    /// Facets converted completely in this run; complete when Finished is raised.
    QList<qint64> ConvertedFacets() const;
    /// Facets whose conversion raised an error in this run.
    QList<qint64> FailedFacets() const;

    // ConverterFeedback, safe from any thread.
    void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) override;
    void ReportStep(qint64 percent, qint64 step) override;
    bool IsCancelRequested() const override { return CancelRequested(); }

    /// Raises Finished for a "done" record and Progress for any other (a missing step reads
    /// as -1), in the order given. UI thread.
    void Event_UserInterfaceUpdate(const QList<QVariantMap>& records);

signals:
    void Progress(qint64 facet, qint64 percent, const QString& message, qint64 step);
    void Finished();

protected:
    /// The run: every facet in order, then the end record. Converter's thread.
    void Event_Run();
    void ConvertFacet(qint64 facet);
    /// Builds the facet's route grid from its map data; returns the map file's name, empty
    /// when there was no map data, tile data or size to build from.
    QString BuildNavigation(qint64 facet);

private:
    void startThread();
    void queue(const QVariantMap& record);
    QString outputFile(const QString& name) const;

    std::shared_ptr<RouteGridStep> mRouteGrids; // taken at Start()
    std::atomic<bool> mCancelRequested{false};
    std::atomic<bool> mRunning{false};

    // The records on their way to the UI thread: every record waiting goes in one delivery.
    core::app::ResultQueue<QVariantMap> mUpdates;
    core::app::ResultQueue<QVariantMap>::Sender mUpdateSender;

    // Guards the last record's fields (the renderer's workers and the builder may report) and
    // the result lists.
    mutable QMutex mLock;
    qint64 mStepFacet = 0;
    QString mStepMessage;
    qint64 mStepPercent = -1;
    QList<qint64> mConvertedFacets;
    QList<qint64> mFailedFacets;

    std::mutex mEndLock;
    std::condition_variable mEnded;
    bool mHasEnded = false;
    std::thread mThread;
};
