/*
 * Compares the open popover with committed screenshots, in basic mode and in chat mode. Each test
 * brings the panel into a state, lets pending events and model replies finish, and only then takes
 * the picture. Chat replies come from the fake language model and are set before the message that
 * triggers them, which keeps the pictures the same from run to run.
 */
#include "Features/AgentVeyla/AgentVeylaChatView.h"
#include "Features/AgentVeyla/AgentVeylaFixture.h"
#include "Features/AgentVeyla/AgentVeylaHelpView.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "support/ScreenshotMatch.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QDir>
#include <QPushButton>

namespace AgentVeylaLookCases {

class AgentVeylaLookTest : public AgentVeylaFixture {
protected:
    QWidget& openPanel()
    {
        AgentVeylaField& field = makeField();
        field.openPanel();
        // Handles the events queued by opening, so the popover has been shown and laid out before
        // a test touches it.
        QCoreApplication::processEvents();
        return *field.popover();
    }
    ::testing::AssertionResult looksAsCommitted(QWidget& shown, const QString& name)
    {
        // Handling one event can queue another, such as a layout that asks for a repaint, so a
        // single pass may be too early for the picture.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QString folder = TestFixtures::path(QStringLiteral("/../Features/screenshots/"));
        return matchesScreenshot(widgetShot(shown, QColor(30, 30, 30)), QDir::cleanPath(folder + name), 64);
    }
    // Waits until the newest field's chat is at rest: no reply pending and no interview being
    // extracted. The interview is tested for presence first, as there is none in an ordinary
    // conversation.
    bool settled()
    {
        return StoreFixtures::waitUntil([&] {
            const AgentVeylaChatModel& chat = fields.back()->chat();
            return !chat.isThinking() && !(chat.interview() && chat.interview()->extracting);
        });
    }
};

TEST_F(AgentVeylaLookTest, BasicModeListAndTopicLookAsCommitted)
{
    QWidget& shown = openPanel();
    AgentVeylaHelpView* help = fields.back()->panel()->helpView();
    ASSERT_TRUE(help);
    EXPECT_TRUE(looksAsCommitted(shown, QStringLiteral("AgentVeylaBasicList.png")));
    // The topic is picked by position, so reordering the knowledge base changes this picture.
    help->select(AgentVeylaKB::topics().at(5));
    EXPECT_TRUE(looksAsCommitted(shown, QStringLiteral("AgentVeylaBasicTopic.png")));
}

TEST_F(AgentVeylaLookTest, ChatModeIntroConversationAndConfirmationLookAsCommitted)
{
    // Stored before the panel opens, so the first picture already shows chat mode.
    storeKey(Provider::anthropic, FakeLanguageModel::testKey);
    QWidget& shown = openPanel();
    AgentVeylaChatView* chat = fields.back()->panel()->chatView();
    ASSERT_TRUE(chat);
    EXPECT_TRUE(looksAsCommitted(shown, QStringLiteral("AgentVeylaChatIntro.png")));

    claude.setMessageReply(FakeLanguageModel::answer({"Click Render, pick your formats, then export."}));
    chat->sendDraft("How do I render?");
    ASSERT_TRUE(settled());
    // Swapped only after the first reply has settled; otherwise the first question could receive
    // the error.
    claude.setMessageReply(FakeLanguageModel::error(529, "Overloaded"));
    chat->sendDraft("And the vertical one?");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(looksAsCommitted(shown, QStringLiteral("AgentVeylaChatError.png")));

    fields.back()->chat().startOver();
    // The reply the extraction will read, set before the first answer goes out. Some fields are
    // left blank, so the confirmation is pictured with a partly filled profile.
    claude.setMessageReply(FakeLanguageModel::answer({R"({"fullName":"Sam Lee","role":"soloAgent","businessName":"Lumen Homes",)"
                                                      R"("email":"sam@example.com","phone":"","website":"lumen.example",)"
                                                      R"("voiceSummary":"Warm and unhurried","about":"","roleOther":""})"}));
    fields.back()->chat().startInterview();
    // The answers go out one after another with no wait between them; the single wait after the
    // loop covers the extraction.
    for (const char* answer : {"Sam", "Solo agent", "Lumen Homes", "sam@example.com", "Warm"})
        chat->sendDraft(answer);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(looksAsCommitted(shown, QStringLiteral("AgentVeylaChatConfirmation.png")));
}

}  // namespace AgentVeylaLookCases
