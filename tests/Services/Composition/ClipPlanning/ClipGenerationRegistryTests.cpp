/*
 * Drives ClipGenerationRegistry from several threads to check who shares a generation, who stops
 * it and when it leaves the table. RegistryGate supplies a generation that the test can hold and
 * release, and RegistryRequest makes one blocking url call on a thread of its own. Most tests wait
 * for the gate's run count or the registry's waiters before the next move, so the order of events
 * is fixed without guessed delays. A gate must outlive the registry it runs in, because a
 * generation uses its gate until it returns. The ten-second rule is tested by advancing a
 * FakeClock, not by waiting in real time.
 */
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <list>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using RegistryOutcome = ClipGenerationRegistry::Outcome;

// Bounds registryEventually and waitForRuns, so a state that never comes fails a test instead of
// hanging it. It costs nothing once the state is reached.
constexpr auto registryPatience = 5s;

// Waits in real time (briefly) for another thread to get somewhere.
template <class Predicate>
bool registryEventually(Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + registryPatience;
    // The predicate is tried before the deadline, so a state already reached returns true at once.
    // It runs on the calling thread with no lock held and has to do its own locking.
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A generation that holds until the test opens it or the registry stops it. With `lingers`, a
// stopped generation still holds until opened, then fails: a generation stopped but not ended.
class RegistryGate {
public:
    explicit RegistryGate(RegistryOutcome answer = QStringLiteral("/cache/clip.mp4"), bool lingers = false)
        : m_answer(std::move(answer)), m_lingers(lingers)
    {
    }

    // The returned function captures this, so the gate must stay where it is and outlive each run.
    // Counts and flags change under m_mutex, which the waits release while blocked, so open() and
    // the accessors can get in.
    ClipGenerationRegistry::Generate generate()
    {
        return [this](std::stop_token stop) -> RegistryOutcome {
            std::unique_lock lock(m_mutex);
            // Counted and announced before the wait, so waitForRuns can tell that the generation
            // has started while it is still held.
            ++m_runs;
            m_changed.notify_all();
            // The wait returns the predicate's last value: true once the gate is open, false if a
            // stop came first. With the gate open and a stop pending it is true, and the run
            // counts as completed.
            if (m_changed.wait(lock, stop, [&] { return m_open; })) {
                ++m_completed;
                return m_answer;
            }
            // Set before the lingering wait, so a test can see that the stop arrived while the
            // generation is still running.
            m_sawStop = true;
            if (!m_lingers)
                return std::unexpected(VideoGeneratorError::of(VideoGeneratorError::Kind::cancelled));
            // This wait takes no stop token, so open() is what ends it; a lingering gate left
            // closed would hold its thread for good.
            m_changed.wait(lock, [&] { return m_open; });
            return std::unexpected(VideoGeneratorError::generationFailed(QStringLiteral("stopped late")));
        };
    }

    // The gate stays open afterwards, so later runs pass straight through.
    void open()
    {
        const std::scoped_lock lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    bool waitForRuns(int runs)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, registryPatience, [&] { return m_runs >= runs; });
    }

    // f runs with m_mutex held and must not call back into the gate, as std::mutex is not
    // recursive. The result is returned by value, so no reference to a guarded field leaves the
    // lock.
    template <class F>
    auto locked(F f) const
    {
        const std::scoped_lock lock(m_mutex);
        return f();
    }

    int runs() const { return locked([&] { return m_runs; }); }
    int completed() const { return locked([&] { return m_completed; }); }
    bool sawStop() const { return locked([&] { return m_sawStop; }); }

private:
    mutable std::mutex m_mutex;
    // The waits that take a stop token exist on condition_variable_any and not on
    // std::condition_variable.
    std::condition_variable_any m_changed;
    RegistryOutcome m_answer;
    bool m_lingers = false;
    bool m_open = false;
    bool m_sawStop = false;
    int m_runs = 0;
    int m_completed = 0;
};

