/*
 * Checks that progress counts given to a relay reach the receiver's thread through its event loop,
 * folded together when they come quickly, and are dropped once the receiver is deleted.
 */
#include "Features/Shared/ProgressRelay.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ProgressRelayTest, aWorkersCountsArriveOnTheMainThreadEndingWithTheLatest)
{
    QObject receiver;
    QList<std::pair<int, int>> seen;
    ProgressRelay relay(&receiver, [&](int done, int total) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        seen.append({done, total});
    });
    std::thread worker([&] {
        for (int done = 1; done <= 500; ++done)
            relay(done, 500);
    });
    // The main thread handles no events until the worker has finished, so the counts pile up and
    // the folding does not depend on timing.
    worker.join();
    QCoreApplication::processEvents();
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), std::pair(500, 500));
    EXPECT_LT(seen.size(), 500) << "counts that come faster than they are shown are folded together";
}

TEST(ProgressRelayTest, nothingArrivesOnceTheReceiverIsGone)
{
    auto* receiver = new QObject;
    int shown = 0;
    ProgressRelay relay(receiver, [&](int, int) { ++shown; });
    relay(1, 2);
    // The count is still pending at this point. Zero calls also shows that the relay does not call
    // straight through on the receiver's own thread.
    delete receiver;
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 0);
}

}  // namespace
