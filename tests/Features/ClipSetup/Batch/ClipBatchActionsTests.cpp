/*
 * Runs the batch actions of a cut: planning shots with the language model, checking the video
 * balance to resume a paused queue, and starting all clips within the monthly budget. The actions
 * reach the listing, the planners and the balance through callbacks that the fixture fills in, so
 * a test steers them by changing fixture members, even after the actions are built. Planning and
 * balance checks end on a later turn of the event loop, so tests start one, wait with settled(),
 * and then read the state, the listing, the write count and the ledger.
 */
#include "Features/ClipSetup/Batch/ClipBatchActions.h"

#include "Features/ClipSetup/Batch/ClipBatchFooter.h"
#include "Models/Listing/CameraMovePreset.h"
#include "Models/Listing/Project.h"
#include "Services/Composition/ClipPlanning/ClipGenerationRegistry.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "Support/SpendLedger.h"
#include "support/FakeClock.h"
#include "support/FakeLanguageModel.h"
#include "support/FakeVideoGenerator.h"
#include "support/FakeVideoQueue.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using StoreFixtures::waitUntil;

namespace {

// The actions over a listing of three small stills held in memory, the hosted planners
// pointed at the language model's loopback fake and the balance at the video provider's.
class ClipBatchActionsTest : public MediaFixtures::ClipFolderTest {
protected:
    ClipBatchActionsTest()
    {
        listing = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
        for (int i = 0; i < 3; ++i) {
            listing.photos.append(ProjectPhoto::make(
                MediaFixtures::writeJpeg(path(QStringLiteral("%1.jpg").arg(i)), QSize(40, 30)), MediaKind::still));
        }
        // Looks at keyStored and at the current fake on every call, so a test can take the key
        // away or put in a fresh fake between two plans.
        model.connect = [this]() -> std::expected<ClaudeConnection, ClaudeError> {
            if (!keyStored)
                return std::unexpected(ClaudeError::of(ClaudeError::Kind::missingKey));
            return language->connection();
        };
        // The real planner runs here and in moves below; just the connection leads to the fake, so
        // the parsing of the replies is tested as well.
        model.plan = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
            return ClaudeCinematicPlanner::plan(project, connection, stop);
        };
        model.moves = [](const Project& project, const ClaudeConnection& connection, std::stop_token stop) {
            return ClaudeReframer::suggestMoves(project, connection, stop);
        };
        model.videoProviderOn = [this] { return videoOn; };
        model.videoKey = [this] { return videoKey; };
        model.balance = [this](const QString& key, std::stop_token stop) {
            KlingVideoGenerator::Hosts hosts = video->hosts();
            // Sends the account request to a local port where nothing listens, so the connection
            // fails and the fake provider never sees a request.
            if (hostDown)
                hosts.account = QUrl(QStringLiteral("http://127.0.0.1:1"));
            return KlingVideoGenerator::fetchBalance(key, hosts, stop);
        };
        actions = std::make_unique<ClipBatchActions>(
            ClipBatchActions::Listing{[this]() -> const Project* { return present ? &listing : nullptr; },
                                      [this](const std::function<void(Project&)>& change) {
                                          // Counts the write without looking at present, so a
                                          // change made to a listing that is gone would show up in
                                          // writes.
                                          change(listing);
                                          ++writes;
                                          return true;
                                      }},
            model, clock);
        actions->setLedger(&ledger);
        // Fixed so that amounts read the same on every machine, such as the "$0.0099" expected
        // below.
        actions->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // True once neither a plan nor a balance check is running, false if that takes too long. A
    // plan refused at once passes here without waiting.
    bool settled() { return waitUntil([&] { return !actions->state().planning && !actions->state().checkingBalance; }); }

