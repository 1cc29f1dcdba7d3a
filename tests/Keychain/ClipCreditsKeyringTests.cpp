/*
 * Runs the batch's balance check from keyring to queue: the key is read from a real keyring, sent
 * to a loopback fake, and the reply decides whether a queue paused for credits goes on. Each test
 * pauses a queue first, calls checkBalanceAndResume and then waits on the state, because the
 * result arrives later. The tests differ in what the keyring holds, so the fixture empties both
 * services beforehand.
 */
#include "Features/ClipSetup/Batch/ClipBatchActions.h"

#include "Models/Listing/Project.h"
#include "Services/Composition/ClipQueue/ClipRenderQueue.h"
#include "Services/Keychain/KeychainStore.h"
#include "Services/VideoGenerator/KlingVideoGenerator.h"
#include "support/FakeClock.h"
#include "support/FakeVideoGenerator.h"
#include "support/FakeVideoQueue.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include "Keychain/RawKeyring.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// "Check & Resume" with the hosted key reader on the private session's keyring, the balance
// asked of the video provider's loopback fake.
class ClipCreditsKeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUINTARA_PRIVATE_KEYRING"))
            GTEST_SKIP() << "Needs the private keyring session: run through ctest (keychain_tests.clip_credits_keyring).";
        // Without a keyring a developer's run is skipped, but CI fails, so that the tests cannot
        // silently stop running there.
        if (const auto reason = KeychainStore::unavailableReason()) {
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))
                FAIL() << "No keyring in CI: " << reason->toStdString();
            GTEST_SKIP() << "No keyring: " << reason->toStdString();
        }
        // Both services are cleared because the lookup falls back from one to the other: a key
        // left under either would be found and spoil the test that expects none.
        for (const char* service : {KeychainStore::kService, KeychainStore::kLegacyService})
            RawKeyring::rawDelete(service, RawKeyring::kAccount);
    }
    void TearDown() override { KeychainStore::remove(RawKeyring::kAccount); }

    // A queue paused for credits, holding one clip.
    void pause(ClipRenderQueue& queue)
    {
        auto generator = std::make_shared<FakeVideoGenerator>();
        // The first generation fails for lack of credits, and that failure is what pauses the
        // queue; the test does not set the pause directly.
        generator->failWith(VideoGeneratorError::of(VideoGeneratorError::Kind::outOfCredits));
        queue.setGeneratorOverride(generator);
        ClipUnit unit;
        unit.cacheKey = QStringLiteral("0123456789abcdef0123");
        const QString still = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("front.jpg")), QSize(40, 30));
        unit.kind = ClipUnit::KlingBRoll{still, BRollMove::pushIn, 5, false, 0.5};
        queue.enqueue(unit);
        ASSERT_TRUE(StoreFixtures::waitUntil([&] { return queue.outOfCredits(); }));
        // A resumed queue's next call waits here, so it cannot pause again before it is read.
        generator->closeGate();
    }

    ClipBatchActions::Listing over()
    {
        // Reads and changes go straight to the fixture's listing, so no project store is involved.
        return {[this]() -> const Project* { return &listing; },
                [this](const std::function<void(Project&)>& change) {
                    change(listing);
                    return true;
                }};
    }

    ClipBatchActions::Model model()
    {
        // Only the balance call is replaced, which keeps the hosted key reader under test. The
        // replacement still runs the real fetchBalance and differs only in the hosts it is given.
        ClipBatchActions::Model hosted = ClipBatchActions::Model::hosted();
        hosted.balance = [this](const QString& key, std::stop_token stop) {
            return KlingVideoGenerator::fetchBalance(key, video.hosts(), stop);
        };
        return hosted;
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    FakeVideoQueue video{FakeVideoGenerator::clipBytes()};
    Project listing = Project::make(QStringLiteral("Oak"), QStringLiteral("12 Oak Lane"));
};

}  // namespace

TEST_F(ClipCreditsKeyringTest, AKeyOnlyUnderTheEarlierServiceIsSentAndKeptUnderTheProducts)
{
    // Seeded with raw access under the earlier service alone, so that finding the key depends on
    // the fallback.
    RawKeyring::rawWrite(KeychainStore::kLegacyService, "fal-earlier-key");
    ClipRenderQueue queue({clock, nullptr, root.filePath(QStringLiteral("cache"))});
    pause(queue);
    video.server().setReply(FakeVideoQueue::balancePath, FakeVideoQueue::balance(12));

    ClipBatchActions actions(over(), model(), clock);
    actions.checkBalanceAndResume(&queue);
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !actions.state().checkingBalance; }));

    // Asserted, not just expected, because first() below needs a recorded request.
    ASSERT_EQ(video.server().count(FakeVideoQueue::balancePath), 1);
    EXPECT_EQ(video.server().requests().first().header("Authorization"), QByteArray("Key fal-earlier-key"));
    EXPECT_FALSE(queue.outOfCredits()) << "a balance that allows lifts the pause";
    EXPECT_FALSE(actions.state().creditNote);
    EXPECT_EQ(RawKeyring::rawRead(KeychainStore::kService).data, QByteArray("fal-earlier-key"))
        << "the key read under the earlier service is stored under the product's";
    // The resumed clip may still be waiting at the generator's closed gate, so it is cancelled
    // before the queue is destroyed.
    queue.cancelAll();
}

TEST_F(ClipCreditsKeyringTest, NoKeyInEitherServiceAsksForOneAndSendsNothing)
{
    ClipRenderQueue queue({clock, nullptr, root.filePath(QStringLiteral("cache"))});
    pause(queue);
    ClipBatchActions actions(over(), model(), clock);
    actions.checkBalanceAndResume(&queue);
    // The note is part of the wait because it is dereferenced below; if it never appears, the test
    // ends here.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !actions.state().checkingBalance && actions.state().creditNote; }));
    // With no key the check stops before the network, and the pause stays in place since no
    // balance was learned.
    EXPECT_EQ(video.server().count(FakeVideoQueue::balancePath), 0);
    EXPECT_TRUE(queue.outOfCredits());
    EXPECT_TRUE(actions.state().creditNote->contains(QStringLiteral("(Ctrl+,)")));
    queue.cancelAll();
}
