/*
 * These tests work the chat view through its widgets: text goes in through the composer or
 * sendDraft(), a fake language model gives a prepared reply, and bubbles, cards, errors and
 * buttons are found again by object name or accessor. chatView() comes first in a test, since it
 * stores the key, makes the field and opens the panel, and chat() reads the field made last. A
 * reply must be set before the send that uses it, and settled() waited for before its outcome is
 * read. What is checked between the two is the state while the request is still under way.
 */
#include "Features/AgentVeyla/AgentVeylaChatView.h"
#include "Features/AgentVeyla/AgentVeylaFixture.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Features/AgentVeyla/ComposerEdit.h"
#include "Services/Assistant/OnboardingInterview.h"

#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace AgentVeylaChatViewCases {

class AgentVeylaChatViewTest : public AgentVeylaFixture {
protected:
    // The key is stored before the field is made, and chat mode is expected before the chat view
    // is dereferenced. The listing callback is passed on to the field; by default it is empty.
    AgentVeylaChatView& chatView(std::function<const Project*()> listing = {})
    {
        storeKey(Provider::anthropic, FakeLanguageModel::testKey);
        AgentVeylaField& field = makeField(std::move(listing));
        field.openPanel();
        EXPECT_TRUE(field.panel()->isChatMode());
        return *field.panel()->chatView();
    }
    // Needs a field, so it may be called only after chatView() has made one.
    AgentVeylaChatModel& chat() { return fields.back()->chat(); }

    // The texts come in the order of the widget tree, which the tests compare with the order of
    // the conversation. findChildren() also returns hidden labels, so a bubble must have left the
    // tree to drop out of this list.
    QStringList bubbleTexts(AgentVeylaChatView& view)
    {
        QStringList texts;
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->objectName() == u"userBubble" || label->objectName() == u"agentBubble")
                texts.append(label->text());
        return texts;
    }
    // Without a card this gives an empty string, so a comparison fails with a message instead of
    // crashing.
    QString setupCardTitle(AgentVeylaChatView& view)
    {
        auto* card = view.findChild<QPushButton*>(QStringLiteral("agentVeylaSetupCard"));
        return card ? card->accessibleName() : QString();
    }
    // Two kinds of work can be running: an answer, or the reading of the interview's answers into
    // a profile. The interview can be null, so it is tested first. False means that time ran out.
    bool settled()
    {
        return StoreFixtures::waitUntil(
            [&] { return !chat().isThinking() && !(chat().interview() && chat().interview()->extracting); });
    }
};

TEST_F(AgentVeylaChatViewTest, TheEmptyChatIntroducesItselfAndOffersFourStarterPrompts)
{
    AgentVeylaChatView& view = chatView();
    EXPECT_EQ(setupCardTitle(view), "Let me get you set up");
    const QStringList prompts = view.starterPrompts();
    ASSERT_EQ(prompts.size(), 4);
    EXPECT_EQ(prompts[0], "How do I: connect your api keys?");
    // isVisibleTo() asks whether the button would show if the view did, so the check does not
    // depend on the view being on screen.
    EXPECT_FALSE(view.newButton()->isVisibleTo(&view));
    EXPECT_FALSE(view.voiceButton()->isVisibleTo(&view));

    // A name alone is enough to change the card, and the view already open has to follow the
    // store.
    UserProfile named;
    named.fullName = "Dana";
    store->setUserProfile(named);
    EXPECT_EQ(setupCardTitle(view), "Update your setup");

    // A starter prompt is sent as shown and empties the draft.
    claude.setMessageReply(FakeLanguageModel::answer({"Open Settings."}));
    view.composer()->setPlainText("draft");
    view.sendDraft(prompts[1]);
    EXPECT_EQ(view.composer()->toPlainText(), QString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(bubbleTexts(view), (QStringList{prompts[1], "Open Settings."}));
    EXPECT_TRUE(view.newButton()->isVisibleTo(&view));
    // findChild() finds hidden widgets too, so the introduction must be removed and not merely
    // hidden.
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("agentVeylaIntro")));
}

