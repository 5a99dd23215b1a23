#pragma once

#include "core/app/ResultQueue.h"
#include "core/model/MarkerFacet.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MapFacet;
class QObject;
class QThread;

/// The pictures the map shows: a facet, flat or turned by 45 degrees.
struct FacetPictureChoice {
    core::model::FacetID Facet = -1;
    bool Rotated = false;
    bool operator==(const FacetPictureChoice&) const = default;
};

/// A facet's two pictures as one read gave them, for the choice it was made for. A read
/// that failed has a null picture, and `Problem` says why when something was thrown.
struct FacetPictureSet {
    FacetPictureChoice Choice;
    QImage Flat;
    QImage Rotated;
    QString Problem;
    /// Both pictures were read.
    bool isComplete() const { return !Flat.isNull() && !Rotated.isNull(); }
};

// Reads the pictures of the facet the map is to show on a worker thread of its own, so that
// the large pictures of a facet never hold up the window, and hands them to the owner's
// thread. Only the newest request counts: a request replaces the one before it, and the
// pictures of an older request are dropped when they come. The worker reads one facet at a
// time; a request made while it reads waits for that read to end (a read is never broken off).
// Requests made in one turn of the owner's event loop reach the worker as one, the last, so a
// request that is replaced at once costs no read.
//
// Going, the reader asks its worker to stop and waits for it a bounded time; a worker still
// reading then ends on its own (kept by BackgroundThreads), and what it read is dropped.
// UI thread only, apart from the worker itself.
class FacetPictureReader {
public:
    /// Receives the pictures of the newest request, on the owner's thread.
    using Delivery = std::function<void(FacetPictureSet& pictures)>;

    FacetPictureReader(QObject* owner, Delivery delivery);
    ~FacetPictureReader();
    FacetPictureReader(const FacetPictureReader&) = delete;
    FacetPictureReader& operator=(const FacetPictureReader&) = delete;

    /// Reads `facet`'s pictures for `choice` off this thread; returns at once. They reach the
    /// delivery unless another request or Cancel comes first.
    void Read(FacetPictureChoice choice, std::shared_ptr<MapFacet> facet);
    /// Drops the request on its way, if any: nothing reaches the delivery for it.
    void Cancel();
    /// Lets go of pictures no longer shown on the worker, since freeing a facet's pictures
    /// takes the best part of a tenth of a second (LargeBuffer::LetGo); here when there is no
    /// worker.
    void Discard(std::vector<QImage> pictures);
    /// The choice of the request on its way; none when nothing is.
    std::optional<FacetPictureChoice> Pending() const { return mPending; }

    /// The same read on the calling thread: both pictures of `facet` (none for a null facet).
    /// Raises nothing; what was thrown is the set's Problem.
    static FacetPictureSet ReadNow(FacetPictureChoice choice, const std::shared_ptr<MapFacet>& facet);

    /// One read as the worker hands it back: the pictures and the request they answer.
    struct Answer {
        quint64 Ticket = 0;
        FacetPictureSet Pictures;
    };
    struct Job;
    struct Shared;

private:
    void handOver();
    void received(std::vector<Answer>& answers);
    bool startWorker();

    QObject* mOwner;
    Delivery mDelivery;
    std::optional<FacetPictureChoice> mPending;
    quint64 mTicket = 0;          // of the newest request; each request and Cancel draws a new one
    std::unique_ptr<Job> mNext;   // made in this turn of the event loop, not yet handed over
    bool mHandOverPosted = false;
    std::shared_ptr<int> mAlive;  // the queued hand-over runs only while this lives
    std::shared_ptr<Shared> mShared;
    QThread* mWorker = nullptr;   // started with the first request
    // Declared last, so that it closes before anything its deliveries reach goes.
    core::app::ResultQueue<Answer> mResults;
};
