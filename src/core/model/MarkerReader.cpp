#include "core/model/MarkerReader.h"

#include "core/app/BoundedWaits.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerText.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>


namespace core::model {

namespace {

// Markers the worker gathers before it hands them over, and the most the owner's thread
// raises in one go before it lets other events in.
constexpr std::size_t kWorkerBatch = 256;
constexpr std::size_t kDeliveryBatch = 512;

using Delivery = MarkerReader::Delivery;

} // namespace

// Shared by the reader and its worker, so that a worker that outlives a bounded wait still
// finds it. The reader closes its result queue when it goes, so the worker's later results
// are dropped.
struct MarkerReader::State {
    std::mutex lock;
    std::condition_variable idle;
    std::deque<QStringList> jobs;
    QStringList currFiles;
    MarkerIconList icons; // the worker's copy
    core::app::ResultQueue<Delivery>::Sender results;
    bool running = false;
    bool stopping = false;

    bool stopRequested()
    {
        std::lock_guard<std::mutex> guard(lock);
        return stopping;
    }

    void hand(std::vector<Delivery>& batch) { results.push(batch); }
};

namespace {

bool isUserPack(const QString& path)
{
    return QFileInfo(path).fileName().compare(QLatin1String("user.xml"), Qt::CaseInsensitive) == 0;
}

QString failureText(const QString& path, const QString& why)
{
    return QStringLiteral("Could not read the marker file ") + path + QStringLiteral(": ") + why;
}

Delivery failure(const QString& path, const QString& why)
{
    return {Delivery::Failure, nullptr, failureText(path, why)};
}

// Reads one file; false when it could not be read, with the reason in the batch.
bool readFile(MarkerReader::State& state, const QString& path, std::vector<Delivery>& batch)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        batch.push_back(failure(path, file.errorString()));
        return false;
    }
    // Checked again here: the file may have grown since the window looked.
    if (const QString refused = MarkerReader::SizeProblem(path, file.size()); !refused.isEmpty()) {
        batch.push_back({Delivery::Failure, nullptr, refused});
        return false;
    }
    QByteArray bytes = file.read(MarkerReader::kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        batch.push_back(failure(path, file.errorString()));
        return false;
    }
    const MarkerText::Decoded decoded = MarkerText::Decode(bytes);
    bytes = QByteArray(); // the text holds it now
    if (decoded.Windows1252)
        core::log::LogMessage(QStringLiteral("The marker file ") + path
                              + QStringLiteral(" is not UTF-8 text; read as Windows-1252."));
    const bool userPack = isUserPack(path);
    qint64 skipped = 0;
    bool stopped = false;
    MarkerText::ForEachLine(decoded.Text, [&](QStringView line) {
        if (!line.contains(QLatin1Char(':')) && !line.contains(QLatin1Char('\t')))
            return true; // headers, the export's "4", empty lines
        try {
            auto marker = std::make_shared<MapMarker>(line.toString(), state.icons);
            marker->UserFile = userPack;
            batch.push_back({Delivery::Marker, std::move(marker), {}});
        } catch (...) {
            // A line that is no marker is dropped; the rest of the file still counts.
            ++skipped;
        }
        if (batch.size() >= kWorkerBatch) {
            state.hand(batch);
            stopped = state.stopRequested();
        }
        return !stopped;
    });
    if (stopped)
        return true;
    if (skipped > 0)
        core::log::LogMessage(QStringLiteral("Skipped ") + QString::number(skipped) + QStringLiteral(" lines of ") + path
                              + QStringLiteral(" that are no markers."));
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

MarkerReader::MarkerReader(const MarkerIconList& icons, QObject* parent)
    : QObject(parent), mResults(this, kDeliveryBatch, [this](std::vector<Delivery>& batch) { deliver(batch); }),
      mState(std::make_shared<State>())
{
    mState->results = mResults.sender();
    mState->icons = icons;
}

MarkerReader::~MarkerReader()
{
    mResults.close();
    std::unique_lock<std::mutex> guard(mState->lock);
    mState->stopping = true;
    const bool stopped = mState->idle.wait_for(guard, core::app::BoundedWaits::MarkerReaderStop,
                                               [this] { return !mState->running; });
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

QString MarkerReader::SizeProblem(const QString& path, qint64 size)
{
    if (size <= kMaxFileBytes)
        return {};
    return failureText(path, QStringLiteral("it is larger than ") + QString::number(kMaxFileBytes / (1024 * 1024))
                                 + QStringLiteral(" MB, the most a marker file may hold."));
}

QStringList MarkerReader::currFiles() const
{
    std::lock_guard<std::mutex> guard(mState->lock);
    return mState->currFiles;
}

void MarkerReader::deliver(std::vector<Delivery>& batch)
{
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
                core::log::LogMessage(d.error);
                emit Failed(d.error);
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

} // namespace core::model