    // Wraps the given elements in the object the cinematic planner reads, one element per photo in
    // the listing's order.
    FakeHttpServer::Reply clips(const QByteArray& elements)
    {
        return FakeLanguageModel::answer({QStringLiteral(R"({"clips":[%1]})").arg(QString::fromUtf8(elements))});
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    // Needs root and clock, which therefore stay declared above it.
    SpendLedger ledger{root.defaults(), root.path(), clock};
    std::unique_ptr<FakeLanguageModel> language = std::make_unique<FakeLanguageModel>();
    std::unique_ptr<FakeVideoQueue> video = std::make_unique<FakeVideoQueue>(FakeVideoGenerator::clipBytes());
    ClipBatchActions::Model model;
    Project listing;
    bool present = true;
    bool keyStored = true;
    bool videoOn = true;
    bool hostDown = false;
    std::optional<QString> videoKey = QStringLiteral("fal-key");
    int writes = 0;
    // Declared last and so destroyed first: its callbacks read the members above, which have to
    // outlive it.
    std::unique_ptr<ClipBatchActions> actions;
};

TEST_F(ClipBatchActionsTest, APlanIsWrittenByIdAndBooksOneEstimate)
{
    // Three elements for three photos. The first asks for a pair, so photo 0 is linked to the id
    // of photo 1; the second gives photo 1 its 4 seconds.
    language->setMessageReply(clips(R"({"pair":true,"move":"orbitLeft","seconds":8},{"pair":false,"move":"pullBack","seconds":4},{"pair":false,"move":"tiltUp","seconds":5})"));
    QSignalSpy rebuilt(actions.get(), &ClipBatchActions::rebuildRequested);
    actions->planWithAI(RenderFormat::horizontal16x9, MotionEngine::aiCinematic);
    EXPECT_TRUE(actions->state().planning);
    ASSERT_TRUE(settled());

    EXPECT_EQ(language->messageCount(), 1);
    EXPECT_EQ(listing.photos[0].pairedWithID, listing.photos[1].id);
    EXPECT_EQ(listing.photos[0].bRollMove, BRollMove::orbitLeft);
    EXPECT_EQ(listing.photos[1].clipSeconds, 4.0);
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries().first().detail, QStringLiteral("Cinematic plan"));
    EXPECT_TRUE(ledger.entries().first().isEstimate);
    // The rebuild is asked for once for the whole plan, not once per photo written.
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_FALSE(actions->state().planError);
}

// The plan is asked for on the vertical lane, but the one suggested move is written to both lanes,
// each at its own energy: calm for horizontal, energetic for vertical.
TEST_F(ClipBatchActionsTest, AStudioLaneIsGivenCameraMovesAtEachLanesEnergy)
{
    listing.horizontalStyle.motionEnergy = MotionEnergy::calm;
    listing.verticalStyle.motionEnergy = MotionEnergy::energetic;
    language->setMessageReply(FakeLanguageModel::answer(
        {QStringLiteral(R"({"moves":[{"index":0,"preset":"rise","subjectX":0.25,"hero":false}]})")}));
    actions->planWithAI(RenderFormat::vertical9x16, MotionEngine::studioMotion);
    ASSERT_TRUE(settled());
    // The streamed text is evaluated only when the assertion fails, and then planError holds a
    // value, so reading it here is never done on an empty optional.
    ASSERT_FALSE(actions->state().planError) << actions->state().planError->toStdString();
    const ProjectPhoto& first = listing.photos[0];
    EXPECT_EQ(first.motionStyle, MotionStyle::tiltUp);
    EXPECT_EQ(first.horizontalMove, CameraMovePresets::move(CameraMovePreset::rise, 0.25, MotionEnergy::calm));
    EXPECT_EQ(first.verticalMove, CameraMovePresets::move(CameraMovePreset::rise, 0.25, MotionEnergy::energetic));
    EXPECT_EQ(first.clip.verticalCropCenterX, 0.25);  // off the 16:9 cut the crop follows the subject
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries().first().detail, QStringLiteral("Camera moves"));
}

