/*
 * Runs the video generator against a local fake of the provider's queue, so that submission,
 * polling, result lookup and download can be checked by what was sent and what came back. Each
 * test scripts the fake's replies, calls generate() or one of the static key and account checks,
 * then reads the returned value or error along with the request counts. Waiting goes through a
 * fake clock, whose total slept time shows retry delays and poll intervals without real delay. The
 * last scripted reply keeps being served, so a one-element list stands for a provider that never
 * changes its answer. A few tests cover the prompt texts and the quality tiers without any
 * traffic.
 */
#include "Platform/Defaults.h"
#include "Support/RenderLog.h"
#include "Services/VideoGenerator/KlingPrompts.h"
#include "Platform/Tasks.h"
#include "Services/VideoGenerator/GenerationSlots.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "support/FakeClock.h"
#include "support/FakeVideoQueue.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using Kind = VideoGeneratorError::Kind;
using Reply = FakeHttpServer::Reply;

namespace {

// Stored here without blanks around it, since tests add their own and then expect exactly this
// text after "Key " in the header.
const QString key = QStringLiteral("fal-secret-123");

// Gives real video bytes, because generate() refuses a download that is not playable. An
// unreadable file yields an empty array, which the first test asserts against before it relies on
// the clip.
QByteArray smallClip()
{
    // Built once per process and kept in memory. The temporary directory goes away when the lambda
    // returns, so nothing may refer to the file afterwards.
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        QFile file(MediaFixtures::writeClip(dir.filePath("clip.mp4")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The image bytes are plain text, since the tests only compare their base64 form in the job. Left
// empty, the prompt makes the generator fall back to its default pair prompt.
ClipRequest request(QString prompt = {})
{
    return ClipRequest{"start-jpeg", std::move(prompt), 5, "1280:720", 42, std::nullopt};
}

// GoogleTest builds a new fixture for each test, so request counts and slept time start from zero.
// Within one test they add up over every generate() call, which is why some expectations are
// totals.
class KlingVideoGeneratorTest : public ::testing::Test {
protected:
    // With auto-advance on, retry and poll waits end without the test moving the clock. A test
    // that needs jobs to stay asleep makes its own clock instead.
    KlingVideoGeneratorTest() { clock->setAutoAdvance(true); }

    // Each generator made here shares the fixture's queue and clock, whatever its tier or key.
    KlingVideoGenerator generator(KlingQuality quality = KlingQuality::standard, QString apiKey = key)
    {
        return KlingVideoGenerator(apiKey, quality, "kling", queue.hosts(), clock);
    }
    int requests(const QByteArray& path) { return queue.server().count(path); }
    // Matches by prefix, so a path followed by a query string is found too. The list is empty if
    // nothing matched, so an index into it needs a size check or a successful run first.
    QList<FakeHttpServer::Request> sent(const QByteArray& path)
    {
        QList<FakeHttpServer::Request> matching;
        for (const auto& r : queue.server().requests())
            if (r.path.startsWith(path))
                matching.append(r);
        return matching;
    }
    // Reads the newest job, and looks only at the standard tier's path. Without a job it returns
    // an empty object, on which value() gives undefined and the comparisons fail instead of
    // crashing.
    QJsonObject submittedJob()
    {
        const auto jobs = sent(FakeVideoQueue::submitPath(KlingQuality::standard));
        return jobs.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(jobs.last().body).object();
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeVideoQueue queue{smallClip()};
};

TEST_F(KlingVideoGeneratorTest, AJobRunsThroughSubmitPollResultAndDownload)
{
    ASSERT_FALSE(smallClip().isEmpty());
    // The key goes in with two spaces before it and a line break after it; the header checks below
    // expect both gone.
    const auto clip = generator(KlingQuality::standard, "  " + key + "\n").generate(request());
    ASSERT_TRUE(clip) << clip.error().message.toStdString();
    EXPECT_EQ(*clip, smallClip());

    const auto job = sent(FakeVideoQueue::submitPath(KlingQuality::standard));
    // An ASSERT, because job[0] below would be out of range if nothing had been submitted.
    ASSERT_EQ(job.size(), 1);
    EXPECT_EQ(job[0].method, "POST");
    EXPECT_EQ(job[0].header("Authorization"), "Key " + key.toUtf8());
    EXPECT_EQ(job[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent(FakeVideoQueue::statusPath)[0].header("Authorization"), "Key " + key.toUtf8());
    // The clip host is not the queue: it never sees the key.
    ASSERT_EQ(sent(FakeVideoQueue::clipPath).size(), 1);
    EXPECT_TRUE(sent(FakeVideoQueue::clipPath)[0].header("Authorization").isEmpty());
    // The first status request comes one poll interval after submission.
    EXPECT_EQ(clock->totalSlept(), std::chrono::seconds(3));
}

TEST_F(KlingVideoGeneratorTest, TheWaitForAJobIsRecordedWithTheClipsLength)
{
    // A new in-memory store before the run means the list read back can hold just this job's time.
    // The store is replaced again at the end so that the entry does not reach later tests.
    Defaults::setStandard(Defaults::inMemory());
    ASSERT_TRUE(generator().generate(request()));
    const QList<GenerationTime> times = RenderLog::recentGenerationTimes();
    ASSERT_EQ(times.size(), 1);
    EXPECT_DOUBLE_EQ(times[0].wallSeconds, 3);  // one poll interval on the test's clock
    // The 5 is the clip length asked for in request(), recorded beside the time spent waiting, not
    // measured from the returned bytes.
    EXPECT_EQ(times[0].clipSeconds, 5);
    Defaults::setStandard(Defaults::inMemory());
}

TEST_F(KlingVideoGeneratorTest, TheJobCarriesFramesPromptsAndFixedSettings)
{
    ASSERT_TRUE(generator().generate(request()));
    QJsonObject job = submittedJob();
    // request() without an argument has an empty prompt, which is replaced by the default text
    // rather than sent empty.
    EXPECT_EQ(job.value("prompt").toString(), KlingPrompts::defaultPairPrompt());
    EXPECT_EQ(job.value("negative_prompt").toString(), KlingPrompts::negativePrompt());
    EXPECT_EQ(job.value("start_image_url").toString(), "data:image/jpeg;base64," + QByteArray("start-jpeg").toBase64());
    // QJsonValue compares type as well as value: the duration must be the string "5", and a JSON
    // number 5 would fail. In the same way a missing generate_audio is undefined and does not
    // equal false.
    EXPECT_EQ(job.value("duration"), QJsonValue("5"));
    EXPECT_EQ(job.value("cfg_scale"), QJsonValue(0.85));
    EXPECT_EQ(job.value("generate_audio"), QJsonValue(false));
    // The request carries "1280:720" and 42, yet none of these keys may appear in the job.
    // contains() is used because a key present with a null value would also be wrong.
    for (const char* absent : {"end_image_url", "seed", "ratio", "aspect_ratio"})
        EXPECT_FALSE(job.contains(absent)) << absent;

    // A second job on the same queue; submittedJob() picks it up because it takes the last one.
    // Unlike the key, a prompt is not trimmed, so the blanks around "pan left" must arrive intact.
    ClipRequest pair = request(" pan left ");
    pair.endImageJPEGData = QByteArray("end-jpeg");
    ASSERT_TRUE(generator().generate(pair));
    job = submittedJob();
    EXPECT_EQ(job.value("prompt").toString(), " pan left ");
    EXPECT_EQ(job.value("end_image_url").toString(), "data:image/jpeg;base64," + QByteArray("end-jpeg").toBase64());
}

TEST(KlingPromptsTest, TheNegativePromptIsTheFullPhraseList)
{
    // Splitting on ", " gives one part more than there are separators, so 93 phrases mean 92
    // separators. The length below counts UTF-16 units, so any edit to the text has to update
    // these numbers too.
    EXPECT_EQ(KlingPrompts::negativePrompt().split(", ").size(), 93);
    EXPECT_EQ(KlingPrompts::negativePrompt().size(), 1533);
    EXPECT_TRUE(KlingPrompts::defaultPairPrompt().endsWith("No people, no text."));
}

TEST_F(KlingVideoGeneratorTest, EachTierPostsToItsOwnModelPath)
{
    // The standard tier is left out as the other tests submit through it. Each tier has its own
    // path, so the count is 1 in both rounds although the queue is shared.
    for (KlingQuality quality : {KlingQuality::pro, KlingQuality::ultra4K}) {
        ASSERT_TRUE(generator(quality).generate(request()));
        EXPECT_EQ(requests(FakeVideoQueue::submitPath(quality)), 1);
    }
    // Written out in full because submitPath() belongs to the fake; this ties its 4K path to a
    // literal address.
    EXPECT_EQ(requests("/fal-ai/kling-video/v3/4k/image-to-video"), 1);
    // The version string names the tier and ends in 085, in step with the cfg_scale of 0.85 that
    // the job carries.
    EXPECT_EQ(generator(KlingQuality::pro).modelVersion(), "kling-v3-pro-cfg085");
}

TEST_F(KlingVideoGeneratorTest, SubmissionFailuresAreSortedAsTheProviderMeantThem)
{
    // One scripted submission and the error it must lead to. The status is 0 unless the kind is
    // requestFailed, and requests counts the submissions made, retries included.
    struct Case {
        const char* name;
        QList<Reply> replies;
        Kind kind;
        int status;
        int requests;
    };
    // The same status can mean two things: 403 is outOfCredits when the text speaks of a low
    // balance, and otherwise requestFailed with its code kept. Only 429 and 503 are tried again
    // here, for three submissions in all; the others stop after one, including a 200 reply that
    // cannot be used.
    const Case cases[] = {
        {"payment required", {FakeVideoQueue::error(402)}, Kind::outOfCredits, 0, 1},
        {"locked for balance", {FakeVideoQueue::error(403, "account balance too low")}, Kind::outOfCredits, 0, 1},
        {"forbidden", {FakeVideoQueue::error(403, "forbidden")}, Kind::requestFailed, 403, 1},
        {"rejected key", {FakeVideoQueue::error(401)}, Kind::invalidAPIKey, 0, 1},
        {"rate limited", {FakeVideoQueue::error(429)}, Kind::rateLimited, 0, 3},
        {"server down", {FakeVideoQueue::error(503)}, Kind::requestFailed, 503, 3},
        {"no response_url", {Reply{200, R"({"status_url":"x"})"}}, Kind::badResponse, 0, 1},
        {"not json", {Reply{200, "<html>"}}, Kind::badResponse, 0, 1},
    };
    const QByteArray path = FakeVideoQueue::submitPath(KlingQuality::standard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own queue, so that the count below starts at zero and no replies are
        // left over from the case before.
        FakeVideoQueue fresh(smallClip());
        fresh.setSubmitReplies(c.replies);
        const auto clip = KlingVideoGenerator(key, KlingQuality::standard, "kling", fresh.hosts(), clock).generate(request());
        ASSERT_FALSE(clip);
        EXPECT_EQ(clip.error().kind, c.kind);
        EXPECT_EQ(clip.error().statusCode, c.status);
        EXPECT_EQ(fresh.server().count(path), c.requests);
        // No job was accepted in a usable way, so the error must not claim one was submitted. This
        // holds even for the 200 replies without the needed addresses.
        EXPECT_FALSE(clip.error().submitted);
    }
    // The table compares kinds and not texts, so the message for a reply lacking response_url is
    // checked on its own.
    queue.setSubmitReplies({Reply{200, R"({"status_url":"x"})"}});
    EXPECT_EQ(generator().generate(request()).error().message, "missing status_url/response_url");
}

TEST_F(KlingVideoGeneratorTest, ARateLimitedSubmissionWaitsTwoThenEightSeconds)
{
    // Two refusals and then the fake's normal acceptance, so the third and last attempt succeeds.
    queue.setSubmitReplies({FakeVideoQueue::error(429), FakeVideoQueue::error(429), queue.submittedHere()});
    ASSERT_TRUE(generator().generate(request()));
    // Two seconds before the second attempt, eight before the third, then three until the first
    // poll: 13 seconds in all.
    EXPECT_EQ(clock->totalSlept(), std::chrono::seconds(2 + 8 + 3));
}

TEST_F(KlingVideoGeneratorTest, AddressesOffTheQueueHostAreRefusedUnvisited)
{
    // A second server that answers any path with COMPLETED. Had the generator followed the
    // address, the request would show up in this server's list.
    FakeHttpServer foreign;
    foreign.setReply(FakeVideoQueue::status("COMPLETED"));
    const QString elsewhere = foreign.baseUrl() + "/steal";
    struct Case {
        const char* name;
        Reply submitted;
        const char* message;
    };
    // Each case spoils one of the two addresses and leaves the other good, so the message shows
    // which field was checked. The text "::" covers an address that cannot be used as a URL at
    // all.
    const Case cases[] = {
        {"status elsewhere", FakeVideoQueue::submitted(elsewhere, queue.url(FakeVideoQueue::resultPath)), "bad status_url"},
        {"result elsewhere", FakeVideoQueue::submitted(queue.url(FakeVideoQueue::statusPath), elsewhere), "bad response_url"},
        {"not an address", FakeVideoQueue::submitted("::", queue.url(FakeVideoQueue::resultPath)), "bad status_url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue.setSubmitReplies({c.submitted});
        const auto clip = generator().generate(request());
        ASSERT_FALSE(clip);
        EXPECT_EQ(clip.error().kind, Kind::badResponse);
        EXPECT_EQ(clip.error().message, c.message);
    }
    // Checked once after the loop, as the foreign server is shared by the cases and must have seen
    // no request from any of them.
    EXPECT_TRUE(foreign.requests().isEmpty());
}

TEST_F(KlingVideoGeneratorTest, TheKeyGoesOnlyToAnHttpsOrLoopbackQueue)
{
    // Plain http to another machine is refused for generating and for checking a key. The kind is
    // badResponse and not network, so the address check decides before a connection is tried.
    const KlingVideoGenerator plain(key, KlingQuality::standard, "kling",
                                    {QUrl("http://queue.example.com"), QUrl("http://queue.example.com")}, clock);
    const auto clip = plain.generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::badResponse);
    EXPECT_FALSE(KlingVideoGenerator::validateKey(key, {QUrl("http://queue.example.com"), {}}));

    // An empty store yields the built-in hosts, which must be https. The override set below is the
    // fake queue's own address, and it must come back unchanged.
    auto defaults = Defaults::inMemory();
    const auto hosts = KlingVideoGenerator::configuredHosts(*defaults);
    EXPECT_EQ(hosts.queue.scheme(), "https");
    EXPECT_EQ(hosts.account.scheme(), "https");
    defaults->setString(KlingVideoGenerator::queueBaseKey, queue.hosts().queue.toString());
    EXPECT_EQ(KlingVideoGenerator::configuredHosts(*defaults).queue, queue.hosts().queue);
}

TEST_F(KlingVideoGeneratorTest, ErrorTextsNeverCarryTheKey)
{
    // The provider echoes the header with the key inside, and the message must come back with the
    // header's name and the key replaced.
    queue.setSubmitReplies({FakeVideoQueue::error(400, "bad header Authorization: Key " + key.toUtf8())});
    const auto clip = generator().generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().statusCode, 400);
    EXPECT_FALSE(clip.error().message.contains(key));
    // The rest of the provider's words stay; the header that carried the key is named generically.
    EXPECT_EQ(clip.error().message, "bad header key header: [key]");

    // A key with a line break inside is refused before anything is sent, and not quoted back.
    const int before = requests(FakeVideoQueue::submitPath(KlingQuality::standard));
    // Trimming takes blanks off the ends only, so this line break stays inside the key and would
    // start a new header line if it were sent.
    const auto smuggled = generator(KlingQuality::standard, "abc\r\nX-Evil: 1").generate(request());
    ASSERT_FALSE(smuggled);
    EXPECT_FALSE(smuggled.error().message.contains("abc"));
    EXPECT_EQ(requests(FakeVideoQueue::submitPath(KlingQuality::standard)), before);
}

// Any key a reply quotes goes, not only the configured one: a provider may echo another header.
TEST_F(KlingVideoGeneratorTest, ErrorTextsCarryNoOtherKeyEither)
{
    // The reply holds two keys in different shapes: a header quoted inside a JSON string, and a
    // JSON field with its own name and value. Both are replaced while braces, quotes and the
    // "echo" name stay, so the text remains readable.
    queue.setSubmitReplies({FakeVideoQueue::error(422, "{\"echo\":\"Authorization: Key sk-live-0a1b2c3d4e5f\","
                                                         "\"x-api-key\":\"other-secret\"}")});
    const auto clip = generator().generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().statusCode, 422);
    EXPECT_EQ(clip.error().message, "{\"echo\":\"key header: [key]\",\"key header\":\"[key]\"}");
}

// Blanks around a key are trimmed before it goes into its header; a line break or other control
// character inside it is the key error at once, on every request, never a network error retried.
TEST_F(KlingVideoGeneratorTest, AKeyIsTrimmedOrRefusedBeforeAnyTraffic)
{
    // A tab and a space in front, a line break and a space behind: all are taken off, while the
    // same line break inside the key below is an error.
    ASSERT_TRUE(generator(KlingQuality::standard, " \t" + key + "\n ").generate(request()));
    EXPECT_EQ(sent(FakeVideoQueue::submitPath(KlingQuality::standard)).last().header("Authorization"), "Key " + key.toUtf8());

    // Taken after the successful run, which itself sends requests and sleeps. It counts every path
    // on the server, not just submissions, so a poll or a key check would show as well.
    const int before = queue.server().requests().size();
    const auto slept = clock->totalSlept();
    const QString broken = QStringLiteral("fal-sec\nret-123");
    const auto clip = generator(KlingQuality::standard, broken).generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::invalidAPIKey);
    // validateKey() is a separate way in, so the check on the key has to hold there too.
    const auto checked = KlingVideoGenerator::validateKey(broken, queue.hosts());
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().kind, Kind::invalidAPIKey);
    EXPECT_EQ(queue.server().requests().size(), before) << "nothing was sent";
    EXPECT_EQ(clock->totalSlept(), slept) << "nothing was retried";
}

// Two groups of workers, each as large as the cap, generate at once: the process still has at
// most six jobs in flight, and the others start as slots free up.
TEST_F(KlingVideoGeneratorTest, AtMostSixGenerationsRunAtOnceAcrossGroups)
{
    const auto held = std::make_shared<FakeClock>();  // every job waits on its first poll
    // One generator is used by all workers at the same time, so generate() must not keep the state
    // of a job in the object.
    const KlingVideoGenerator generating(key, KlingQuality::standard, "kling", queue.hosts(), held);
    constexpr int perGroup = GenerationSlots::processLimit;
    // Guards made, which the workers of both groups raise. The test reads it without the lock, but
    // not until waitForAll() has returned for both groups.
    std::mutex mutex;
    int made = 0;
    Tasks first(perGroup);
    Tasks second(perGroup);
    for (Tasks* group : {&first, &second})
        for (int i = 0; i < perGroup; ++i)
            group->run([&](std::stop_token stop) {
                const bool ok = generating.generate(request(), stop).has_value();
                std::lock_guard lock(mutex);
                made += ok ? 1 : 0;
            });

    const QByteArray submitPath = FakeVideoQueue::submitPath(KlingQuality::standard);
    // Worker threads need real time to get going, so this polls for up to five seconds (500 times
    // 10 ms) until six jobs are asleep on the held clock.
    for (int i = 0; i < 500 && held->sleepers() < GenerationSlots::processLimit; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(held->sleepers(), GenerationSlots::processLimit);
    // The six sleeping jobs have sent one submission each and have not polled yet, so a seventh
    // request of any kind could only come from a job over the cap. Waiting 300 ms gives such a job
    // the time to appear.
    EXPECT_FALSE(queue.server().waitForRequests(GenerationSlots::processLimit + 1, std::chrono::milliseconds(300)))
        << "a seventh job was submitted";
    EXPECT_EQ(requests(submitPath), GenerationSlots::processLimit);
    EXPECT_EQ(GenerationSlots::shared().inUse(), GenerationSlots::processLimit);

    // Set before the clock moves, so that jobs which start as slots free up do not wait on a clock
    // that nobody advances again. The three seconds are the poll interval that wakes the six
    // sleepers.
    held->setAutoAdvance(true);
    held->advance(std::chrono::seconds(3));
    first.waitForAll();
    second.waitForAll();
    EXPECT_EQ(made, 2 * perGroup);
    EXPECT_EQ(requests(submitPath), 2 * perGroup);
    // Every slot must come back when its job ends. The slots are shared by the whole process, so
    // one that was kept would lower the cap for later jobs.
    EXPECT_EQ(GenerationSlots::shared().inUse(), 0);
}

TEST_F(KlingVideoGeneratorTest, AFailedJobIsSubmittedOnceMore)
{
    // The first job polls FAILED, which makes the generator submit again; the second job takes the
    // next reply, COMPLETED. One generate() call thus makes two submissions.
    queue.setStatusReplies({FakeVideoQueue::status("FAILED"), FakeVideoQueue::status("COMPLETED")});
    ASSERT_TRUE(generator().generate(request()));
    EXPECT_EQ(requests(FakeVideoQueue::submitPath(KlingQuality::standard)), 2);

    // FAILED alone is repeated for both jobs, so the second failure is final. The two submissions
    // here add to the two above, giving 4.
    queue.setStatusReplies({FakeVideoQueue::status("FAILED")});
    const auto clip = generator().generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::generationFailed);
    EXPECT_EQ(clip.error().message, "fal reported FAILED");
    EXPECT_EQ(requests(FakeVideoQueue::submitPath(KlingQuality::standard)), 4);
}

TEST_F(KlingVideoGeneratorTest, AJobThatNeverLeavesTheQueueTimesOut)
{
    // One reply repeated for every poll, so the job never moves on.
    queue.setStatusReplies({FakeVideoQueue::status("IN_QUEUE")});
    const auto clip = generator().generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::timedOut);
    // The provider accepted the job and may still finish it after the generator gave up, so the
    // error marks it as abandoned.
    EXPECT_TRUE(clip.error().isAbandonedSubmission());
    // The limit on polls: 240 at three seconds apart come to 720 seconds, or twelve minutes, on
    // the fake clock.
    EXPECT_EQ(requests(FakeVideoQueue::statusPath), 240);
    EXPECT_EQ(requests(FakeVideoQueue::resultPath), 0);
}

TEST_F(KlingVideoGeneratorTest, PollingRidesOutServerFaultsButStopsOnClientErrors)
{
    // Three faults in a row do not end the wait, and each uses up one poll: three errors, one
    // IN_PROGRESS and one COMPLETED make five.
    queue.setStatusReplies({FakeVideoQueue::error(500), FakeVideoQueue::error(500), FakeVideoQueue::error(500),
                            FakeVideoQueue::status("IN_PROGRESS"), FakeVideoQueue::status("COMPLETED")});
    ASSERT_TRUE(generator().generate(request()));
    EXPECT_EQ(requests(FakeVideoQueue::statusPath), 5);

    // A 404 ends the polling with an error that keeps the status code, where the 500 replies above
    // were passed over.
    queue.setStatusReplies({FakeVideoQueue::error(404)});
    const auto clip = generator().generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::requestFailed);
    EXPECT_EQ(clip.error().statusCode, 404);
}

