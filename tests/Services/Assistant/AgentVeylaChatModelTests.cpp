/*
 * Tests the assistant's chat model against a fake language model, with a store and ledger from the
 * fixtures. A question or a finished interview starts work on the task pool and returns at once,
 * so tests check the pending state first, then wait with settled() and look at messages, error and
 * charges. The profile interview shares the model's message list, but its result stays a proposal
 * until it is saved. Tests that drop the model or the interview midway wait on the pool itself.
 */
#include "Platform/Tasks.h"
#include "Services/Assistant/AgentVeylaChatModel.h"
#include "Services/Assistant/AgentVeylaVoice.h"
#include "Services/Assistant/OnboardingInterview.h"
#include "Support/SpendLedger.h"
#include "support/AssistantFakes.h"
#include "support/FakeLanguageModel.h"
#include "support/ListingStoreFixture.h"
#include "support/StoreFixtures.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Provider = AssistantKeys::Provider;
using Role = AgentVeylaChatModel::Msg::Role;

namespace {

// One JSON object, which the extraction is expected to turn into the proposed profile.
const QString profileReply =
    R"({"fullName":"Sam Lee","role":"freelanceCreator","roleOther":"","businessName":"Lumen","email":"","phone":"","website":"","voiceSummary":"Calm","about":""})";

class AgentVeylaChatModelTest : public ListingStoreFixture {
protected:
    // The members, model included, are built before this body runs, so the key and the reply are
    // set on an existing model. This works because the key is looked up when a question is sent.
    AgentVeylaChatModelTest()
    {
        keys->set(Provider::anthropic, FakeLanguageModel::testKey);
        fake.setMessageReply(FakeLanguageModel::answer({"Sure — open Render."}));
    }
    // The model goes first, so a late reply finds no one to write to. The wait must come before
    // the members are destroyed, because running jobs may still use them.
    ~AgentVeylaChatModelTest() override
    {
        model.reset();
        tasks.waitForAll();
    }

    // Models made here share the settings, keys and player, so a second one sees what the first
    // has stored.
    std::unique_ptr<AgentVeylaChatModel> makeModel()
    {
        auto* voice = new AgentVeylaVoice(presence, {}, player, clock, tasks);
        return std::make_unique<AgentVeylaChatModel>(
            AgentVeylaChatModel::Services{root.defaults(), tasks, clock, keys,
                                          [this] { return fake.connection(QString(), std::chrono::seconds(5)); }},
            voice);
    }

    // The address goes along only when there is a listing, so a question without one carries
    // neither.
    void send(const QString& text, std::optional<QUuid> listing = std::nullopt)
    {
        model->send(text, {}, listing, listing ? std::optional<QString>("12 Oak Lane") : std::nullopt, &ledger);
    }
    // A chat reply and the interview's extraction are pending in separate flags, so both have to
    // be clear.
    bool settled()
    {
        return StoreFixtures::waitUntil([this] { return !model->isThinking() && !(model->interview() && model->interview()->extracting); });
    }
    void answerAll(const QStringList& answers)
    {
        for (const QString& answer : answers)
            model->answerInterview(answer, store->userProfile(), std::nullopt, std::nullopt, &ledger);
    }

    FakeLanguageModel fake;
    Tasks tasks{2};
    std::shared_ptr<FakeAssistantKeys> keys = std::make_shared<FakeAssistantKeys>();
    KeyPresence presence{keys, tasks};
    std::shared_ptr<FakeReplyPlayer> player = std::make_shared<FakeReplyPlayer>();
    SpendLedger ledger{root.defaults(), QString(), clock};
    // Initialised last because makeModel() uses the members above; moving it up would hand the
    // model objects that are not yet built.
    std::unique_ptr<AgentVeylaChatModel> model = makeModel();
};

}  // namespace