// One request for a clip, waiting on a thread of its own; stopped through `stop`.
class RegistryRequest {
public:
    // The thread starts here and writes its result through this, so the request must stay in place
    // until it is joined. The key and the generate function are copied into the thread, while the
    // registry is held by reference.
    RegistryRequest(ClipGenerationRegistry& registry, const QString& key, ClipGenerationRegistry::Generate generate)
        : m_thread([this, &registry, key, generate] { m_result = registry.url(key, generate, m_stop.get_token()); })
    {
    }
    // Stops before joining: when a failed ASSERT leaves a test early with its gate still closed,
    // the url call would otherwise go on waiting and the join with it.
    ~RegistryRequest()
    {
        if (m_thread.joinable()) {
            m_stop.request_stop();
            m_thread.join();
        }
    }

    void stop() { m_stop.request_stop(); }
    // Blocks until url has returned. The join orders the thread's write of m_result before this
    // read, and a second call skips the join and returns the stored outcome.
    RegistryOutcome result()
    {
        if (m_thread.joinable())
            m_thread.join();
        return *m_result;
    }

private:
    std::stop_source m_stop;
    std::optional<RegistryOutcome> m_result;
    // Declared last because the thread runs as soon as it is constructed and uses m_stop and
    // m_result, which must exist by then.
    std::thread m_thread;
};

// The clip's path, or the failure's description, so a mismatch reads plainly.
QString registryPath(const RegistryOutcome& outcome)
{
    return outcome ? *outcome : QStringLiteral("failed: ") + outcome.error().description();
}

bool registryCancelled(const RegistryOutcome& outcome) { return !outcome && outcome.error().isCancelled(); }

class ClipGenerationRegistryTest : public ::testing::Test {
protected:
    // Blocks until the key's generation has this many waiters.
    bool waitForWaiters(const QString& key, int count)
    {
        return registryEventually([&] { return registry->waiters(key) == count; });
    }
    // An empty optional means the key has no entry. That differs from a count of 0, which is an
    // entry whose generation still runs with nobody waiting.
    bool waitUntilEnded(const QString& key)
    {
        return registryEventually([&] { return !registry->waiters(key).has_value(); });
    }

