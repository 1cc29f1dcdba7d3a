#include "Platform/Tasks.h"
#include "Services/Assistant/AgentVeylaVoice.h"
#include "Services/VoiceGenerator/VoiceCache.h"
#include "Support/SpendLedger.h"
#include "support/AssistantFakes.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

using Provider = AssistantKeys::Provider;

namespace {

class AgentVeylaVoiceTest : public ::testing::Test {
protected:
    AgentVeylaVoiceTest()
    {
        keys->set(Provider::elevenLabs, QStringLiteral("el-key"));
        presence.refresh();
        EXPECT_TRUE(StoreFixtures::waitUntil([this] { return presence.has(Provider::elevenLabs); }));
    }
    ~AgentVeylaVoiceTest() override { tasks.waitForAll(); }

    void speak(const QString& text, std::optional<QUuid> projectID = std::nullopt, SpendLedger* to = nullptr,
               std::function<bool()> wanted = [] { return true; })
    {
        voice.speak(text, QStringLiteral("voice-1"), to ? to : &ledger, projectID,
                    projectID ? std::optional<QString>("12 Oak Lane") : std::nullopt, std::move(wanted));
    }

    // Lets every synthesis end and hand its result back.
    void settle()
    {
        synthesiser->release();
        tasks.waitForAll();
        StoreFixtures::drain();
    }

    TempAppRoot root;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Tasks tasks{2};
    std::shared_ptr<FakeAssistantKeys> keys = std::make_shared<FakeAssistantKeys>();
    KeyPresence presence{keys, tasks};
    std::shared_ptr<FakeVoiceSynthesiser> synthesiser = std::make_shared<FakeVoiceSynthesiser>();
    std::shared_ptr<FakeReplyPlayer> player = std::make_shared<FakeReplyPlayer>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    AgentVeylaVoice voice{presence,
                          [s = synthesiser](const QString& key) -> std::shared_ptr<const VoiceGenerator> {
                              s->noteKey(key);
                              return s;
                          },
                          player, clock, tasks};
};

}  // namespace

TEST_F(AgentVeylaVoiceTest, AFreshReplyIsCachedPlayedAndBookedOnce)
{
    const QString text = "  " + QString(1000, 'a') + "\n";
    speak(text, SpendLedger::appWideProjectID());
    settle();
    ASSERT_EQ(player->played.size(), 1);
    EXPECT_TRUE(QFileInfo(player->played[0]).fileName().startsWith("VO Agent Veyla "));
    EXPECT_EQ(synthesiser->keysUsed(), QStringList{"el-key"});
    ASSERT_EQ(ledger.entries().size(), 1);
    const SpendEntry entry = ledger.entries().at(0);
    EXPECT_EQ(entry.provider, SpendProvider::elevenLabs);
    EXPECT_DOUBLE_EQ(entry.amountUSD, 0.30);
    EXPECT_EQ(entry.detail, "Agent Veyla voice");
    EXPECT_TRUE(entry.isEstimate);
    EXPECT_EQ(entry.date, clock->now());

    // The same words in the same voice come from the cache, free.
    speak(text);
    settle();
    EXPECT_EQ(player->played.size(), 2);
    EXPECT_EQ(synthesiser->requests(), 1);
    EXPECT_EQ(ledger.entries().size(), 1);
}

TEST_F(AgentVeylaVoiceTest, WithoutAListingTheChargeIsAppWide)
{
    speak("Hello there");
    settle();
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries().at(0).projectID, SpendLedger::appWideProjectID());
    EXPECT_EQ(ledger.entries().at(0).detail, "Agent Veyla voice (no listing)");
    EXPECT_FALSE(ledger.entries().at(0).listingName);
}

TEST_F(AgentVeylaVoiceTest, NothingToSayOrNoWayToSayItLeavesThePlayingReplyAlone)
{
    speak("First");
    settle();
    ASSERT_EQ(player->played.size(), 1);
    const int stops = player->stops;

    speak(" \n\t");
    keys->setEnabled(Provider::elevenLabs, false);
    speak("Switched off");
    keys->setEnabled(Provider::elevenLabs, true);
    keys->set(Provider::elevenLabs, std::nullopt);
    presence.refresh();
    ASSERT_TRUE(StoreFixtures::waitUntil([this] { return !presence.has(Provider::elevenLabs); }));
    speak("No key");
    settle();
    EXPECT_EQ(player->stops, stops);
    EXPECT_EQ(player->played.size(), 1);
    EXPECT_EQ(synthesiser->requests(), 1);
}

TEST_F(AgentVeylaVoiceTest, ANewerReplyOrAStopSupersedesTheOlder)
{
    synthesiser->hold();
    speak("Older reply");
    speak("Newer reply");
    settle();
    ASSERT_EQ(player->played.size(), 1);
    EXPECT_TRUE(player->played[0].contains(VoiceCache::key({"Newer reply", "voice-1"}, "elevenlabs",
                                                           "eleven_multilingual_v2")));

    // Stopped while the synthesis runs: nothing plays.
    synthesiser->hold();
    speak("Stopped reply");
    voice.stop();
    settle();
    EXPECT_EQ(player->played.size(), 1);

    // No longer wanted once ready (the voice was switched off meanwhile): not played, but a
    // finished synthesis is billed as the provider bills it, and stays in the cache.
    const qsizetype booked = ledger.entries().size();
    speak("Unwanted reply", std::nullopt, nullptr, [] { return false; });
    settle();
    EXPECT_EQ(player->played.size(), 1);
    EXPECT_EQ(ledger.entries().size(), booked + 1);
    VoiceCache cache;
    EXPECT_TRUE(cache.cachedPath(VoiceCache::key({"Unwanted reply", "voice-1"}, "elevenlabs", "eleven_multilingual_v2"),
                                 "mp3"));
}