TEST_F(KlingVideoGeneratorTest, ResultAndDownloadProblems)
{
    // An empty list for result or clip leaves the fake's own reply in place, so a case scripts
    // just the step that goes wrong. downloads counts the requests for the clip, retries included.
    struct Case {
        const char* name;
        QList<Reply> result;
        QList<Reply> clip;
        Kind kind;
        int status;
        QString message;
        int downloads;
    };
    const QList<Reply> fine;  // the fake's own result, pointing at its clip
    // The number of downloads shows where each problem is caught: 0 when the result itself is
    // refused, 1 when the clip gets a final answer, 3 when a 503 is retried. The last case says
    // video/mp4 but holds plain text, so the content type is not enough for a clip to be accepted.
    const Case cases[] = {
        {"no video url", {Reply{200, R"({"video":{}})"}}, {}, Kind::badResponse, 0, "missing video.url in result", 0},
        {"plain http clip elsewhere", {FakeVideoQueue::result("http://cdn.example.com/c.mp4")}, {},
         Kind::badResponse, 0, "clip address is not https", 0},
        {"forbidden", fine, {FakeVideoQueue::error(403)}, Kind::requestFailed, 403, "clip download failed", 1},
        {"unavailable", fine, {FakeVideoQueue::error(503)}, Kind::requestFailed, 503, "clip download failed", 3},
        {"not a video", fine, {Reply{200, "this is not a clip", "video/mp4"}}, Kind::badResponse, 0,
         "downloaded clip is not playable video", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVideoQueue fresh(smallClip());
        if (!c.result.isEmpty())
            fresh.setResultReplies(c.result);
        if (!c.clip.isEmpty())
            fresh.setClipReplies(c.clip);
        const auto clip = KlingVideoGenerator(key, KlingQuality::standard, "kling", fresh.hosts(), clock).generate(request());
        ASSERT_FALSE(clip);
        EXPECT_EQ(clip.error().kind, c.kind);
        EXPECT_EQ(clip.error().statusCode, c.status);
        EXPECT_EQ(clip.error().message, c.message);
        // The job was accepted and ran to its end, so submitted is true. It is not abandoned,
        // unlike a job given up while the provider may still be working on it.
        EXPECT_TRUE(clip.error().submitted);
        EXPECT_FALSE(clip.error().isAbandonedSubmission());
        EXPECT_EQ(fresh.server().count(FakeVideoQueue::clipPath), c.downloads);
    }
}

TEST_F(KlingVideoGeneratorTest, AClipOverTheSizeCapIsRefused)
{
    // The last argument is the largest clip allowed, in bytes. One less than the real size makes
    // the clip too large by a single byte.
    const KlingVideoGenerator capped(key, KlingQuality::standard, "kling", queue.hosts(), clock, smallClip().size() - 1);
    const auto clip = capped.generate(request());
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.error().kind, Kind::badResponse);
    EXPECT_EQ(clip.error().message, "clip larger than allowed");
    // Refused after one download: a clip that is too large is not fetched again.
    EXPECT_EQ(requests(FakeVideoQueue::clipPath), 1);
}

