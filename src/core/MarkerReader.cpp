#include "core/MarkerReader.h"

#include "core/App.h"
#include "core/MapMarker.h"
#include "core/RuntimeException.h"
#include "core/modGlobal.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// Markers the worker gathers before it hands them over, and the most the owner's thread
// raises in one go before it lets other events in.
constexpr std::size_t kWorkerBatch = 256;
constexpr std::size_t kDeliveryBatch = 512;
constexpr auto kStopWait = std::chrono::seconds(2);

// One thing for the owner's thread to do, in the order the worker met it.
struct Delivery {
    enum Kind { Marker, Failure, Finished } kind = Marker;
    std::shared_ptr<MapMarker> marker;
    QString error;
};

} // namespace

// Shared by the reader and its worker, so that a worker that outlives a bounded wait still
// finds it. `owner` is cleared when the reader goes; the worker posts only under the lock.
struct MarkerReader::State {
    std::mutex lock;
    std::condition_variable idle;
    std::deque<QStringList> jobs;
    std::deque<Delivery> pending;
    QStringList currFiles;
    MarkerReader* owner = nullptr;
    bool running = false;
    bool deliveryPosted = false;
    bool stopping = false;

    bool stopRequested()
    {
        std::lock_guard<std::mutex> guard(lock);
        return stopping;
    }

    void hand(std::vector<Delivery>& batch)
    {
        if (batch.empty())
            return;
        std::lock_guard<std::mutex> guard(lock);
        if (stopping)
            return;
        for (Delivery& d : batch)
            pending.push_back(std::move(d));
        batch.clear();
        if (!deliveryPosted && owner) {
            deliveryPosted = true;
            MarkerReader* reader = owner;
            QMetaObject::invokeMethod(reader, [reader] { reader->deliverBatch(); }, Qt::QueuedConnection);
        }
    }
};

namespace {

bool isUserPack(const QString& path)
{
    return QFileInfo(path).fileName().compare(QLatin1String("user.xml"), Qt::CaseInsensitive) == 0;
}

// Reads one file; false when it could not be read, with the reason in the batch.
bool readFile(MarkerReader::State& state, const QString& path, std::vector<Delivery>& batch)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        batch.push_back({Delivery::Failure, nullptr,
                         QStringLiteral("Could not read the marker file ") + path + QStringLiteral(": ") + file.errorString()});
        return false;
    }
    const bool userPack = isUserPack(path);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    qint64 skipped = 0;
    while (in.readLineInto(&line)) {
        if (!line.contains(QLatin1Char(':')) && !line.contains(QLatin1Char('\t')))
            continue; // headers, the export's "4", empty lines
        try {
            auto marker = std::make_shared<MapMarker>(line);
            marker->UserFile = userPack;
            batch.push_back({Delivery::Marker, std::move(marker), {}});
        } catch (...) {
            // A line that is no marker is dropped; the rest of the file still counts.
            ++skipped;
        }
        if (batch.size() >= kWorkerBatch) {
            state.hand(batch);
            if (state.stopRequested())
                return true;
        }
    }
    if (skipped > 0)
        modGlobal::LogMessage(QStringLiteral("Skipped ") + QString::number(skipped) + QStringLiteral(" lines of ") + path
                              + QStringLiteral(" that are no markers."));
    if (file.error() != QFileDevice::NoError) {
        batch.push_back({Delivery::Failure, nullptr,
                         QStringLiteral("Could not read the marker file ") + path + QStringLiteral(": ") + file.errorString()});
        return false;
    }
    return true;
}

void readJob(MarkerReader::State& state, const QStringList& files)
{
    std::vector<Delivery> batch;
    try {
        for (const QString& path : files) {
            if (state.stopRequested())
                return;
            if (path.isEmpty())
                continue;
            if (!readFile(state, path, batch))
                break; // as before: a file that cannot be read ends this list
        }
    } catch (...) {
        batch.push_back({Delivery::Failure, nullptr, QStringLiteral("Reading the marker files failed.")});
    }
    batch.push_back({Delivery::Finished, nullptr, {}});
    state.hand(batch);
}

void work(std::shared_ptr<MarkerReader::State> state)
{
    for (;;) {
        QStringList files;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            if (state->jobs.empty() || state->stopping) {
                state->running = false;
                state->idle.notify_all();
                return;
            }
            files = std::move(state->jobs.front());
            state->jobs.pop_front();
        }
        readJob(*state, files);
    }
}

} // namespace

MarkerReader::MarkerReader(QObject* parent) : QObject(parent), mState(std::make_shared<State>())
{
    mState->owner = this;
}

MarkerReader::~MarkerReader()
{
    std::unique_lock<std::mutex> guard(mState->lock);
    mState->stopping = true;
    mState->owner = nullptr;
    const bool stopped = mState->idle.wait_for(guard, kStopWait, [this] { return !mState->running; });
    guard.unlock();
    if (!mThread.joinable())
        return;
    if (stopped)
        mThread.join();
    else
        mThread.detach(); // stuck in a read; it touches only the shared state from now on
}

void MarkerReader::LoadFiles(const QStringList& files)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> guard(mState->lock);
        mState->jobs.push_back(files);
        mState->currFiles = files;
        if (!mState->running) {
            mState->running = true;
            start = true;
        }
    }
    if (!start)
        return;
    if (mThread.joinable())
        mThread.join(); // the last worker has already said it is done
    mThread = std::thread(work, mState);
}

QStringList MarkerReader::currFiles() const
{
    std::lock_guard<std::mutex> guard(mState->lock);
    return mState->currFiles;
}

void MarkerReader::deliverBatch()
{
    std::vector<Delivery> batch;
    {
        std::lock_guard<std::mutex> guard(mState->lock);
        while (!mState->pending.empty() && batch.size() < kDeliveryBatch) {
            batch.push_back(std::move(mState->pending.front()));
            mState->pending.pop_front();
        }
        if (mState->pending.empty())
            mState->deliveryPosted = false;
        else
            QTimer::singleShot(0, this, &MarkerReader::deliverBatch); // let other events in first
    }
    const QPointer<MarkerReader> self(this); // a handler may close the window that owns us
    for (Delivery& d : batch) {
        if (!self)
            return;
        try {
            switch (d.kind) {
            case Delivery::Marker:
                emit MarkerFound(d.marker);
                break;
            case Delivery::Failure:
                // The application's handler logs and reports it; the list still finishes.
                if (App* app = App::instance())
                    app->Event_UnhandledException(IOException(d.error));
                break;
            case Delivery::Finished:
                emit Finished();
                break;
            }
        } catch (...) {
            // A handler that fails on one marker loses that marker only.
        }
    }
}