TEST_F(AgentVeylaChatModelTest, AReplyIsAppendedChargedAndTheHistoryPrecedesTheQuestion)
{
    const QUuid listing = QUuid::createUuid();
    send("  How do I render?\n", listing);
    EXPECT_TRUE(model->isThinking());
    // Ignored, not queued: the list below ends with two messages, and the next request does not
    // contain this text.
    send("Dropped while thinking");
    ASSERT_TRUE(settled());
    ASSERT_EQ(model->messages().size(), 2);
    EXPECT_EQ(model->messages()[0].text, "How do I render?");
    EXPECT_EQ(model->messages()[1].role, Role::agent);
    EXPECT_EQ(model->messages()[1].text, "Sure — open Render.");
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries()[0].projectID, listing);
    EXPECT_EQ(ledger.entries()[0].detail, "Agent Veyla");
    EXPECT_EQ(ledger.entries()[0].listingName, "12 Oak Lane");
    EXPECT_DOUBLE_EQ(ledger.entries()[0].amountUSD, 0.03);
    EXPECT_EQ(ledger.entries()[0].provider, SpendProvider::anthropic);

    send("And then?");
    ASSERT_TRUE(settled());
    const QJsonArray sent = fake.lastMessageBody().value("messages").toArray();
    // The first question, its reply and the new question, in that order.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].toObject().value("role").toString(), "assistant");
    EXPECT_EQ(sent[2].toObject().value("content").toString(), "And then?");
    // Without a listing the charge is booked under the app-wide id and has no listing name.
    EXPECT_EQ(ledger.entries()[1].projectID, SpendLedger::appWideProjectID());
    EXPECT_EQ(ledger.entries()[1].detail, "Agent Veyla (no listing)");
    EXPECT_FALSE(ledger.entries()[1].listingName);

    // Nothing is left after trimming, so no request starts and the count stays at two questions
    // and two replies.
    send(" \n ");
    EXPECT_FALSE(model->isThinking());
    EXPECT_EQ(model->messages().size(), 4);
}

TEST_F(AgentVeylaChatModelTest, FailuresBecomeTheErrorLineAndChargeNothing)
{
    keys->set(Provider::anthropic, std::nullopt);
    send("Hi");
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->error(), "Connect a Claude (Anthropic) key in Settings ▸ API Keys to chat with Agent Veyla.");
    // Without a key the question fails before any request is made.
    EXPECT_EQ(fake.messageCount(), 0);

    keys->set(Provider::anthropic, FakeLanguageModel::testKey);
    fake.setMessageReply(FakeLanguageModel::plainText(502, "<b>down</b>"));
    send("Again");
    // Sending clears the previous error at once, before the new answer is known.
    EXPECT_FALSE(model->error());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(model->error());
    // Neither question was answered: the conversation holds neither, the last waits to be asked again.
    EXPECT_TRUE(model->messages().isEmpty());
    EXPECT_EQ(model->failedQuestion(), "Again");
    EXPECT_TRUE(ledger.entries().isEmpty());
}

TEST_F(AgentVeylaChatModelTest, AReplyEndingAfterTheModelIsGoneWritesNothing)
{
    fake.setMessageReply(FakeLanguageModel::answer({"Late"}));
    send("Hi");
    // Destroys the model while its request may still be running. The wait lets the job end, and
    // the drain delivers whatever it posted, before the ledger is checked.
    model.reset();
    tasks.waitForAll();
    StoreFixtures::drain();
    EXPECT_TRUE(ledger.entries().isEmpty());
}