TEST_F(KlingVideoGeneratorTest, StoppingEndsASlowRequest)
{
    // The status request gets no answer, so the worker is inside a request, not a sleep, when the
    // stop arrives.
    queue.setStatusReplies({Reply::hanging()});
    std::stop_source stop;
    // The optional is empty until the worker has stored a result; the expected inside it holds the
    // clip or the error.
    std::optional<std::expected<QByteArray, VideoGeneratorError>> clip;
    std::jthread worker([&] { clip = generator().generate(request(), stop.get_token()); });
    // The first request is the submission and the second the hanging status poll. Stopping sooner
    // could end the call before a job existed, and the last check would then fail.
    ASSERT_TRUE(queue.server().waitForRequests(2));
    stop.request_stop();
    // Needed before clip is read, since the worker writes it without a lock.
    worker.join();
    ASSERT_TRUE(clip && !*clip);
    EXPECT_EQ(clip->error().kind, Kind::cancelled);
    // The job had been accepted: the provider bills it although nobody waits for it any more.
    EXPECT_TRUE(clip->error().isAbandonedSubmission());
}

TEST_F(KlingVideoGeneratorTest, KeyCheckAndBalance)
{
    const QByteArray standardPath = FakeVideoQueue::submitPath(KlingQuality::standard);
    // Untold, the queue refuses the empty job as fal does: the key is good, nothing is queued.
    ASSERT_TRUE(KlingVideoGenerator::validateKey(key, queue.hosts()));
    EXPECT_EQ(queue.server().count(FakeVideoQueue::statusPath), 0);
    // A kind that is not set means the key counts as good.
    struct Case {
        int status;
        std::optional<Kind> kind;
    };
    // An empty job refused with 422 proves the key, as does a 200. Here 403 means a rejected key,
    // while generate() reports a plain 403 as requestFailed. A 500 says nothing about the key and
    // is reported as a failed request.
    for (const Case& c : {Case{422, {}}, Case{200, {}}, Case{401, Kind::invalidAPIKey}, Case{403, Kind::invalidAPIKey},
                          Case{500, Kind::requestFailed}}) {
        SCOPED_TRACE(c.status);
        queue.setSubmitReplies({FakeVideoQueue::error(c.status)});
        const auto valid = KlingVideoGenerator::validateKey(" " + key, queue.hosts());
        EXPECT_EQ(valid.has_value(), !c.kind);
        if (c.kind) {
            EXPECT_EQ(valid.error().kind, *c.kind);
        } else {
            EXPECT_TRUE(*valid);
        }
    }
    // The check posts an empty JSON object, so it describes no job, and it trims the key just as
    // generate() does.
    const auto check = sent(standardPath).last();
    EXPECT_EQ(check.body, "{}");
    EXPECT_EQ(check.header("Authorization"), "Key " + key.toUtf8());

    // The outer result holds an optional: value() throws if there is an error, so the checks below
    // also show that an unknown balance is an empty optional and not a failure.
    EXPECT_EQ(KlingVideoGenerator::fetchBalance(key, queue.hosts()).value(), std::optional(12.5));
    EXPECT_EQ(sent(FakeVideoQueue::balancePath).last().path, "/v1/account/billing?expand=credits");
    // A refused key, a balance given as text instead of a number, and a body that is not JSON each
    // leave the balance unknown.
    for (const Reply& reply : {FakeVideoQueue::error(401), Reply{200, R"({"credits":{"current_balance":"12"}})"},
                               Reply{200, "nope"}}) {
        queue.server().setReply(FakeVideoQueue::balancePath, reply);
        EXPECT_EQ(KlingVideoGenerator::fetchBalance(key, queue.hosts()).value(), std::nullopt);
    }

    // A key never travels to an account host that is neither https nor this machine.
    const int before = int(queue.server().requests().size());
    EXPECT_EQ(KlingVideoGenerator::fetchBalance(key, {queue.hosts().queue, QUrl("http://billing.example.com")}).value(),
              std::nullopt);
    EXPECT_EQ(queue.server().requests().size(), before);
}