    // std::list keeps its elements in place, so the references given out, and the gate captured by
    // generate(), stay valid as more gates are added.
    template <class... Args>
    RegistryGate& makeGate(Args&&... args)
    {
        return gates.emplace_back(std::forward<Args>(args)...);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // The registry goes first, joining its threads, before the gates they run in.
    std::list<RegistryGate> gates;
    std::unique_ptr<ClipGenerationRegistry> registry = std::make_unique<ClipGenerationRegistry>(clock);
    const QString key = QStringLiteral("a").repeated(64);
};

TEST_F(ClipGenerationRegistryTest, RequestsForOneKeyShareOneGeneration)
{
    RegistryGate& first = makeGate();
    RegistryGate& second = makeGate(QStringLiteral("/cache/other.mp4"));
    {
        RegistryRequest a(*registry, key, first.generate());
        ASSERT_TRUE(first.waitForRuns(1));
        RegistryRequest b(*registry, key, second.generate());
        // Both requests must be counted before the gate opens, or b could arrive after the entry
        // had gone and start a generation of its own.
        ASSERT_TRUE(waitForWaiters(key, 2));

        first.open();
        EXPECT_EQ(registryPath(a.result()), QStringLiteral("/cache/clip.mp4"));
        EXPECT_EQ(registryPath(b.result()), QStringLiteral("/cache/clip.mp4"));
    }
    EXPECT_EQ(first.runs(), 1);
    EXPECT_EQ(second.runs(), 0);
    EXPECT_FALSE(registry->waiters(key).has_value());
}

TEST_F(ClipGenerationRegistryTest, DifferentKeysGenerateAtTheSameTime)
{
    RegistryGate& one = makeGate(QStringLiteral("/cache/one.mp4"));
    RegistryGate& two = makeGate(QStringLiteral("/cache/two.mp4"));
    RegistryRequest a(*registry, key, one.generate());
    RegistryRequest b(*registry, QStringLiteral("b").repeated(64), two.generate());
    // Both run while neither may finish.
    ASSERT_TRUE(one.waitForRuns(1));
    ASSERT_TRUE(two.waitForRuns(1));

    // They finish in the reverse of their starting order, so the later one cannot have been
    // waiting for the earlier.
    two.open();
    EXPECT_EQ(registryPath(b.result()), QStringLiteral("/cache/two.mp4"));
    one.open();
    EXPECT_EQ(registryPath(a.result()), QStringLiteral("/cache/one.mp4"));
}

TEST_F(ClipGenerationRegistryTest, AStoppedRequestStartsAndJoinsNothing)
{
    RegistryGate& gate = makeGate();
    RegistryRequest running(*registry, key, gate.generate());
    ASSERT_TRUE(gate.waitForRuns(1));

    std::stop_source stopped;
    stopped.request_stop();
    RegistryGate& unused = makeGate();
    // The token is stopped before url is called, so both calls return on the test's own thread:
    // one for a key with no entry, one for a key already generating.
    EXPECT_TRUE(registryCancelled(registry->url(QStringLiteral("c").repeated(64), unused.generate(), stopped.get_token())));
    EXPECT_TRUE(registryCancelled(registry->url(key, unused.generate(), stopped.get_token())));
    EXPECT_EQ(unused.runs(), 0);
    EXPECT_FALSE(registry->waiters(QStringLiteral("c").repeated(64)).has_value());
    EXPECT_EQ(registry->waiters(key), 1);
}

// The only waiter gives up: early on the generation is stopped with it, later it runs on to the
// end (and its clip lands in the cache for whoever asks next).
TEST_F(ClipGenerationRegistryTest, TheLastWaiterStopsTheGenerationOnlyWithinTenSeconds)
{
    struct Case {
        std::chrono::milliseconds elapsed;
        bool generationStopped;
    };
    // The limit itself is outside the window: at 9999 ms the last waiter's stop ends the
    // generation, at exactly 10 s it no longer does.
    for (const Case& c : {Case{0ms, true}, Case{3s, true}, Case{9999ms, true}, Case{10s, false}, Case{12s, false}}) {
        SCOPED_TRACE(c.elapsed.count());
        // Declared before the registry, so that even when an ASSERT returns early the registry is
        // destroyed first, while its generation can still use the gate.
        RegistryGate gate;
        auto caseRegistry = std::make_unique<ClipGenerationRegistry>(clock);
        {
            RegistryRequest only(*caseRegistry, key, gate.generate());
            ASSERT_TRUE(gate.waitForRuns(1));
            // The clock is shared by all cases and not set back, so what counts is the time since
            // this case's generation started, which the wait above has confirmed.
            clock->advance(c.elapsed);
            only.stop();
            EXPECT_TRUE(registryCancelled(only.result()));
        }
        if (c.generationStopped) {
            ASSERT_TRUE(registryEventually([&] { return !caseRegistry->waiters(key).has_value(); }));
            EXPECT_TRUE(gate.sawStop());
        } else {
            // Nobody waits, yet the entry stays until the generation ends.
            EXPECT_EQ(caseRegistry->waiters(key), 0);
            gate.open();
            ASSERT_TRUE(registryEventually([&] { return !caseRegistry->waiters(key).has_value(); }));
            EXPECT_FALSE(gate.sawStop());
            EXPECT_EQ(gate.completed(), 1);
        }
        caseRegistry.reset();
    }
}

TEST_F(ClipGenerationRegistryTest, OneOfTwoWaitersStoppingLeavesTheOtherItsClip)
{
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "the first request stops" : "the joining request stops");
        RegistryGate gate;
        auto caseRegistry = std::make_unique<ClipGenerationRegistry>(clock);
        {
            RegistryRequest first(*caseRegistry, key, gate.generate());
            ASSERT_TRUE(gate.waitForRuns(1));
            // Both requests carry the same gate, so a second generation would show up as a second
            // run.
            RegistryRequest joining(*caseRegistry, key, gate.generate());
            ASSERT_TRUE(registryEventually([&] { return caseRegistry->waiters(key) == 2; }));
            // Three seconds is within the ten in which a last waiter's stop ends the generation,
            // so it survives here because somebody still waits.
            clock->advance(3s);

            RegistryRequest& stopped = stopFirst ? first : joining;
            RegistryRequest& kept = stopFirst ? joining : first;
            stopped.stop();
            // result() joins the stopped request, so it has left the count before the waiters are
            // read.
            EXPECT_TRUE(registryCancelled(stopped.result()));
            EXPECT_EQ(caseRegistry->waiters(key), 1);

            gate.open();
            EXPECT_EQ(registryPath(kept.result()), QStringLiteral("/cache/clip.mp4"));
        }
        EXPECT_FALSE(gate.sawStop());
        EXPECT_EQ(gate.runs(), 1);
        caseRegistry.reset();
    }
}

