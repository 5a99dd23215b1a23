#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace core::app {

// How a worker thread hands its results to the thread of an owner object (the UI thread):
// the worker pushes them from any thread; the owner's thread receives them in the order pushed,
// in batches of at most `batchLimit` (0: everything waiting), letting its other events in
// between batches. Once the queue is closed what waits is dropped and later pushes are too, so
// a worker that outlives its owner may go on pushing through its Sender. The owner holds the
// queue as a member (its destruction closes it) or closes it before it goes.
template <class T>
class ResultQueue {
    struct State {
        std::mutex lock;
        std::deque<T> pending;
        bool posted = false;
        bool open = true;
        QObject* owner = nullptr;
        std::size_t batchLimit = 0;
        std::function<void(std::vector<T>&)> deliver;
    };

public:
    /// The worker's end of the queue; copies share it.
    class Sender {
    public:
        Sender() = default;
        /// Queues `item` for the owner; dropped when the queue is closed.
        void push(T item) const
        {
            std::vector<T> one;
            one.push_back(std::move(item));
            push(one);
        }
        /// Queues every item of `items` (emptied) for the owner, in their order.
        void push(std::vector<T>& items) const
        {
            if (!mState || items.empty())
                return;
            std::lock_guard<std::mutex> guard(mState->lock);
            if (!mState->open || !mState->owner) {
                items.clear();
                return;
            }
            for (T& item : items)
                mState->pending.push_back(std::move(item));
            items.clear();
            if (!mState->posted) {
                mState->posted = true;
                post(mState, false);
            }
        }
        /// False once the queue has been closed: the worker may stop.
        bool isOpen() const
        {
            if (!mState)
                return false;
            std::lock_guard<std::mutex> guard(mState->lock);
            return mState->open;
        }

    private:
        friend class ResultQueue;
        explicit Sender(std::shared_ptr<State> state) : mState(std::move(state)) {}
        std::shared_ptr<State> mState;
    };

    /// A queue whose batches `deliver` receives on the thread of `owner`.
    ResultQueue(QObject* owner, std::size_t batchLimit, std::function<void(std::vector<T>&)> deliver)
        : mState(std::make_shared<State>())
    {
        mState->owner = owner;
        mState->batchLimit = batchLimit;
        mState->deliver = std::move(deliver);
    }
    ~ResultQueue() { close(); }
    ResultQueue(const ResultQueue&) = delete;
    ResultQueue& operator=(const ResultQueue&) = delete;

    Sender sender() const { return Sender(mState); }
    /// Drops what waits and everything pushed from now on.
    void close()
    {
        std::lock_guard<std::mutex> guard(mState->lock);
        mState->open = false;
        mState->pending.clear();
    }

private:
    // Called under the state's lock. The first batch goes as a queued call; further batches of
    // one delivery wait for a zero timer, so that the owner's other events come in between.
    static void post(const std::shared_ptr<State>& state, bool later)
    {
        QObject* owner = state->owner;
        const std::weak_ptr<State> weak = state;
        const auto run = [weak] {
            if (const std::shared_ptr<State> alive = weak.lock())
                deliverSome(alive);
        };
        if (later)
            QTimer::singleShot(0, owner, run);
        else
            QMetaObject::invokeMethod(owner, run, Qt::QueuedConnection);
    }

    static void deliverSome(const std::shared_ptr<State>& state)
    {
        std::vector<T> batch;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            const std::size_t limit = state->batchLimit ? state->batchLimit : state->pending.size();
            while (!state->pending.empty() && batch.size() < limit) {
                batch.push_back(std::move(state->pending.front()));
                state->pending.pop_front();
            }
            if (state->pending.empty() || !state->open)
                state->posted = false;
            else
                post(state, true);
        }
        if (!batch.empty())
            state->deliver(batch);
    }

    std::shared_ptr<State> mState;
};

} // namespace core::app
