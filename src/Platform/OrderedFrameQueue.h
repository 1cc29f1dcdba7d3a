#pragma once

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace OrderedFrames {

// How many frames to make ahead of the one taken: every worker busy while frames are taken in
// order, within the frame budget's share for them at `bytesPerFrame` for each, and two at least.
int defaultWindow(qint64 bytesPerFrame);
// Runs `job` on a worker of a pool of its own, not the shared one: a film waits for its frames on
// a worker of the shared pool, and films that filled that pool would then wait for frames no
// thread is left to make.
void start(std::function<void()> job);

}  // namespace OrderedFrames

// The frames of a film made on several workers at once and taken one by one in film order on
// the caller's thread, with at most `window` of them in flight however long the film. Each
// frame's job is asked for on the caller's thread in film order, so the asking may hand out
// whatever must follow that order. Jobs refer to their caller's state: none outlives the queue,
// however its owner ends.
template <typename Result>
class OrderedFrameQueue {
public:
    OrderedFrameQueue(qint64 frames, int window, std::stop_token stop)
        : m_frames(frames)
        , m_window(std::max(1, window))
        , m_stop(std::move(stop))
    {
    }
    ~OrderedFrameQueue()
    {
        for (auto& pending : m_inFlight)
            pending.wait();
    }
    OrderedFrameQueue(const OrderedFrameQueue&) = delete;
    OrderedFrameQueue& operator=(const OrderedFrameQueue&) = delete;

    // The next frame's result; none once a stop is asked for or every frame was taken. First
    // fills the window: `jobFor(index)` gives the job (a callable returning Result) of each frame
    // not yet queued.
    template <typename JobFor>
    std::optional<Result> next(JobFor&& jobFor)
    {
        while (m_queued < m_frames && qint64(m_inFlight.size()) < m_window && !m_stop.stop_requested()) {
            auto task = std::make_shared<std::packaged_task<Result()>>(jobFor(m_queued));
            m_inFlight.push_back(task->get_future());
            ++m_queued;
            OrderedFrames::start([task] { (*task)(); });
        }
        if (m_stop.stop_requested() || m_inFlight.empty())
            return std::nullopt;
        std::optional<Result> result(m_inFlight.front().get());
        m_inFlight.pop_front();
        return result;
    }

private:
    qint64 m_frames = 0;
    int m_window = 1;
    std::stop_token m_stop;
    qint64 m_queued = 0;
    std::deque<std::future<Result>> m_inFlight;
};
