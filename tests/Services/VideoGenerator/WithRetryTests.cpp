/*
 * Checks how withRetry repeats a failing operation: which errors it runs again, how long it waits
 * between runs, and which error comes back in the end. A Script plays the operation and records
 * when it ran, while a FakeClock supplies the time, so waits of seconds can be compared as exact
 * numbers. The fixture's clock advances by itself, which lets a test call withRetry on its own
 * thread. The cancelling test uses a plain clock instead, because it needs a wait that stays open
 * until the stop arrives.
 */
#include "Services/VideoGenerator/WithRetry.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Kind = VideoGeneratorError::Kind;
using Outcome = std::expected<int, VideoGeneratorError>;

namespace {

// An operation that fails with the scripted errors, one per run, and then answers 7; it notes
// the fake clock's reading at each run, so the waits between runs can be read off.
class Script {
public:
    Script(FakeClock& clock, std::vector<VideoGeneratorError> failures) : m_clock(clock), m_failures(std::move(failures))
    {
    }

    Outcome operator()()
    {
        // Noted before the outcome is chosen, so the size gives the run number: the first run
        // stores one entry and reads index 0.
        m_runTimes.push_back(std::chrono::duration_cast<Clock::Duration>(m_clock.monotonic() - m_start));
        const size_t run = m_runTimes.size() - 1;
        if (run < m_failures.size())
            return std::unexpected(m_failures[run]);
        return 7;
    }

    int runs() const { return int(m_runTimes.size()); }
    const std::vector<Clock::Duration>& runTimes() const { return m_runTimes; }

private:
    FakeClock& m_clock;
    std::vector<VideoGeneratorError> m_failures;
    // Taken when the script is built, so run times count from there even if an earlier script
    // already moved the shared clock. It must stay below m_clock, because members initialise in
    // declaration order and this one reads it.
    Clock::TimePoint m_start = m_clock.monotonic();
    std::vector<Clock::Duration> m_runTimes;
};

// Ten copies outlast the three attempts the tests allow, so such a script never reaches its 7.
std::vector<VideoGeneratorError> always(const VideoGeneratorError& error)
{
    return std::vector<VideoGeneratorError>(10, error);
}

class WithRetryTest : public testing::Test {
protected:
    void SetUp() override { clock.setAutoAdvance(true); }

    Outcome run(Script& script, int attempts = 3, int genFailedRetries = 0)
    {
        // std::ref makes withRetry call the test's own script; a copy would keep its run times to
        // itself.
        return withRetry(clock, attempts, genFailedRetries, {}, std::ref(script));
    }

    FakeClock clock;
};

TEST_F(WithRetryTest, ZeroAttemptsTimesOutWithoutRunning)
{
    // An empty script would answer 7 on its first run, so the timedOut error can only come from
    // withRetry itself.
    Script script(clock, {});
    const Outcome outcome = run(script, 0);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, Kind::timedOut);
    EXPECT_EQ(script.runs(), 0);
}

TEST_F(WithRetryTest, ServerErrorsAreRetriedWithGrowingWaitsAndTheLastErrorIsReturned)
{
    std::vector<VideoGeneratorError> failures;
    // Numbered messages tell the failures apart: "down 2" belongs to the third run.
    for (int i = 0; i < 3; ++i)
        failures.push_back(VideoGeneratorError::requestFailed(503, QStringLiteral("down %1").arg(i)));
    Script script(clock, failures);
    const Outcome outcome = run(script);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, Kind::requestFailed);
    EXPECT_EQ(outcome.error().statusCode, 503);
    EXPECT_EQ(outcome.error().message, QStringLiteral("down 2"));
    // Waits of 2 s and then 8 s put the runs at 0, 2 and 10 s. A total of 10 s also shows that
    // nothing is slept after the last failure.
    EXPECT_EQ(script.runTimes(), (std::vector<Clock::Duration>{0ms, 2s, 10s}));
    EXPECT_EQ(clock.totalSlept(), 10s);
}