TEST_F(AgentVeylaChatModelTest, TheInterviewAsksFiveQuestionsAndProposesAProfileToConfirm)
{
    const QStringList& questions = OnboardingInterview::questions();
    model->startInterview();
    ASSERT_TRUE(model->awaitingInterviewAnswer());
    EXPECT_EQ(model->messages().last().text, questions[0]);
    // The blank answer is not recorded and does not advance the interview, so two answers lead to
    // the third question, at index 2.
    answerAll({"Sam", " \n", "Freelance"});
    EXPECT_EQ(model->interview()->answers, (QStringList{"Sam", "Freelance"}));
    EXPECT_EQ(model->messages().last().text, questions[2]);

    fake.setMessageReply(FakeLanguageModel::answer({profileReply}));
    // "skip" counts as an answer, so these three complete the five and start the extraction.
    answerAll({"Lumen", "skip", "Calm"});
    EXPECT_EQ(model->messages().last().text, "Thanks — let me put that together…");
    EXPECT_FALSE(model->awaitingInterviewAnswer());
    ASSERT_TRUE(settled());
    ASSERT_TRUE(model->interview() && model->interview()->proposed);
    EXPECT_EQ(model->interview()->proposed->fullName, "Sam Lee");
    // The questions are asked locally; only the extraction calls the language model.
    EXPECT_EQ(fake.messageCount(), 1);
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries()[0].detail, "Agent Veyla setup (no listing)");
    // Nothing is stored until the user confirms.
    EXPECT_TRUE(store->userProfile().isEmpty());

    model->saveInterview(*store);
    EXPECT_EQ(store->userProfile().fullName, "Sam Lee");
    EXPECT_EQ(store->userProfile().role, UserRole::freelanceCreator);
    EXPECT_FALSE(model->interview());
    EXPECT_EQ(model->messages().last().text, "Sam Lee, that's saved to your profile — you can tweak it anytime in "
                                             "Settings ▸ You. Now, what can I help you with?");
}

TEST_F(AgentVeylaChatModelTest, AFailedOrAbandonedExtractionLeavesTheProfileAlone)
{
    // A reply without a JSON object counts as no reply: the interview ends with an error and no
    // charge.
    fake.setMessageReply(FakeLanguageModel::answer({"no object here"}));
    model->startInterview();
    answerAll({"a", "b", "c", "d", "e"});
    ASSERT_TRUE(settled());
    EXPECT_FALSE(model->interview());
    EXPECT_EQ(model->error(), "Agent Veyla didn't get a reply — try again.");
    EXPECT_TRUE(ledger.entries().isEmpty());

    // An extraction that ends after "New" is charged and its profile dropped.
    fake.setMessageReply(FakeLanguageModel::answer({profileReply}));
    model->startInterview();
    answerAll({"a", "b", "c", "d", "e"});
    // Called while the extraction is pending. The messages go at once, while the request runs on
    // and is still charged.
    model->startOver();
    EXPECT_TRUE(model->messages().isEmpty());
    tasks.waitForAll();
    StoreFixtures::drain();
    EXPECT_FALSE(model->interview());
    // The only entry is the abandoned extraction, since the failed one before it was not charged.
    EXPECT_EQ(ledger.entries().size(), 1);
    EXPECT_TRUE(store->userProfile().isEmpty());

    // Declining a proposal ends the interview with the assistant's own line.
    model->startInterview();
    answerAll({"a", "b", "c", "d", "e"});
    ASSERT_TRUE(settled());
    ASSERT_TRUE(model->interview()->proposed);
    model->declineInterview();
    EXPECT_FALSE(model->interview());
    EXPECT_EQ(model->messages().last().text, "No worries — we can do that whenever. What can I help you with?");
    EXPECT_TRUE(store->userProfile().isEmpty());
}

TEST_F(AgentVeylaChatModelTest, VoiceSettingsPersistInDefaults)
{
    EXPECT_FALSE(model->voiceEnabled());
    EXPECT_EQ(model->voiceID(), "pNInz6obpgDQGcFmaJgB");
    model->setVoiceEnabled(true);
    model->setVoiceID("21m00Tcm4TlvDq8ikWAM");
    // A new model over the same settings must read both values back, which shows they were not
    // held only in the old object.
    model = makeModel();
    EXPECT_TRUE(model->voiceEnabled());
    EXPECT_EQ(model->voiceID(), "21m00Tcm4TlvDq8ikWAM");
    // Taken just before switching the voice off, so the comparison shows that this call stops
    // playback.
    const int stops = player->stops;
    model->setVoiceEnabled(false);
    EXPECT_GT(player->stops, stops);
    EXPECT_EQ(root.defaults().boolValue("agentVeyla.voiceEnabled"), false);
}