TEST_F(AgentVeylaChatViewTest, TheComposerSendsOnReturnAndShowsFailuresAsPlainText)
{
    AgentVeylaChatView& view = chatView();
    EXPECT_FALSE(view.sendButton()->isEnabled());
    view.composer()->setPlainText("  \t ");
    EXPECT_FALSE(view.sendButton()->isEnabled());
    // Line breaks enable the button where spaces and tabs do not, so this press reaches the
    // sending code, which has to drop the blank text itself.
    view.composer()->setPlainText("\n\n");
    EXPECT_TRUE(view.sendButton()->isEnabled());
    press(view.sendButton());
    EXPECT_TRUE(chat().messages().isEmpty());

    // The service's message carries markup, so that a label reading it as rich text would be
    // caught by the format check below.
    claude.setMessageReply(FakeLanguageModel::plainText(400, R"({"error":{"message":"<b>bad</b> <a href='x'>link</a>"}})"));
    view.composer()->setPlainText("Hi there");
    view.composer()->setFocus();
    QTest::keyClick(view.composer(), Qt::Key_Return);
    EXPECT_EQ(view.composer()->toPlainText(), QString());
    // Read before settled() waits for the reply: the question is already a bubble, the field is
    // empty and a second send is barred.
    EXPECT_EQ(bubbleTexts(view), QStringList{"Hi there"});
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("thinking")));
    EXPECT_FALSE(view.sendButton()->isEnabled());
    ASSERT_TRUE(settled());
    QWidget* error = view.findChild<QWidget*>(QStringLiteral("agentVeylaError"));
    ASSERT_TRUE(error);
    QStringList shown;
    // Labels without text are passed over; exactly one with text must remain, which also makes
    // shown[0] valid below.
    for (QLabel* label : error->findChildren<QLabel*>())
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            shown.append(label->text());
        }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("<b>bad</b>")) << shown[0].toStdString();
    // The unanswered question is back in the field, not in the conversation.
    EXPECT_EQ(bubbleTexts(view), QStringList{});
    EXPECT_EQ(view.composer()->toPlainText(), "Hi there");

    press(view.newButton());
    EXPECT_TRUE(chat().messages().isEmpty());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("agentVeylaError")));
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("agentVeylaIntro")));
}

TEST_F(AgentVeylaChatViewTest, AFailedAnswerKeepsTheQuestionAndRetryAsksItAgainOnce)
{
    AgentVeylaChatView& view = chatView();
    // An answered exchange comes first, so that the retry has a history to carry along.
    claude.setMessageReply(FakeLanguageModel::answer({"Use the Cinema tab."}));
    view.sendDraft("Where do films go?");
    ASSERT_TRUE(settled());

    // The service is out of reach: the question returns to the field with a Retry beside the error.
    claude.setMessageReply(FakeHttpServer::Reply::dropping());
    view.composer()->setPlainText("How do I add music?");
    QTest::keyClick(view.composer(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    EXPECT_EQ(view.composer()->toPlainText(), "How do I add music?");
    EXPECT_EQ(bubbleTexts(view), (QStringList{"Where do films go?", "Use the Cinema tab."}));
    auto* retry = view.findChild<QPushButton*>(QStringLiteral("agentVeylaRetry"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(chat().error());

    // Retry asks it once more, with the history that was answered, and the field is free again.
    claude.setMessageReply(FakeLanguageModel::answer({"Open the Audio inspector."}));
    // Counted after the failed attempt, so the difference of one is the retry alone.
    const int before = claude.messageCount();
    press(retry);
    // The field empties at the press, before the answer is there.
    EXPECT_EQ(view.composer()->toPlainText(), QString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(claude.messageCount(), before + 1);
    EXPECT_EQ(bubbleTexts(view),
              (QStringList{"Where do films go?", "Use the Cinema tab.", "How do I add music?", "Open the Audio inspector."}));
    EXPECT_FALSE(chat().error());
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("agentVeylaRetry")));
    // Three messages: the first question, its answer and the retried question. Had the failed
    // attempt stayed in the history there would be four.
    const QJsonArray sent = claude.lastMessageBody().value("messages").toArray();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].toObject().value("role").toString(), "assistant");

    // A failed question is not put over what the user has typed since.
    claude.setMessageReply(FakeHttpServer::Reply::dropping());
    view.sendDraft("Can I export stills?");
    // Typed while the request is still under way, so the field is no longer empty when the failure
    // arrives. The question is then kept in failedQuestion() instead.
    view.composer()->setPlainText("something else");
    ASSERT_TRUE(settled());
    EXPECT_EQ(view.composer()->toPlainText(), "something else");
    EXPECT_EQ(chat().failedQuestion(), "Can I export stills?");
    // Of the four requests two were answered and two dropped; the dropped ones leave no entry in
    // the ledger.
    EXPECT_EQ(ledger.entries().size(), 2u);
}

TEST_F(AgentVeylaChatViewTest, TheInterviewEndsInAConfirmationWhoseSaveWritesTheProfile)
{
    AgentVeylaChatView& view = chatView();
    press(view.findChild<QPushButton*>(QStringLiteral("agentVeylaSetupCard")));
    EXPECT_EQ(view.composer()->placeholderText(), "Type your answer…");
    EXPECT_EQ(bubbleTexts(view).last(), OnboardingInterview::questions()[0]);
    // The profile comes from this reply and not straight from the typed answers: "Sam" is typed
    // below, "Sam Lee" is shown. It is set beforehand because the last answer sets off the
    // extraction.
    claude.setMessageReply(FakeLanguageModel::answer({R"({"fullName":"Sam Lee","role":"other","roleOther":"",)"
                                                      R"("email":"sam@example.com","website":"sam.example","phone":"",)"
                                                      R"("businessName":"","voiceSummary":"","about":""})"}));
    // No wait between the answers: the interview moves on without a reply from the model, and
    // after the fifth the placeholder is the ordinary one again.
    for (const char* answer : {"Sam", "Stager", "none", "sam@example.com", "calm"})
        view.sendDraft(answer);
    EXPECT_EQ(view.composer()->placeholderText(), "Ask Agent Veyla…");
    ASSERT_TRUE(settled());
    QWidget* confirmation = view.findChild<QWidget*>(QStringLiteral("agentVeylaConfirmation"));
    ASSERT_TRUE(confirmation);
    ASSERT_TRUE(confirmation->isVisibleTo(&view));
    QStringList lines;
    for (QLabel* label : confirmation->findChildren<QLabel*>())
        lines.append(label->text());
    // Empty values give no line: phone, business name, voice and about are absent, and the contact
    // line joins just the two values it has. The role "other" without a text of its own reads
    // "Something else".
    EXPECT_EQ(lines, (QStringList{"HERE'S WHAT I GOT", "Name", "Sam Lee", "Role", "Something else", "Contact",
                                  "sam@example.com · sam.example"}));
    // Nothing is written until the save button is pressed.
    EXPECT_TRUE(store->userProfile().isEmpty());

    press(confirmation->findChild<QPushButton*>(QStringLiteral("agentVeylaSaveProfile")));
    EXPECT_EQ(store->userProfile().fullName, "Sam Lee");
    EXPECT_EQ(store->userProfile().role, UserRole::other);
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("agentVeylaConfirmation")));
    EXPECT_TRUE(bubbleTexts(view).last().startsWith("Sam Lee, that's saved to your profile"));
}

