#pragma once

#include "Services/Composition/Job/FrameSource.h"

#include <QImage>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A frame source that several threads may call at once, made from sources that allow one caller
// at a time (card frames draw typeset text, which Qt lets one thread use at once): each caller
// borrows an instance nobody else is using, made by `make` on the thread that first needs it.
// At most `maxInstances` exist, since each holds frame-sized layers; a caller beyond that waits
// for one to come back. `release` lets the idle instances go once their segment is over; a
// later frame makes them again.
struct PooledFrameSource {
    FrameSource frames;
    std::function<void()> release;
};

template <class Source>
PooledFrameSource pooledFrameSource(std::function<std::unique_ptr<Source>()> make, int maxInstances)
{
    struct Pool {
        std::function<std::unique_ptr<Source>()> make;
        int maxInstances = 1;
        std::mutex lock;
        std::condition_variable returned;
        std::vector<std::unique_ptr<Source>> idle;
        int lent = 0;
    };
    auto pool = std::make_shared<Pool>();
    pool->make = std::move(make);
    pool->maxInstances = std::max(1, maxInstances);

    PooledFrameSource pooled;
    pooled.frames = [pool](double time) -> QImage {
        std::unique_ptr<Source> source;
        {
            std::unique_lock guard(pool->lock);
            pool->returned.wait(guard, [&] {
                return !pool->idle.empty() || pool->lent + int(pool->idle.size()) < pool->maxInstances;
            });
            if (!pool->idle.empty()) {
                source = std::move(pool->idle.back());
                pool->idle.pop_back();
            }
            ++pool->lent;
        }
        if (!source)
            source = pool->make();
        QImage frame = source ? source->frame(time) : QImage();
        {
            std::lock_guard guard(pool->lock);
            --pool->lent;
            if (source)
                pool->idle.push_back(std::move(source));
        }
        pool->returned.notify_one();
        return frame;
    };
    pooled.release = [pool] {
        std::vector<std::unique_ptr<Source>> gone;
        {
            std::lock_guard guard(pool->lock);
            gone.swap(pool->idle);
        }
        pool->returned.notify_all();
    };
    return pooled;
}
