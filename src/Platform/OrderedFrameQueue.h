#pragma once

#include "Platform/Clock.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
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
// thread is left to make. Its wall time is read on `clock`.
void start(std::function<void()> job, const std::shared_ptr<Clock>& clock = Clock::system());
// Waits until every job started has ended and its figures are in the tally: a job's own figures
// follow its result by a moment, so a profile taken as the last frame is taken may miss them.
void waitForJobs();

// Where the frames' time went, summed over every queue of the process since it started: what a
// profile of a film is read from (take the figures before and after it). Kept always: a few clock
// reads a frame cost nothing beside drawing or encoding it.
struct Tally {
    qint64 framesTaken = 0;
    qint64 framesWaitedFor = 0;   // taken frames that were not ready yet
    double takerWaitSeconds = 0;  // the taker (the encoder's thread) waiting for a frame
    qint64 inFlightAtTake = 0;    // frames queued when one is taken, summed: over framesTaken, the mean
    qint64 readyAtTake = 0;       // of those, the ones already made
    qint64 jobs = 0;              // every job the frames' workers ran, stills decoded ahead among them
    double workerWallSeconds = 0;
    double workerCpuSeconds = 0;
};
Tally tally();
// The queues' own record of one frame taken.
void noteTake(Clock::TimePoint::duration waited, bool hadToWait, int inFlight, int ready);

}  // namespace OrderedFrames

// The frames of a film made on several workers at once and taken one by one in film order on
// the caller's thread, with at most `window` of them in flight however long the film, and, when
// the frames say what each holds until it is taken, no more of them than fit `byteLimit` (one at
// least): frames that cost little then run further ahead than frames that cost much. A frame made
// and waiting to be taken counts at `madeBytes` where that is less, what its result holds without
// the pictures it was made from, so costly frames still run ahead once made. Each frame's
// job is asked for on the caller's thread in film order, so the asking may hand out whatever must
// follow that order. Jobs refer to their caller's state: none outlives the queue, however its
// owner ends. The tally's times are read on `clock`.
template <typename Result>
class OrderedFrameQueue {
public:
    OrderedFrameQueue(qint64 frames, int window, std::stop_token stop, qint64 byteLimit = 0, qint64 madeBytes = -1,
                      std::shared_ptr<Clock> clock = Clock::system())
        : m_frames(frames)
        , m_window(std::max(1, window))
        , m_byteLimit(byteLimit)
        , m_madeBytes(madeBytes)
        , m_stop(std::move(stop))
        , m_clock(std::move(clock))
    {
    }
    ~OrderedFrameQueue()
    {
        for (auto& pending : m_inFlight)
            pending.wait();
    }
    OrderedFrameQueue(const OrderedFrameQueue&) = delete;
    OrderedFrameQueue& operator=(const OrderedFrameQueue&) = delete;

    // From the next frame asked for on, as the constructor's: frames in flight past a smaller
    // window are taken before more are asked for, and frames made already keep what they were
    // counted at.
    void setLimits(int window, qint64 byteLimit, qint64 madeBytes)
    {
        m_window = std::max(1, window);
        m_byteLimit = byteLimit;
        m_madeBytes = madeBytes;
    }

    // The next frame's result; none once a stop is asked for or every frame was taken. First
    // fills the window: `jobFor(index)` gives the job (a callable returning Result) of each frame
    // not yet queued.
    template <typename JobFor>
    std::optional<Result> next(JobFor&& jobFor)
    {
        return next(std::forward<JobFor>(jobFor), [](qint64) { return qint64(0); });
    }
    // As above, `bytesOf(index)` giving what the frame holds from its asking to its taking.
    template <typename JobFor, typename BytesOf>
    std::optional<Result> next(JobFor&& jobFor, BytesOf&& bytesOf)
    {
        while (m_queued < m_frames && qint64(m_inFlight.size()) < m_window && !m_stop.stop_requested()) {
            if (!m_nextBytes)
                m_nextBytes = std::max<qint64>(0, bytesOf(m_queued));
            if (m_byteLimit > 0 && !m_inFlight.empty() && m_bytesInFlight + *m_nextBytes > m_byteLimit
                && (settleMade(), m_bytesInFlight + *m_nextBytes > m_byteLimit))
                break;
            auto task = std::make_shared<std::packaged_task<Result()>>(jobFor(m_queued));
            m_inFlight.push_back(task->get_future());
            m_bytes.push_back(*m_nextBytes);
            m_bytesInFlight += *m_nextBytes;
            m_nextBytes.reset();
            ++m_queued;
            OrderedFrames::start([task] { (*task)(); }, m_clock);
        }
        if (m_stop.stop_requested() || m_inFlight.empty())
            return std::nullopt;
        auto& front = m_inFlight.front();
        int ready = 0;
        for (const auto& pending : m_inFlight)
            ready += pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        const bool hadToWait = front.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        const auto waitStarted = m_clock->monotonic();
        if (hadToWait)
            front.wait();
        OrderedFrames::noteTake(hadToWait ? m_clock->monotonic() - waitStarted : Clock::TimePoint::duration::zero(),
                                hadToWait, int(m_inFlight.size()), ready);
        std::optional<Result> result(front.get());
        m_inFlight.pop_front();
        m_bytesInFlight -= m_bytes.front();
        m_bytes.pop_front();
        return result;
    }

private:
    // Counts the frames made since they were asked for at what they hold now.
    void settleMade()
    {
        if (m_madeBytes < 0)
            return;
        for (size_t i = 0; i < m_inFlight.size(); ++i) {
            if (m_bytes[i] > m_madeBytes && m_inFlight[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                m_bytesInFlight -= m_bytes[i] - m_madeBytes;
                m_bytes[i] = m_madeBytes;
            }
        }
    }

    qint64 m_frames = 0;
    int m_window = 1;
    qint64 m_byteLimit = 0;  // none
    qint64 m_madeBytes = -1;  // as they were asked for
    std::stop_token m_stop;
    std::shared_ptr<Clock> m_clock;
    qint64 m_queued = 0;
    std::deque<std::future<Result>> m_inFlight;
    std::deque<qint64> m_bytes;  // of each frame in flight
    qint64 m_bytesInFlight = 0;
    // The next frame's bytes, asked for once although it waits for room.
    std::optional<qint64> m_nextBytes;
};
