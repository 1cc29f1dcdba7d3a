/*
 * Checks how Tasks runs work on other threads, stops it through a token and hands results to a
 * receiver's thread. Waiting on a handle covers the work alone; the tests deliver results by
 * running the main thread's event queue themselves.
 */
#include "Platform/Tasks.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(TasksTest, cancellationReachesTheWorkThroughItsStopToken)
{
    Tasks tasks(2);
    std::atomic<bool> started{false};
    TaskHandle handle = tasks.run([&](std::stop_token stop) {
        started = true;
        while (!stop.stop_requested())
            QThread::msleep(1);
    });
    // Cancelling only after the work has begun makes sure the token reaches running work, not work
    // still in the queue.
    while (!started)
        QThread::msleep(1);
    EXPECT_FALSE(handle.isFinished());
    handle.cancel();
    handle.wait();
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_TRUE(handle.isFinished());
}

TEST(TasksTest, resultsAreHandedBackOnTheReceiversThread)
{
    Tasks tasks(2);
    QObject receiver;
    QThread* workerThread = nullptr;
    QThread* deliveredOn = nullptr;
    int delivered = 0;
    TaskHandle handle = tasks.run(
        [&](std::stop_token) {
            workerThread = QThread::currentThread();
            return 42;
        },
        &receiver,
        [&](int value) {
            deliveredOn = QThread::currentThread();
            delivered = value;
        });
    handle.wait();
    EXPECT_EQ(delivered, 0);  // not before the main thread runs its queue
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 42);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_NE(workerThread, QThread::currentThread());
}

TEST(TasksTest, aHandBackToAReceiverThatIsGoneIsDropped)
{
    Tasks tasks(1);
    bool delivered = false;
    auto receiver = std::make_unique<QObject>();
    TaskHandle handle = tasks.run([](std::stop_token) { return 1; }, receiver.get(), [&](int) { delivered = true; });
    handle.wait();
    // The work has ended by now and the queue has not run, so the receiver goes while its result
    // is still undelivered.
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(TasksTest, destroyingThePoolCancelsRunningWork)
{
    std::atomic<bool> sawStop{false};
    std::atomic<bool> started{false};
    {
        // Leaving this block destroys the pool, which must wait for its work: sawStop is read
        // straight afterwards. Both flags are declared outside because the work uses them until it
        // ends.
        Tasks tasks(1);
        tasks.run([&](std::stop_token stop) {
            started = true;
            while (!stop.stop_requested())
                QThread::msleep(1);
            sawStop = true;
        });
        while (!started)
            QThread::msleep(1);
    }
    EXPECT_TRUE(sawStop);
}
