#include "Services/Composition/Job/FrameSourcePool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Counts {
    std::atomic<int> made{0};
    std::atomic<int> alive{0};
    std::atomic<int> mostAlive{0};
    std::atomic<bool> sharedWhileExclusive{false};
};

void raise(std::atomic<int>& most, int value)
{
    for (int seen = most.load(); value > seen && !most.compare_exchange_weak(seen, value);) {
    }
}

class CountedSource {
public:
    CountedSource(Counts& counts, bool concurrent)
        : m_counts(counts)
        , m_concurrent(concurrent)
    {
        ++m_counts.made;
        raise(m_counts.mostAlive, ++m_counts.alive);
        // Made slowly, as a card's layers are, so that callers arrive while it is being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ~CountedSource() { --m_counts.alive; }

    QImage frame(double) const
    {
        if (++m_callers > 1 && !m_concurrent)
            m_counts.sharedWhileExclusive = true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        --m_callers;
        QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    }
    bool allowsConcurrentFrames() const { return m_concurrent; }

private:
    Counts& m_counts;
    bool m_concurrent;
    mutable std::atomic<int> m_callers{0};
};

void drawOnThreads(const FrameSource& frames, int threads, int framesEach)
{
    std::vector<std::thread> callers;
    std::atomic<int> nulls{0};
    for (int t = 0; t < threads; ++t)
        callers.emplace_back([&] {
            for (int i = 0; i < framesEach; ++i)
                nulls += frames(i / 30.0).isNull();
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(nulls.load(), 0);
}

// Sources that draw text are lent to one caller at a time, at most as many as allowed; one that
// only lays its images is lent to all callers at once, so only one is ever made, however many
// callers come while it is being made.
TEST(FrameSourcePoolTest, lendsExclusiveSourcesOneCallerAtATimeAndSharesOneThatAllowsIt)
{
    for (const bool concurrent : {false, true}) {
        SCOPED_TRACE(concurrent);
        Counts counts;
        PooledFrameSource pooled = pooledFrameSource<CountedSource>(
            [&] { return std::make_unique<CountedSource>(counts, concurrent); }, 2);
        drawOnThreads(pooled.frames, 6, 40);
        EXPECT_FALSE(counts.sharedWhileExclusive);
        EXPECT_LE(counts.mostAlive.load(), 2);
        if (concurrent) {
            EXPECT_EQ(counts.made.load(), 1);
            EXPECT_EQ(counts.alive.load(), 1);
        }

        pooled.release();
        EXPECT_EQ(counts.alive.load(), 0);
        const int madeBefore = counts.made.load();
        EXPECT_FALSE(pooled.frames(0).isNull());
        EXPECT_EQ(counts.made.load(), madeBefore + 1);
        EXPECT_EQ(counts.alive.load(), 1);
    }
}

}  // namespace
