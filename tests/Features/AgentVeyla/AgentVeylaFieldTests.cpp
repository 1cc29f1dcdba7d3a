/*
 * Opens the Agent Veyla field's popover with simulated mouse and key input and checks what the
 * user meets there. Without an Anthropic key the panel shows the help view; once storeKey has put
 * one in place it shows the chat view. The conversation is read from the field's chat(), while the
 * widgets are reached through panel() and exist only while the popover is open. Closing finishes
 * in a later turn of the event loop, so the tests wait for popover() to become null before they
 * open the panel again.
 */
#include "Features/AgentVeyla/AgentVeylaChatView.h"
#include "Features/AgentVeyla/AgentVeylaFixture.h"
#include "Features/AgentVeyla/AgentVeylaHelpView.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Features/AgentVeyla/ComposerEdit.h"

#include "Services/Assistant/AgentVeylaKB.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace AgentVeylaFieldCases {

class AgentVeylaFieldTest : public AgentVeylaFixture {};

TEST_F(AgentVeylaFieldTest, ThePanelOpensBelowTheButtonAtItsFixedSize)
{
    AgentVeylaField& field = makeField();
    EXPECT_EQ(field.text(), "Ask Agent Veyla");
    EXPECT_EQ(field.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    press(&field);
    ASSERT_TRUE(field.popover());
    EXPECT_EQ(field.popover()->size(), QSize(380, 520));
    // The popover's y() is compared in screen coordinates, so the button's lower edge has to be
    // mapped to global first. The check allows a gap below the button but no overlap with it.
    EXPECT_GE(field.popover()->y(), field.mapToGlobal(QPoint(0, field.height())).y());
    // Pressing again while open opens no second panel.
    QWidget* first = field.popover();
    field.openPanel();
    EXPECT_EQ(field.popover(), first);
    // Basic mode gives the search field the keyboard.
    QApplication::setActiveWindow(field.popover());
    // Focus arrives through the event loop and only in an active window, hence the activation
    // above and the wait of up to two seconds.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return field.panel()->helpView()->searchField()->hasFocus(); }, 2000));
    // Escape dismisses it, as it does a transient popover.
    QTest::keyClick(field.panel()->helpView()->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !field.popover(); }));
}

TEST_F(AgentVeylaFieldTest, SearchAndConversationSurviveReopeningTheDraftAndTopicDoNot)
{
    AgentVeylaField& field = makeField();
    field.openPanel();
    QTest::keyClicks(field.panel()->helpView()->searchField(), "render");
    press(field.panel()->helpView()->findChild<QWidget*>("agentVeylaResults")->findChildren<QPushButton*>().value(0));
    ASSERT_TRUE(field.panel()->helpView()->selected());
    field.popover()->close();
    // Reopening before the old popover is gone would prove nothing about what survives, because
    // openPanel() keeps a popover that is still open.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !field.popover(); }));

    field.openPanel();
    EXPECT_EQ(field.panel()->helpView()->searchField()->text(), "render");
    // The query lives on in the new panel but the opened topic does not, so the user lands on the
    // list of hits for "render".
    EXPECT_FALSE(field.panel()->helpView()->selected());
    field.popover()->close();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !field.popover(); }));

    storeKey(Provider::anthropic, FakeLanguageModel::testKey);
    // The fake's answer is set before the question is sent, so it is ready whenever the request
    // comes in.
    claude.setMessageReply(FakeLanguageModel::answer({"Open Render."}));
    field.openPanel();
    ASSERT_TRUE(field.panel()->isChatMode());
    field.panel()->chatView()->sendDraft("How do I render?");
    // Typed after sending, so this text is a draft of its own and not part of the question in
    // flight.
    field.panel()->chatView()->composer()->setPlainText("half typed");
    field.popover()->close();
    // The reply arrives while the panel is closed.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return field.chat().messages().size() == 2; }));
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return !field.popover(); }));
    field.openPanel();
    EXPECT_EQ(field.panel()->chatView()->composer()->toPlainText(), QString());
    EXPECT_EQ(field.chat().messages().size(), 2);
    EXPECT_EQ(field.popover()->size(), QSize(380, 520));

    // Each field holds its own conversation; no listing is needed.
    AgentVeylaField& other = makeField();
    EXPECT_TRUE(other.chat().messages().isEmpty());
    EXPECT_NE(&other.chat(), &field.chat());
    // One question was sent in this test, so one ledger entry is expected; making a second field
    // and looking at its chat adds none.
    ASSERT_EQ(ledger.entries().size(), 1);
    EXPECT_EQ(ledger.entries()[0].detail, "Agent Veyla (no listing)");
}

