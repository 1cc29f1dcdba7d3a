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
// for one to come back. An instance whose `allowsConcurrentFrames()` says so (it only lays images
// it holds) is lent to every caller at once instead, and no other is made beside it: callers wait
// while the first instance is made, until it says which it is. `release`
// lets the instances go once their segment is over; a later frame makes them again.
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
        std::shared_ptr<const Source> common;
        int lent = 0;
        // Whether an instance was made since the pool began or was released, and whether the
        // first is being made: until it is, nobody knows whether it may be shared, and a second
        // made beside it would hold its layers twice for nothing.
        bool known = false;
        bool making = false;
    };
    auto pool = std::make_shared<Pool>();
    pool->make = std::move(make);
    pool->maxInstances = std::max(1, maxInstances);

    PooledFrameSource pooled;
    pooled.frames = [pool](double time) -> QImage {
        std::unique_ptr<Source> source;
        std::shared_ptr<const Source> common;
        bool first = false;
        {
            std::unique_lock guard(pool->lock);
            pool->returned.wait(guard, [&] {
                return pool->common
                    || (!pool->making
                        && (!pool->idle.empty() || pool->lent + int(pool->idle.size()) < pool->maxInstances));
            });
            if (pool->common) {
                common = pool->common;
            } else {
                if (!pool->idle.empty()) {
                    source = std::move(pool->idle.back());
                    pool->idle.pop_back();
                } else if (!pool->known) {
                    first = pool->making = true;
                }
                ++pool->lent;
            }
        }
        if (!common && !source) {
            source = pool->make();
            bool concurrent = false;
            if constexpr (requires(const Source& made) { bool(made.allowsConcurrentFrames()); })
                concurrent = source && source->allowsConcurrentFrames();
            {
                std::lock_guard guard(pool->lock);
                if (first) {
                    pool->making = false;
                    pool->known = bool(source);
                }
                if (concurrent && !pool->common) {
                    --pool->lent;
                    pool->common = std::move(source);
                    common = pool->common;
                }
            }
            pool->returned.notify_all();
        }
        if (common)
            return common->frame(time);
        QImage frame = source ? source->frame(time) : QImage();
        {
            std::lock_guard guard(pool->lock);
            --pool->lent;
            if (source)
                pool->idle.push_back(std::move(source));
        }
        pool->returned.notify_all();
        return frame;
    };
    pooled.release = [pool] {
        std::vector<std::unique_ptr<Source>> gone;
        std::shared_ptr<const Source> common;
        {
            std::lock_guard guard(pool->lock);
            gone.swap(pool->idle);
            common.swap(pool->common);
            pool->known = false;
        }
        pool->returned.notify_all();
    };
    return pooled;
}