TEST_F(AgentVeylaChatViewTest, TheVoiceMenuAppearsWithASpeechKeyAndWritesTheSettings)
{
    AgentVeylaChatView& view = chatView();
    // The key is stored after the view was made, so the button has to appear in a view that is
    // already open.
    storeKey(Provider::elevenLabs, QStringLiteral("el-key"));
    ASSERT_TRUE(view.voiceButton()->isVisibleTo(&view));
    QMenu* menu = view.voiceButton()->menu();
    QAction* speak = menu->findChild<QAction*>(QStringLiteral("speakReplies"));
    ASSERT_TRUE(speak);
    EXPECT_FALSE(speak->isChecked());
    // trigger() acts like a click without opening the menu. The choice must reach both the running
    // chat and the stored defaults.
    speak->trigger();
    EXPECT_TRUE(chat().voiceEnabled());
    EXPECT_EQ(root.defaults().boolValue("agentVeyla.voiceEnabled"), true);
    // The voices are found as the entry that has a menu of its own; if there were several, the
    // last would be taken.
    QMenu* voices = nullptr;
    for (QAction* action : menu->actions())
        if (action->menu())
            voices = action->menu();
    ASSERT_TRUE(voices);
    ASSERT_EQ(voices->actions().size(), 4);
    voices->actions()[0]->trigger();
    EXPECT_EQ(root.defaults().stringValue("agentVeyla.voiceID"), "21m00Tcm4TlvDq8ikWAM");
}

TEST_F(AgentVeylaChatViewTest, TheContextNamesTheServicesAndTheOpenListing)
{
    Project project = StoreFixtures::listing("12 Oak Lane");
    project.photos = {ProjectPhoto::make("/a.jpg", MediaKind::still), ProjectPhoto::make("/b.mov", MediaKind::video),
                      ProjectPhoto::make("/c.mov", MediaKind::video)};
    AgentVeylaChatView& view = chatView([&project] { return &project; });
    storeKey(Provider::elevenLabs, QStringLiteral("el-key"));
    const AgentVeylaChat::Context context = view.makeContext();
    // chatView() stored the key for Claude and the line above the one for ElevenLabs; Kling has
    // none, so it is listed as not connected.
    EXPECT_EQ(context.connected, (QStringList{"Claude", "ElevenLabs"}));
    EXPECT_EQ(context.notConnected, QStringList{"Kling (fal.ai)"});
    EXPECT_EQ(context.openListing, "12 Oak Lane (1 photo + 2 videos)");
    EXPECT_EQ(chat().speakProjectID(), project.id);

    struct Case {
        int stills;
        int clips;
        QString expected;
    };
    // A count of zero is left out, and with both at zero the brackets go too. One takes the
    // singular: 12 stills and 1 clip read "12 photos + 1 video".
    for (const Case& c : QList<Case>{{0, 0, "Den"}, {0, 2, "Den (2 videos)"}, {12, 1, "Den (12 photos + 1 video)"}}) {
        Project den = StoreFixtures::listing("Den");
        // The same path is added again and again, so the count must go by entries and not by
        // distinct files.
        for (int i = 0; i < c.stills; ++i)
            den.photos.append(ProjectPhoto::make("/s.jpg", MediaKind::still));
        for (int i = 0; i < c.clips; ++i)
            den.photos.append(ProjectPhoto::make("/v.mov", MediaKind::video));
        EXPECT_EQ(AgentVeylaChatView::listingDescription(den), c.expected);
    }
}

}  // namespace AgentVeylaChatViewCases