TEST_F(ClipGenerationRegistryTest, ARequestJoinsAStoppedGenerationThatHasNotEndedAndGetsItsFailure)
{
    RegistryGate& gate = makeGate(QStringLiteral("/cache/clip.mp4"), /*lingers=*/true);
    RegistryGate& unused = makeGate();
    {
        RegistryRequest first(*registry, key, gate.generate());
        ASSERT_TRUE(gate.waitForRuns(1));
        first.stop();
        EXPECT_TRUE(registryCancelled(first.result()));
    }
    // The stopped request may return before the generation has noticed its stop, so the flag is
    // awaited rather than read once.
    ASSERT_TRUE(registryEventually([&] { return gate.sawStop(); }));
    EXPECT_EQ(registry->waiters(key), 0);

    RegistryRequest late(*registry, key, unused.generate());
    ASSERT_TRUE(waitForWaiters(key, 1));
    gate.open();
    const RegistryOutcome outcome = late.result();
    ASSERT_FALSE(outcome);
    // The late request was not stopped itself, so it gets the generation's own failure and not a
    // cancellation.
    EXPECT_EQ(outcome.error().kind, VideoGeneratorError::Kind::generationFailed);
    EXPECT_EQ(unused.runs(), 0);
}

TEST_F(ClipGenerationRegistryTest, AFailureReachesEveryWaiterAndTheNextRequestStartsAfresh)
{
    RegistryGate& failing = makeGate(std::unexpected(VideoGeneratorError::requestFailed(500, QStringLiteral("queue down"))));
    RegistryGate& retry = makeGate();
    {
        RegistryRequest a(*registry, key, failing.generate());
        ASSERT_TRUE(failing.waitForRuns(1));
        // b brings the retry gate but joins a's generation, so that gate does not run yet; the run
        // awaited further down is the one started by the next request.
        RegistryRequest b(*registry, key, retry.generate());
        ASSERT_TRUE(waitForWaiters(key, 2));
        failing.open();
        for (RegistryRequest* request : {&a, &b}) {
            const RegistryOutcome outcome = request->result();
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error().kind, VideoGeneratorError::Kind::requestFailed);
            EXPECT_EQ(outcome.error().statusCode, 500);
            EXPECT_EQ(outcome.error().message, QStringLiteral("queue down"));
        }
    }
    // Without this wait the next request could join the failed generation's entry and be given the
    // same failure.
    ASSERT_TRUE(waitUntilEnded(key));

    RegistryRequest again(*registry, key, retry.generate());
    ASSERT_TRUE(retry.waitForRuns(1));
    retry.open();
    EXPECT_EQ(registryPath(again.result()), QStringLiteral("/cache/clip.mp4"));
    EXPECT_EQ(failing.runs(), 1);
}

