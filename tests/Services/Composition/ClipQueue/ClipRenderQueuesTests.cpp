/*
 * Checks that a set of render queues keeps one queue per listing id, sums the clips in flight
 * across them and drops a removed queue's share. Creation and removal reach the revision counter
 * only once events are processed, so the tests pump the event loop before reading it.
 */
#include "Services/Composition/ClipRenderQueues.h"

#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "support/FakeClock.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// Work that needs no provider: a local unit, which fails on its own once it is taken.
ClipUnit localUnit(const QString& key)
{
    ClipUnit unit;
    unit.label = key;
    unit.cacheKey = key;
    unit.kind = ClipUnit::Studio{QStringLiteral("/nowhere/%1.jpg").arg(key), false};
    return unit;
}

void runQueuedCalls()
{
    // Several rounds, so that a call posted while another is handled gets its turn too.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

class ClipRenderQueuesTest : public ::testing::Test {
protected:
    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ClipGenerationRegistry generations{clock};
    // Built from the clock, the registry's address and the root, so it must stay declared after
    // them; it is also destroyed before them.
    ClipRenderQueues queues{ClipRenderQueue::Environment{clock, &generations, root.filePath(QStringLiteral("cache"))}};
    QUuid a = QUuid::createUuid();
    QUuid b = QUuid::createUuid();
};

}  // namespace

TEST_F(ClipRenderQueuesTest, aListingsQueueIsMadeOnceAndCountedAfterTheCallThatMadeIt)
{
    // Looking a queue up must not make one: the revision stays 0 even after events have run.
    EXPECT_EQ(queues.existing(a), nullptr);
    runQueuedCalls();
    EXPECT_EQ(queues.revision(), 0);
    EXPECT_EQ(queues.existing(a), nullptr);

    ClipRenderQueue& first = queues.queue(a);
    EXPECT_EQ(&queues.queue(a), &first);
    EXPECT_EQ(queues.existing(a), &first);
    EXPECT_EQ(queues.revision(), 0);
    int changes = 0;
    QObject::connect(&queues, &ClipRenderQueues::changed, [&] { ++changes; });
    runQueuedCalls();
    EXPECT_EQ(queues.revision(), 1);
    EXPECT_GE(changes, 1);

    // A listing without a queue is only counted.
    queues.cancelAndRemove(b);
    EXPECT_EQ(queues.existing(b), nullptr);
    runQueuedCalls();
    EXPECT_EQ(queues.revision(), 2);
}

TEST_F(ClipRenderQueuesTest, clipsInFlightAddUpOverListingsAndLeaveWithTheirQueue)
{
    EXPECT_EQ(queues.totalInFlight(), 0);
    ClipRenderQueue& first = queues.queue(a);
    ClipRenderQueue& second = queues.queue(b);
    first.enqueue(localUnit(QStringLiteral("a1")));
    second.enqueue(localUnit(QStringLiteral("b1")));
    second.enqueue(localUnit(QStringLiteral("b2")));
    EXPECT_EQ(queues.totalInFlight(), 3);

    queues.cancelAndRemove(a);
    EXPECT_EQ(queues.existing(a), nullptr);
    EXPECT_EQ(queues.totalInFlight(), 2);
    ClipRenderQueue& fresh = queues.queue(a);
    EXPECT_EQ(fresh.inFlightCount(), 0);
    EXPECT_TRUE(fresh.statuses().isEmpty());

    // Taken, local units fail: nothing is in flight any more.
    QDeadlineTimer deadline(10'000);
    // The deadline turns a unit that never finishes into a failed expectation below instead of a
    // hang.
    while (queues.totalInFlight() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(queues.totalInFlight(), 0);
    EXPECT_EQ(second.status(QStringLiteral("b1")), ClipRenderQueue::Status::failed);
    // Four changes: queues made for a and b, a removed, then a made afresh.
    EXPECT_EQ(queues.revision(), 4);
}
