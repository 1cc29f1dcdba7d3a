#pragma once

#include "Services/Composition/FrameSource.h"

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A frame source that several threads may call at once, made from sources that allow one caller
// at a time (card frames draw typeset text, which Qt lets one thread use at once): each caller
// borrows an instance nobody else is using, made by `make` when none is free. So no more exist
// than calls ever overlapped, and each is made on the thread that first needs it.
template <class Source>
FrameSource pooledFrameSource(std::function<std::unique_ptr<Source>()> make)
{
    struct Pool {
        std::function<std::unique_ptr<Source>()> make;
        std::mutex lock;
        std::vector<std::unique_ptr<Source>> idle;
    };
    auto pool = std::make_shared<Pool>();
    pool->make = std::move(make);
    return [pool](double time) -> QImage {
        std::unique_ptr<Source> source;
        {
            std::lock_guard guard(pool->lock);
            if (!pool->idle.empty()) {
                source = std::move(pool->idle.back());
                pool->idle.pop_back();
            }
        }
        if (!source)
            source = pool->make();
        if (!source)
            return {};
        QImage frame = source->frame(time);
        std::lock_guard guard(pool->lock);
        pool->idle.push_back(std::move(source));
        return frame;
    };
}