TEST_F(AgentVeylaFieldTest, TheModeFollowsKeyWritesWithoutAskingTheKeyringPerLook)
{
    AgentVeylaField& field = makeField();
    field.openPanel();
    EXPECT_FALSE(field.panel()->isChatMode());
    storeKey(Provider::anthropic, FakeLanguageModel::testKey);
    EXPECT_TRUE(field.panel()->isChatMode());
    EXPECT_TRUE(field.panel()->chatView()->isVisibleTo(field.panel()));
    // The baseline is taken after storeKey has returned, which leaves its own keyring use out of
    // the count. Five rounds of painting and building a context must then add nothing to it.
    const int calls = keys->keyringCalls();
    for (int i = 0; i < 5; ++i) {
        field.panel()->repaint();
        field.panel()->chatView()->makeContext();
    }
    EXPECT_EQ(keys->keyringCalls(), calls);
    // Passing no value removes the key. The panel is still open, so it has to switch back to the
    // help view in place.
    storeKey(Provider::anthropic, std::nullopt);
    EXPECT_FALSE(field.panel()->isChatMode());
    EXPECT_TRUE(field.panel()->helpView()->isVisibleTo(field.panel()));
}

TEST_F(AgentVeylaFieldTest, TheTopicsAreOnTheAccessibilityBusAndTheKeyboardOpensOneWithReturn)
{
    AgentVeylaField& field = makeField();
    field.openPanel();
    QWidget* popover = field.popover();
    ASSERT_TRUE(popover);
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    // The popover may sit at any index among the application's children, so the loop looks through
    // them all and remembers a match.
    bool listed = false;
    for (int i = 0; i < app->childCount(); ++i)
        listed = listed || app->child(i)->object() == popover;
    EXPECT_TRUE(listed) << "the application lists the shown panel among its windows";

    AgentVeylaHelpView* help = field.panel()->helpView();
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return help->searchField()->hasFocus(); }, 2000));
    // Computed from the same profile the view uses, so the test follows the knowledge base and
    // names no fixed title.
    const HelpTopic first = AgentVeylaKB::recommended(store->userProfile()).constFirst();
    // Down walks from the search field past "Connect" to the topics.
    QTest::keyClick(help->searchField(), Qt::Key_Down);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name), "Connect");
    // The key goes to whichever widget has the focus now, as it would for a user, not to a row
    // picked by the test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QWidget* row = QApplication::focusWidget();
    ASSERT_TRUE(row);
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(row);
    EXPECT_EQ(named->text(QAccessible::Name), first.title);
    EXPECT_TRUE(named->state().focused);

    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(help->selected());
    EXPECT_EQ(help->selected()->title, first.title);
    EXPECT_TRUE(help->backButton()->hasFocus()) << "the keyboard stays in the panel";
    QTest::keyClick(help->backButton(), Qt::Key_Return);
    EXPECT_FALSE(help->selected());
    ASSERT_TRUE(QApplication::focusWidget());
    // Going back returns the focus to the row that was opened, so a keyboard user carries on from
    // the same place in the list.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name), first.title);
    EXPECT_TRUE(field.popover());
}

}  // namespace AgentVeylaFieldCases