// The three cases stop at different points: before a request for want of a key, at the provider's
// 401, and at an answer cut off in the middle of its JSON.
TEST_F(ClipBatchActionsTest, AFailedOrRefusedPlanWritesAndBooksNothing)
{
    struct Case {
        const char* name;
        bool keyStored;
        // None where no request is expected, so the fake is given nothing to say.
        std::optional<FakeHttpServer::Reply> reply;
        int requests;
        std::optional<QString> error;  // none: any provider text
    };
    const Case cases[] = {
        {"no key", false, std::nullopt, 0, ClipBatchActions::addLanguageModelKeyText},
        {"401", true, FakeLanguageModel::error(401, QStringLiteral("invalid x-api-key"), QStringLiteral("authentication_error")), 1, std::nullopt},
        {"cut off", true, FakeLanguageModel::answer({QStringLiteral(R"({"clips":[)")}, QStringLiteral("max_tokens")), 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new fake starts its message count at zero, so each case can compare with its own
        // number of requests. The callbacks look the fake up through the member and follow the
        // change.
        language = std::make_unique<FakeLanguageModel>();
        keyStored = c.keyStored;
        if (c.reply)
            language->setMessageReply(*c.reply);
        const Project before = listing;
        actions->planWithAI(RenderFormat::horizontal16x9, MotionEngine::aiCinematic);
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_EQ(language->messageCount(), c.requests) << c.name;
        ASSERT_TRUE(actions->state().planError) << c.name;
        if (c.error) {
            EXPECT_EQ(actions->state().planError, c.error) << c.name;
        }
        EXPECT_EQ(listing, before) << c.name;
        // Goes further than comparing the listing: writing the same values back would leave it
        // equal but raise the count. The count runs across all cases and has to stay at 0.
        EXPECT_EQ(writes, 0) << c.name;
        EXPECT_TRUE(ledger.entries().isEmpty()) << c.name;
    }
}

TEST_F(ClipBatchActionsTest, AnAnswerForAListingThatIsGoneIsNotWritten)
{
    language->setMessageReply(clips(R"({"pair":false,"move":"pushIn","seconds":5})"));
    actions->planWithAI(RenderFormat::horizontal16x9, MotionEngine::aiCinematic);
    // Set after the request has started and before the event loop can deliver the answer, so the
    // listing disappears while the plan is on its way.
    present = false;
    ASSERT_TRUE(settled());
    EXPECT_EQ(writes, 0);
}

// Each case pauses a queue by running it out of credit, then checks the balance. The queue stays
// paused when the provider is off, the key is missing or the balance told is too low. A refused
// check, a reply without a balance and a host that is down all resume it, because none of them
// says the account is empty.
TEST_F(ClipBatchActionsTest, CheckAndResumeByBalance)
{
    struct Case {
        const char* name;
        bool on;
        std::optional<QString> key;
        std::optional<FakeHttpServer::Reply> reply;  // none: the account host is down
        bool resumes;
        // A piece of the note to look for, not the whole text. None means that no note may be
        // shown.
        std::optional<QString> note;
        // Counted at the fake provider. The case with the host down has 0 because its request goes
        // elsewhere, not because none is tried.
        int requests;
    };
    // Shared by the first two cases: a provider switched off and a missing key lead to the same
    // note.
    const QString addKey = ClipBatchFooter::addVideoKeyText();
    const Case cases[] = {
        {"switched off", false, QStringLiteral("k"), FakeVideoQueue::balance(5), false, addKey, 0},
        {"no key", true, std::nullopt, FakeVideoQueue::balance(5), false, addKey, 0},
        {"credit", true, QStringLiteral("k"), FakeVideoQueue::balance(0.01), true, std::nullopt, 1},
        {"still empty", true, QStringLiteral("k"), FakeVideoQueue::balance(0.0099), false,
         QStringLiteral("still shows $0.0099"), 1},
        {"refused", true, QStringLiteral("k"), FakeVideoQueue::error(401), true, std::nullopt, 1},
        {"no balance told", true, QStringLiteral("k"), FakeHttpServer::Reply{200, "{}"}, true, std::nullopt, 1},
        {"host down", true, QStringLiteral("k"), std::nullopt, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        auto generator = std::make_shared<FakeVideoGenerator>();
        // The first call fails for want of credit, which is what pauses the queue before the
        // check.
        generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
        // A registry of the case's own: a generation an earlier case left behind under the same key
        // is never joined, and the fake clock keeps every stopped one inside the window that ends it.
        ClipGenerationRegistry registry(clock);
        // Holds the address of the registry, so it is declared after it and destroyed before it.
        ClipRenderQueue queue({clock, &registry, root.filePath(QStringLiteral("cache"))});
        queue.setGeneratorOverride(generator);
        ClipUnit unit;
        unit.cacheKey = QStringLiteral("0123456789abcdef0123");
        unit.kind = ClipUnit::KlingBRoll{listing.photos[0].path, BRollMove::pushIn, 5, false, 0.5};
        queue.enqueue(unit);
        ASSERT_TRUE(waitUntil([&] { return queue.outOfCredits(); })) << c.name;
        // A resumed queue's next call waits here, so it cannot pause again before it is read.
        generator->closeGate();

        video = std::make_unique<FakeVideoQueue>(FakeVideoGenerator::clipBytes());
        // A host that is down: nothing listens where the account is asked.
        hostDown = !c.reply;
        videoOn = c.on;
        videoKey = c.key;
        if (c.reply)
            video->server().setReply(FakeVideoQueue::balancePath, *c.reply);
        actions->checkBalanceAndResume(&queue);
        ASSERT_TRUE(settled()) << c.name;
        // The two balances around the limit differ by a hundredth of a cent: 0.01 resumes the
        // queue and 0.0099 does not.
        EXPECT_EQ(video->server().count(FakeVideoQueue::balancePath), c.requests) << c.name;
        EXPECT_EQ(!queue.outOfCredits(), c.resumes) << c.name;
        // Call 1 was the one that ran out of credit, so a second call proves that the waiting clip
        // was really taken up again and not just marked as resumed.
        if (c.resumes) {
            // The resumed queue starts its workers on a later turn of the event loop, which the
            // wait keeps turning.
            EXPECT_TRUE(waitUntil([&] { return generator->calls() >= 2; }))
                << c.name << ": the waiting clip is asked for again";
        }
        if (c.note) {
            EXPECT_TRUE(actions->state().creditNote && actions->state().creditNote->contains(*c.note)) << c.name;
        } else {
            EXPECT_FALSE(actions->state().creditNote) << c.name;
        }
        // A resumed clip is still held at the closed gate, so the queue is cancelled before it and
        // its registry go out of scope.
        queue.cancelAll();
    }
}

TEST_F(ClipBatchActionsTest, FabricateAllStopsAtASpentMonth)
{
    // Three entries of 0.15, dated now by the same clock, use up the 0.45 of the month. Added as
    // doubles they come to just under 0.45, and the month still has to count as spent.
    ledger.setMonthlyBudget(0.45);
    for (int i = 0; i < 3; ++i) {
        SpendEntry entry;
        entry.id = QUuid::createUuid();
        entry.amountUSD = 0.15;
        entry.date = clock->now();
        ledger.append(entry);
    }
    ClipRenderQueue queue({clock, nullptr, root.filePath(QStringLiteral("cache"))});
    ClipUnit unit;
    unit.cacheKey = QStringLiteral("0123456789abcdef0124");
    unit.kind = ClipUnit::KlingBRoll{listing.photos[0].path, BRollMove::pushIn, 5, false, 0.5};
    // Refused as a whole: the call returns false, the reason is put in planError, and the unit
    // stays pending because it was not started.
    EXPECT_FALSE(actions->fabricateAll(queue, {unit}));
    EXPECT_EQ(actions->state().planError, ClipRenderQueue::budgetText);
    EXPECT_EQ(queue.status(unit.cacheKey), ClipRenderQueue::Status::pending);
}

}  // namespace