TEST_F(WithRetryTest, PermanentFailuresReturnAfterOneRunWithoutWaiting)
{
    // 499 is the edge: one higher, 500, counts as transient in the next test.
    const VideoGeneratorError permanent[] = {
        VideoGeneratorError::requestFailed(404, QStringLiteral("not found")),
        VideoGeneratorError::requestFailed(499, QString()),
        VideoGeneratorError::badResponse(QStringLiteral("missing status_url/response_url")),
        VideoGeneratorError::of(Kind::missingAPIKey),
        VideoGeneratorError::of(Kind::invalidAPIKey),
        VideoGeneratorError::of(Kind::outOfCredits),
        VideoGeneratorError::of(Kind::cancelled),
        VideoGeneratorError::fromHttp(HttpError{HttpError::Kind::cancelled, {}, {}}),
    };
    for (const VideoGeneratorError& error : permanent) {
        SCOPED_TRACE(error.description().toStdString());
        Script script(clock, always(error));
        const Clock::Duration sleptBefore = clock.totalSlept();
        const Outcome outcome = run(script);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().kind, error.kind);
        EXPECT_EQ(outcome.error().message, error.message);
        EXPECT_EQ(script.runs(), 1);
        EXPECT_EQ(clock.totalSlept(), sleptBefore);
    }
}

TEST_F(WithRetryTest, TransientFailuresThenSuccessAnswerTheValue)
{
    const VideoGeneratorError transient[] = {
        VideoGeneratorError::of(Kind::rateLimited),
        VideoGeneratorError::of(Kind::timedOut),
        VideoGeneratorError::requestFailed(500, QString()),
        VideoGeneratorError::fromHttp(HttpError{HttpError::Kind::transport, {}, {}}),
    };
    for (const VideoGeneratorError& error : transient) {
        SCOPED_TRACE(error.description().toStdString());
        // Two failures use up two of the three attempts, so the last one allowed answers 7.
        Script script(clock, {error, error});
        const Outcome outcome = run(script);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, 7);
        EXPECT_EQ(script.runTimes(), (std::vector<Clock::Duration>{0ms, 2s, 10s}));
    }
}

TEST_F(WithRetryTest, NetworkFailureOnEveryRunIsReturnedAfterTheLastRun)
{
    // A transport timeout arrives as Kind::network with the HttpError kept in transport, not as
    // Kind::timedOut.
    Script script(clock, always(VideoGeneratorError::fromHttp(HttpError{HttpError::Kind::timedOut, {}, {}})));
    const Outcome outcome = run(script);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, Kind::network);
    EXPECT_EQ(outcome.error().transport.kind, HttpError::Kind::timedOut);
    EXPECT_EQ(script.runs(), 3);
}

TEST_F(WithRetryTest, GenerationFailuresAreRetriedOnlyWithinTheirAllowance)
{
    const VideoGeneratorError failed = VideoGeneratorError::generationFailed(QStringLiteral("job failed"));
    Script once(clock, always(failed));
    const Outcome first = run(once, 3, 0);
    ASSERT_FALSE(first);
    EXPECT_EQ(once.runs(), 1);

    Script twice(clock, always(failed));
    // One allowed retry gives a second run at 2 s; the third attempt stays unused because the
    // allowance is spent.
    const Outcome second = run(twice, 3, 1);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().kind, Kind::generationFailed);
    EXPECT_EQ(twice.runTimes(), (std::vector<Clock::Duration>{0ms, 2s}));
}

TEST_F(WithRetryTest, AllowanceCountsGenerationFailuresAcrossTheWholeCall)
{
    // A rate limit between two generation failures does not refill the allowance.
    const VideoGeneratorError failed = VideoGeneratorError::generationFailed(QStringLiteral("job failed"));
    // The first failure spends the allowance of 1, so the second one ends the call at run 3 of 5.
    // With a refill, a fourth run would answer 7.
    Script script(clock, {failed, VideoGeneratorError::of(Kind::rateLimited), failed});
    const Outcome outcome = run(script, 5, 1);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind, Kind::generationFailed);
    EXPECT_EQ(script.runs(), 3);
}

TEST(WithRetry, CancellingDuringAWaitEndsTheCallWithoutAnotherRun)
{
    FakeClock clock;
    Script script(clock, always(VideoGeneratorError::of(Kind::rateLimited)));
    std::stop_source stop;
    // Starts as a success, so the failure asserted below must have been written by the worker.
    Outcome outcome = 0;
    std::thread worker([&] { outcome = withRetry(clock, 3, 0, stop.get_token(), std::ref(script)); });
    // Waits until the worker is asleep between runs; an earlier stop could land before or during
    // the first run and test something else.
    while (clock.sleepers() == 0)
        std::this_thread::sleep_for(1ms);
    stop.request_stop();
    // The join must come before outcome and the script are read, since the worker writes both.
    worker.join();
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().isCancelled());
    EXPECT_EQ(script.runs(), 1);
}

}  // namespace
