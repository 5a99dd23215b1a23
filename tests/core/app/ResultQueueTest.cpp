/*
 * Checks ResultQueue, which carries results from worker threads to a callback run by the owner's
 * event loop. Results pushed through a sender wait until that loop processes events, so the tests
 * push first and run the loop afterwards. They cover order, batch size, and what becomes of
 * results once the queue is closed or destroyed.
 */
#include "core/app/ResultQueue.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using core::app::ResultQueue;

namespace {

// Handling one event may post another, so a single pass could miss a late delivery.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(ResultQueueTest, AWorkersResultsArriveInOrderAndInBatchesOfTheLimit)
{
    QObject owner;
    std::vector<int> received;
    std::vector<std::size_t> batches;
    ResultQueue<int> queue(&owner, 100, [&](std::vector<int>& batch) {
        batches.push_back(batch.size());
        received.insert(received.end(), batch.begin(), batch.end());
    });
    std::thread worker([sender = queue.sender()] {
        for (int i = 0; i < 1000; ++i)
            sender.push(i);
    });
    // Joining before the loop runs leaves 1000 results waiting at once. With a limit of 100 that
    // takes at least 10 batches.
    worker.join();
    // Another event of the owner's thread gets in between the batches.
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    // A zero-interval timer fires on every turn of the event loop, so ticks above 0 show that
    // delivery gives way to other events.
    other.start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 1000; }, 5000));
    other.stop();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(received[size_t(i)], i);
    EXPECT_LE(*std::max_element(batches.begin(), batches.end()), 100u);
    EXPECT_GE(batches.size(), 10u);
    EXPECT_GT(ticks, 0);
}

TEST(ResultQueueTest, WithoutALimitOneDeliveryTakesEverythingWaiting)
{
    QObject owner;
    std::vector<std::size_t> batches;
    // A limit of 0 means no limit: the vector of three and the single value arrive as one batch of
    // 4.
    ResultQueue<int> queue(&owner, 0, [&](std::vector<int>& batch) { batches.push_back(batch.size()); });
    std::vector<int> three{1, 2, 3};
    queue.sender().push(three);
    queue.sender().push(4);
    EXPECT_TRUE(three.empty());
    settle();
    EXPECT_EQ(batches, std::vector<std::size_t>({4}));
}

TEST(ResultQueueTest, AfterTheQueueIsGoneAWorkerPushesIntoNothing)
{
    int delivered = 0;
    ResultQueue<int>::Sender sender;
    {
        auto owner = std::make_unique<QObject>();
        ResultQueue<int> queue(owner.get(), 0, [&](std::vector<int>&) { ++delivered; });
        // The sender is kept beyond the inner scope. There the queue is destroyed before its
        // owner, as locals go in reverse order.
        sender = queue.sender();
        sender.push(1); // waiting when the queue goes
        EXPECT_TRUE(sender.isOpen());
    }
    EXPECT_FALSE(sender.isOpen());
    sender.push(2);
    settle();
    EXPECT_EQ(delivered, 0);

    QObject owner;
    ResultQueue<int> closed(&owner, 0, [&](std::vector<int>&) { ++delivered; });
    closed.sender().push(3);
    // Closing drops the waiting 3, and the 4 pushed afterwards is ignored.
    closed.close();
    closed.sender().push(4);
    settle();
    EXPECT_EQ(delivered, 0);
}

} // namespace
