#include "mapview/FacetPictureReader.h"

#include "core/app/BackgroundThreads.h"
#include "core/app/BoundedWaits.h"
#include "core/app/ThrownText.h"
#include "gamefiles/LargeBuffer.h"
#include "gamefiles/MapFacet.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

struct FacetPictureReader::Job {
    quint64 Ticket = 0;
    FacetPictureChoice Choice;
    std::shared_ptr<MapFacet> Facet;
};

// What the reader and its worker share, so that a worker that outlives the reader's bounded
// wait still finds it. The reader closes its result queue when it goes, so that worker's
// pictures are dropped.
struct FacetPictureReader::Shared {
    std::mutex lock;
    std::condition_variable wake;
    std::optional<Job> next; // the newest request handed over, not yet taken
    std::vector<QImage> discarded; // to let go of
    bool stopping = false;
    core::app::ResultQueue<Answer>::Sender results;
};

namespace {

// Lets go of the pictures discarded, takes the newest request, reads it and hands its
// pictures over; until asked to stop.
void work(const std::shared_ptr<FacetPictureReader::Shared>& shared)
{
    try {
        for (;;) {
            std::optional<FacetPictureReader::Job> job;
            std::vector<QImage> discarded;
            {
                std::unique_lock<std::mutex> guard(shared->lock);
                shared->wake.wait(guard, [&] {
                    return shared->stopping || shared->next.has_value() || !shared->discarded.empty();
                });
                if (shared->stopping)
                    return;
                discarded.swap(shared->discarded);
                job.swap(shared->next);
            }
            for (QImage& picture : discarded)
                LargeBuffer::LetGo(picture);
            discarded.clear();
            if (!job)
                continue;
            FacetPictureReader::Answer answer{job->Ticket, FacetPictureReader::ReadNow(job->Choice, job->Facet)};
            job.reset();
            shared->results.push(std::move(answer));
        }
    } catch (...) {
        // Only memory can run out here; the map keeps the pictures it shows, and the next
        // request finds no worker and starts one.
    }
}

} // namespace

FacetPictureReader::FacetPictureReader(QObject* owner, Delivery delivery)
    : mOwner(owner), mDelivery(std::move(delivery)), mAlive(std::make_shared<int>(0)),
      mShared(std::make_shared<Shared>()),
      mResults(owner, 1, [this](std::vector<Answer>& answers) { received(answers); })
{
    mShared->results = mResults.sender();
}

FacetPictureReader::~FacetPictureReader()
{
    mResults.close();
    mAlive.reset();
    if (!mWorker)
        return;
    {
        std::lock_guard<std::mutex> guard(mShared->lock);
        mShared->stopping = true;
        mShared->next.reset();
    }
    mShared->wake.notify_all();
    // A read is not broken off: the wait covers the largest facet's pictures.
    if (mWorker->wait(QDeadlineTimer(core::app::BoundedWaits::FacetPictureStop.count())))
        delete mWorker;
    else
        core::app::BackgroundThreads::Keep(mWorker);
}

void FacetPictureReader::Read(FacetPictureChoice choice, std::shared_ptr<MapFacet> facet)
{
    ++mTicket;
    mPending = choice;
    mNext = std::make_unique<Job>(Job{mTicket, choice, std::move(facet)});
    {
        // A request handed over before and not yet taken is not read any more.
        std::lock_guard<std::mutex> guard(mShared->lock);
        mShared->next.reset();
    }
    if (mHandOverPosted)
        return;
    mHandOverPosted = true;
    QMetaObject::invokeMethod(
        mOwner,
        [this, alive = std::weak_ptr<int>(mAlive)] {
            if (alive.lock())
                handOver();
        },
        Qt::QueuedConnection);
}

void FacetPictureReader::Cancel()
{
    ++mTicket;
    mPending.reset();
    mNext.reset();
    std::lock_guard<std::mutex> guard(mShared->lock);
    mShared->next.reset();
}

void FacetPictureReader::Discard(std::vector<QImage> pictures)
{
    if (!mWorker || !mWorker->isRunning())
        return;
    {
        std::lock_guard<std::mutex> guard(mShared->lock);
        for (QImage& picture : pictures)
            mShared->discarded.push_back(std::move(picture));
    }
    mShared->wake.notify_one();
}

void FacetPictureReader::handOver()
{
    mHandOverPosted = false;
    if (!mNext)
        return;
    std::unique_ptr<Job> job = std::move(mNext);
    if (!startWorker()) {
        // No thread to be had: read here rather than never.
        std::vector<Answer> answers;
        answers.push_back(Answer{job->Ticket, ReadNow(job->Choice, job->Facet)});
        received(answers);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(mShared->lock);
        mShared->next = std::move(*job);
    }
    mShared->wake.notify_one();
}

bool FacetPictureReader::startWorker()
{
    if (mWorker && mWorker->isRunning())
        return true;
    if (mWorker) {
        // It ended (memory ran out): a new one takes over.
        mWorker->wait();
        delete mWorker;
        mWorker = nullptr;
    }
    mWorker = QThread::create([shared = mShared] { work(shared); });
    mWorker->setObjectName(QStringLiteral("FacetPictureReader"));
    mWorker->start();
    if (mWorker->isRunning() || mWorker->isFinished())
        return true;
    delete mWorker;
    mWorker = nullptr;
    return false;
}

void FacetPictureReader::received(std::vector<Answer>& answers)
{
    for (Answer& answer : answers) {
        if (answer.Ticket != mTicket)
            continue; // a newer request or a cancel came since
        mPending.reset();
        mDelivery(answer.Pictures);
    }
}

FacetPictureSet FacetPictureReader::ReadNow(FacetPictureChoice choice, const std::shared_ptr<MapFacet>& facet)
{
    FacetPictureSet pictures;
    pictures.Choice = choice;
    if (!facet)
        return pictures;
    try {
        facet->GetPictures(pictures.Flat, pictures.Rotated);
    } catch (...) {
        pictures.Flat = QImage();
        pictures.Rotated = QImage();
        pictures.Problem = core::app::ThrownText(QStringLiteral("unknown error"));
    }
    return pictures;
}
