#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"

#include <QHash>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

VideoGeneratorError cancelledError() { return VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled); }

// One generation in flight, shared by its thread and every request that waits for it. All but
// `stop` and `ended` are guarded by the registry's mutex.
struct Generation {
    Clock::TimePoint started;
    int waiters = 1;
    std::stop_source stop;
    std::optional<ClipGenerationRegistry::Outcome> outcome;  // set once, when the generation ends
    std::condition_variable ended;                           // also told when a waiter is stopped
};

// One waiting request; guarded by the registry's mutex.
struct Waiter {
    bool cancelled = false;
};

}  // namespace

struct ClipGenerationRegistry::State {
    struct Running {
        std::shared_ptr<Generation> generation;
        std::thread thread;
    };

    std::shared_ptr<Clock> clock;
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Generation>> inFlight;
    std::vector<Running> threads;  // every generation thread not joined yet, ended or not
    bool closing = false;

    // Lock held. Ended threads leave the list here and are joined by the caller after unlocking;
    // they touch nothing of the registry once their outcome is out.
    std::vector<std::thread> takeEndedThreads()
    {
        std::vector<std::thread> ended;
        std::erase_if(threads, [&](Running& running) {
            if (!running.generation->outcome)
                return false;
            ended.push_back(std::move(running.thread));
            return true;
        });
        return ended;
    }

    // Lock held. False when no thread could be started.
    bool start(const QString& key, const std::shared_ptr<Generation>& generation, Generate generate)
    {
        try {
            threads.reserve(threads.size() + 1);  // so that a started thread always finds its place
            std::thread thread(&State::run, this, key, generation, std::move(generate));
            threads.push_back({generation, std::move(thread)});
        } catch (const std::system_error&) {
            return false;
        }
        inFlight.insert(key, generation);
        return true;
    }

    // The generation's thread. The registry joins it before the state can go.
    void run(QString key, std::shared_ptr<Generation> generation, Generate generate)
    {
        Outcome outcome = [&]() -> Outcome {
            try {
                return generate(generation->stop.get_token());
            } catch (const std::exception& error) {
                return std::unexpected(VideoGeneratorError::localFailure(QString::fromUtf8(error.what())));
            } catch (...) {
                return std::unexpected(
                    VideoGeneratorError::localFailure(QStringLiteral("The clip generation failed unexpectedly.")));
            }
        }();
        // What the step holds goes before any waiter hears the outcome.
        generate = nullptr;
        {
            const std::scoped_lock lock(mutex);
            generation->outcome = std::move(outcome);
            // A newer generation under the key is left alone.
            if (const auto found = inFlight.constFind(key); found != inFlight.cend() && found.value() == generation)
                inFlight.erase(found);
        }
        generation->ended.notify_all();
    }

    // Runs in whatever thread stops the request, or in the request's own when it was stopped
    // before it started waiting.
    void waiterCancelled(const std::shared_ptr<Generation>& generation, Waiter& waiter)
    {
        bool stopGeneration = false;
        {
            const std::scoped_lock lock(mutex);
            // The outcome reached the request first: it keeps it.
            if (generation->outcome)
                return;
            waiter.cancelled = true;
            --generation->waiters;
            stopGeneration = generation->waiters <= 0 && clock->monotonic() - generation->started < cancelWindow;
        }
        generation->ended.notify_all();
        // Outside the lock: the generation's own stop callbacks may come back to the registry.
        if (stopGeneration)
            generation->stop.request_stop();
    }
};

ClipGenerationRegistry::ClipGenerationRegistry(std::shared_ptr<Clock> clock)
    : m_state(std::make_shared<State>())
{
    m_state->clock = std::move(clock);
}

ClipGenerationRegistry::~ClipGenerationRegistry()
{
    std::vector<State::Running> threads;
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->closing = true;
        threads = std::move(m_state->threads);
    }
    for (auto& running : threads)
        running.generation->stop.request_stop();
    for (auto& running : threads)
        running.thread.join();
}

ClipGenerationRegistry& ClipGenerationRegistry::shared()
{
    static ClipGenerationRegistry registry;
    return registry;
}

ClipGenerationRegistry::Outcome ClipGenerationRegistry::url(const QString& key, Generate generate, std::stop_token stop)
{
    if (stop.stop_requested())
        return std::unexpected(cancelledError());

    // A request that outlives the registry (it is being destroyed) still has the state to wake in.
    const std::shared_ptr<State> state = m_state;
    std::shared_ptr<Generation> generation;
    std::vector<std::thread> ended;
    {
        const std::scoped_lock lock(state->mutex);
        if (state->closing)
            return std::unexpected(cancelledError());
        ended = state->takeEndedThreads();
        if (const auto found = state->inFlight.constFind(key); found != state->inFlight.cend()) {
            generation = found.value();
            ++generation->waiters;
        } else {
            generation = std::make_shared<Generation>();
            generation->started = state->clock->monotonic();
            if (!state->start(key, generation, std::move(generate)))
                return std::unexpected(VideoGeneratorError::localFailure(
                    QStringLiteral("No thread could be started for the clip generation.")));
        }
    }
    for (auto& thread : ended)
        thread.join();

    Waiter waiter;
    Outcome outcome = std::unexpected(cancelledError());
    std::unique_lock lock(state->mutex, std::defer_lock);
    {
        const std::stop_callback onStop(stop, [&] { state->waiterCancelled(generation, waiter); });
        lock.lock();
        generation->ended.wait(lock, [&] { return generation->outcome.has_value() || waiter.cancelled; });
        // A request that got the outcome needs no accounting: its generation has left the table.
        if (!waiter.cancelled)
            outcome = *generation->outcome;
        // Unlocked before the callback goes, whose destruction waits for a run of it in progress.
        lock.unlock();
    }
    return outcome;
}

std::optional<int> ClipGenerationRegistry::waiters(const QString& key) const
{
    const std::scoped_lock lock(m_state->mutex);
    const auto found = m_state->inFlight.constFind(key);
    if (found == m_state->inFlight.cend())
        return std::nullopt;
    return found.value()->waiters;
}
