/*
 * Produces a batch of clips on a limited number of threads and collects them on the calling
 * thread. provision() turns a cut's plans into an indexed task, and provisionEach() starts the
 * first few and then one more for each that finishes. ProvisionRun owns the threads and hands over
 * their outcomes through a locked list. The first failure, or a stop from outside, cancels the
 * rest, and the call returns only after every thread has been joined.
 */
#include "Services/Composition/Composited/ClipProvisioning.h"

#include "Services/Composition/ClipPlanning/ClipProvision.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The clips in flight hand their results to the calling thread, which alone touches the cut and
// reports progress, so the callback sees one caller in completion order.
class ProvisionRun {
public:
    using Outcome = std::expected<QString, RenderPipelineError>;

    ProvisionRun(const ClipProvisioning::Task& task, std::stop_token outer)
        : task_(task), outerStop_(std::move(outer), [this] { cancelAll(); })
    {
    }

    // Joining is required on each way out: the threads use this object's members and the caller's
    // task, and destroying a joinable std::thread terminates the process.
    ~ProvisionRun()
    {
        cancelAll();
        for (std::thread& worker : workers_)
            worker.join();
    }

    // False when the system has no thread to spare; what already runs goes on.
    bool start(int index)
    {
        try {
            workers_.reserve(workers_.size() + 1);
            workers_.emplace_back([this, index, token = group_.get_token()] {
                Outcome outcome = run(index, token);
                {
                    std::lock_guard lock(mutex_);
                    finished_.push_back({index, std::move(outcome)});
                }
                ready_.notify_one();
            });
        } catch (const std::system_error&) {
            // std::thread throws system_error when it cannot be started; the running count has not
            // been raised yet, so next() will not wait for this clip.
            return false;
        }
        // Needs no lock, as only the calling thread uses it. A worker may finish before this line;
        // its outcome simply waits in the list.
        ++running_;
        return true;
    }

    // The next clip to finish, in the order they finish; call only while one is running.
    std::pair<int, Outcome> next()
    {
        std::unique_lock lock(mutex_);
        // The predicate covers both spurious wakeups and an outcome that was stored before the
        // wait began.
        ready_.wait(lock, [this] { return !finished_.empty(); });
        auto result = std::move(finished_.front());
        finished_.erase(finished_.begin());
        --running_;
        return result;
    }

    int running() const { return running_; }
    bool cancelled() const { return group_.stop_requested(); }

    void cancelAll() { group_.request_stop(); }

private:
    Outcome run(int index, std::stop_token token) const
    {
        // An exception leaving a thread's function would terminate the process, so it becomes a
        // failed outcome like any other.
        try {
            return task_(index, token);
        } catch (const std::exception& error) {
            return std::unexpected(RenderPipelineError::failed(QString::fromUtf8(error.what())));
        } catch (...) {
            return std::unexpected(RenderPipelineError::failed(QStringLiteral("The AI clip could not be made.")));
        }
    }

    // Held by reference, so the task must outlive this object.
    const ClipProvisioning::Task& task_;
    std::stop_source group_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::pair<int, Outcome>> finished_;
    std::vector<std::thread> workers_;
    int running_ = 0;
    // Declared last on purpose: its callback may fire during construction if the outer stop was
    // already requested, and it needs group_ by then. It is also destroyed first, before the
    // members it uses.
    std::stop_callback<std::function<void()>> outerStop_;
};

}  // namespace

namespace ClipProvisioning {

// The returned function keeps references to the generator and the cache, so both must outlive it;
// the meter is moved in.
Provide cachedProvider(const VideoGenerator& generator, const ClipCache& cache, std::function<void(double)> meter)
{
    return [&generator, &cache, meter = std::move(meter)](const ClipPlan& plan, std::stop_token stop) {
        return ClipProvision::provideClip(plan, generator, cache, meter, stop);
    };
}

std::expected<void, RenderPipelineError> provisionEach(int total, const Task& task,
                                                       const std::function<void(int index, const QString&)>& finished,
                                                       const std::function<void(const RenderStage&)>& progress,
                                                       std::stop_token stop)
{
    auto report = [&progress](const RenderStage& stage) {
        if (progress)
            progress(stage);
    };
    // Reported before the empty check, so even a batch of zero announces its start.
    report(RenderStage::generatingClips(0, total));
    if (total <= 0)
        return {};

    ProvisionRun run(task, stop);
    int nextIndex = 0;
    int completed = 0;
    auto enqueueNext = [&] {
        // Having nothing left to start counts as success; false is kept for a thread that could
        // not be started.
        if (nextIndex >= total || run.cancelled())
            return true;
        return run.start(nextIndex++);
    };
    const auto noThread = [&] {
        run.cancelAll();
        return std::unexpected(RenderPipelineError::failed(QStringLiteral("The AI clips could not be started.")));
    };
    for (int i = 0; i < maxInFlight; ++i) {
        if (!enqueueNext())
            return noThread();
    }

    while (run.running() > 0) {
        auto [index, outcome] = run.next();
        if (!outcome) {
            // Cancelling makes the other clips fail too, but their outcomes are never read. After
            // an outer stop the error reads as cancelled, whatever the clip itself reported.
            run.cancelAll();
            return std::unexpected(stop.stop_requested() ? RenderPipelineError::cancelled() : outcome.error());
        }
        finished(index, *outcome);
        report(RenderStage::generatingClips(++completed, total));
        if (!enqueueNext())
            return noThread();
    }
    // Reached when a stop kept later clips from starting while those already running still
    // succeeded.
    if (completed < total)
        return std::unexpected(RenderPipelineError::cancelled());
    return {};
}

std::expected<void, RenderPipelineError> provision(CompositedCut& cut, const Provide& provide,
                                                   const std::function<void(const RenderStage&)>& progress,
                                                   std::stop_token stop)
{
    // Copied once here: the workers read their plans while this thread fills the clip files.
    const QList<int> planned = cut.aiPlans.keys();
    // Qt gives keys and values of an unmodified container in the same order, so one index finds
    // both a plan and its place in the cut.
    const QList<ClipPlan> plans = cut.aiPlans.values();
    const Task task = [&](int index, std::stop_token token) { return provide(plans.at(index), token); };
    // Runs on the calling thread, so the cut needs no lock. Paths stored before a failure stay in
    // the cut.
    return provisionEach(
        int(planned.size()), task, [&](int index, const QString& path) { cut.clipFiles.insert(planned.at(index), path); },
        progress, stop);
}

}  // namespace ClipProvisioning