TEST(KlingQualityTest, TiersPricesAndTheStoredChoice)
{
    // The clip price is the rate times five seconds: 0.084 gives 0.42, 0.112 gives 0.56 and 0.420
    // gives 2.10. Rates show three decimals and clip prices two.
    EXPECT_EQ(KlingQualities::costLabel(KlingQuality::standard), "$0.084/s (~$0.42 per 5s clip)");
    EXPECT_EQ(KlingQualities::costLabel(KlingQuality::pro), "$0.112/s (~$0.56 per 5s clip)");
    EXPECT_EQ(KlingQualities::costLabel(KlingQuality::ultra4K), "$0.420/s (~$2.10 per 5s clip)");
    // The stored text is "4k" and not the enumerator's name, so "ultra4K" is not recognised when
    // read back.
    EXPECT_EQ(KlingQualities::rawValue(KlingQuality::ultra4K), "4k");
    EXPECT_EQ(KlingQualities::fromRawValue("ultra4K"), std::nullopt);

    auto defaults = Defaults::inMemory();
    // An absent or unknown value falls back to standard. The match is exact in case, so "PRO"
    // counts as unknown.
    const std::pair<std::optional<QString>, KlingQuality> cases[] = {
        {std::nullopt, KlingQuality::standard}, {"4k", KlingQuality::ultra4K}, {"pro", KlingQuality::pro},
        {"ultra4K", KlingQuality::standard},    {"PRO", KlingQuality::standard},
    };
    // The cases share one store, so a case without a value removes the entry rather than relying
    // on it being absent.
    for (const auto& [stored, expected] : cases) {
        if (stored)
            defaults->setString(KlingQualities::settingsKey, *stored);
        else
            defaults->remove(KlingQualities::settingsKey);
        EXPECT_EQ(KlingQualities::current(*defaults), expected) << stored.value_or("absent").toStdString();
    }
}

}  // namespace