TEST_F(ClipGenerationRegistryTest, AGenerationThatThrowsFailsItsWaitersInsteadOfLeavingThemWaiting)
{
    const auto throwing = [](std::stop_token) -> RegistryOutcome { throw std::runtime_error("disk on fire"); };
    // Called on the test's own thread without a stop token, so a swallowed exception would leave
    // this call blocked. The exception's text must come back as the error's message.
    const RegistryOutcome outcome = registry->url(key, throwing);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, VideoGeneratorError::Kind::localFailure);
    EXPECT_EQ(outcome.error().message, QStringLiteral("disk on fire"));
    EXPECT_TRUE(waitUntilEnded(key));
}

// Requests coming and going over a few keys at once, half of them stopped at whatever moment:
// every one returns (no wake-up is lost, no stop deadlocks a waiter), those nobody stopped get
// the clip, and every generation leaves the table when it ends.
TEST_F(ClipGenerationRegistryTest, ManyRequestsComingAndGoingAllReturn)
{
    const QStringList keys{QStringLiteral("1").repeated(64), QStringLiteral("2").repeated(64),
                           QStringLiteral("3").repeated(64)};
    // Takes a moment, so later requests join it, and runs to its end whoever stops waiting.
    const auto generate = [](std::stop_token) -> RegistryOutcome {
        std::this_thread::sleep_for(200us);
        return QStringLiteral("/cache/clip.mp4");
    };
    constexpr int requestCount = 48;
    std::vector<std::optional<RegistryOutcome>> results(requestCount);
    std::vector<std::stop_source> stops(requestCount);
    {
        // Closing the scope joins all the requests. Each writes its own element of a vector that
        // does not grow, so the results need no lock.
        std::vector<std::jthread> requests;
        for (int i = 0; i < requestCount; ++i)
            requests.emplace_back(
                [&, i] { results[i] = registry->url(keys[i % keys.size()], generate, stops[i].get_token()); });
        // Nothing orders these stops against the threads, so an odd request may be stopped before
        // it calls url, while it waits or after it has its clip.
        for (int i = 1; i < requestCount; i += 2)
            stops[i].request_stop();
    }
    for (int i = 0; i < requestCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(results[i].has_value());
        // An even request may join a generation already told to stop, and still gets the clip
        // because generate ignores its token. An odd one may have finished before its stop came,
        // so a clip or a cancellation is right.
        if (i % 2 == 0)
            EXPECT_EQ(registryPath(*results[i]), QStringLiteral("/cache/clip.mp4"));
        else
            EXPECT_TRUE(*results[i] || registryCancelled(*results[i]));
    }
    for (const QString& each : keys)
        EXPECT_TRUE(waitUntilEnded(each));
}

// A registry going away stops what still runs, whether or not anyone waits, and waits for it;
// a request still waiting wakes with the outcome instead of touching a freed registry.
TEST_F(ClipGenerationRegistryTest, DestroyingTheRegistryStopsAndJoinsItsGenerations)
{
    RegistryGate& waitedFor = makeGate();
    RegistryGate& abandoned = makeGate();
    const QString abandonedKey = QStringLiteral("d").repeated(64);
    RegistryRequest waiting(*registry, key, waitedFor.generate());
    ASSERT_TRUE(waitedFor.waitForRuns(1));
    {
        RegistryRequest gone(*registry, abandonedKey, abandoned.generate());
        ASSERT_TRUE(abandoned.waitForRuns(1));
        // Past the ten seconds the last waiter's stop leaves the generation running, so the
        // registry's destructor is what has to stop it.
        clock->advance(12s);
        gone.stop();
        EXPECT_TRUE(registryCancelled(gone.result()));
    }
    ASSERT_TRUE(waitForWaiters(key, 1));
    EXPECT_EQ(registry->waiters(abandonedKey), 0);

    registry.reset();
    // The flags are read without polling, because both generations have ended by the time the
    // destructor returns.
    EXPECT_TRUE(waitedFor.sawStop());
    EXPECT_TRUE(abandoned.sawStop());
    EXPECT_TRUE(registryCancelled(waiting.result()));
}

}  // namespace
