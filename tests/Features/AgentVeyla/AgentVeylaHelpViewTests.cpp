/*
 * Checks the help view that the panel shows while no key is stored. Widgets are found by object
 * name, and the expected titles come from AgentVeylaKB with the same profile or query the view
 * has, so the tests follow the knowledge base when topics change. The view has two states, a list
 * of rows and one opened topic; the query, the clear button and the back button move it between
 * them.
 */
#include "Features/AgentVeyla/AgentVeylaFixture.h"
#include "Features/AgentVeyla/AgentVeylaHelpView.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Services/Assistant/AgentVeylaKB.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace AgentVeylaHelpViewCases {

class AgentVeylaHelpViewTest : public AgentVeylaFixture {
protected:
    // Returns the help view of the newest field, making a field or opening its panel only when
    // there is none. It expects basic mode, so no key may be stored before the call.
    AgentVeylaHelpView& help()
    {
        AgentVeylaField& field = fields.empty() ? makeField() : *fields.back();
        if (!field.popover())
            field.openPanel();
        EXPECT_FALSE(field.panel()->isChatMode());
        return *field.panel()->helpView();
    }

    // The titles of the rows shown, in order.
    QStringList rowTitles(AgentVeylaHelpView& view)
    {
        // The list is looked up by name on every call, so the rows read are the current ones even
        // if the view has built a new list. No list gives no titles.
        QStringList titles;
        if (QWidget* list = view.findChild<QWidget*>(QStringLiteral("agentVeylaResults")))
            for (QPushButton* row : list->findChildren<QPushButton*>())
                titles.append(row->accessibleName());
        return titles;
    }

    void type(AgentVeylaHelpView& view, const QString& text)
    {
        // Key clicks add to the text already in the field and do not replace it. Typing "trim" and
        // then "zzq" searches for "trimzzq", so a test that wants a fresh query has to clear
        // first.
        view.searchField()->setFocus();
        QTest::keyClicks(view.searchField(), text);
    }
};

QStringList titlesOf(const QList<HelpTopic>& topics)
{
    QStringList titles;
    for (const HelpTopic& topic : topics)
        titles.append(topic.title);
    return titles;
}

TEST_F(AgentVeylaHelpViewTest, TheListShowsRecommendationsThenHitsThenNoMatches)
{
    AgentVeylaHelpView& view = help();
    EXPECT_EQ(rowTitles(view), titlesOf(AgentVeylaKB::recommended(store->userProfile())));
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("agentVeylaRecommended")));
    EXPECT_FALSE(view.clearButton()->isVisibleTo(&view));
    EXPECT_EQ(view.searchField()->placeholderText(), "Ask Agent Veyla…");

    // Spaces only: the same topics, without the caption, with the clear button.
    type(view, "  ");
    EXPECT_EQ(rowTitles(view), titlesOf(AgentVeylaKB::recommended(store->userProfile())));
    EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("agentVeylaRecommended")));
    EXPECT_TRUE(view.clearButton()->isVisibleTo(&view));

    // Without this the two spaces would stay in front of the next query.
    view.clearButton()->click();
    type(view, "trim");
    EXPECT_EQ(rowTitles(view), titlesOf(AgentVeylaKB::search("trim")));
    type(view, "zzq");
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("agentVeylaNoMatches")));

    // A change of the profile redraws the recommendations.
    view.clearButton()->click();
    // Only the role is set, which is enough to change the first recommendation. The title is read
    // straight after setUserProfile, so the redraw has to happen within that call.
    UserProfile solo;
    solo.role = UserRole::soloAgent;
    store->setUserProfile(solo);
    EXPECT_EQ(rowTitles(view).value(0), "Set up as a solo agent");
}

TEST_F(AgentVeylaHelpViewTest, ATopicShowsItsParagraphsAsPlainTextUntilTheQueryChanges)
{
    AgentVeylaHelpView& view = help();
    QWidget* list = view.findChild<QWidget*>(QStringLiteral("agentVeylaResults"));
    QPushButton* first = list->findChildren<QPushButton*>().value(0);
    ASSERT_TRUE(first);
    press(first);
    ASSERT_TRUE(view.selected());
    const HelpTopic topic = *view.selected();
    QWidget* detail = view.findChild<QWidget*>(QStringLiteral("agentVeylaTopic"));
    ASSERT_TRUE(detail);
    QStringList shown;
    for (QLabel* label : detail->findChildren<QLabel*>()) {
        // Plain text keeps Qt from reading a topic's characters as rich text markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        shown.append(label->text());
    }
    // The labels are expected in reading order: title, category in capitals, then one label for
    // each paragraph of the body. An extra label in the detail would fail this too.
    EXPECT_EQ(shown, (QStringList{topic.title, topic.category.toUpper()} + topic.body));
    EXPECT_TRUE(view.backButton()->isVisibleTo(&view));

    // Back shows the same list again.
    press(view.backButton());
    EXPECT_FALSE(view.selected());
    EXPECT_EQ(rowTitles(view), titlesOf(AgentVeylaKB::recommended(store->userProfile())));

    // Typing closes the detail and lists the hits for the new query.
    press(view.findChild<QWidget*>(QStringLiteral("agentVeylaResults"))->findChildren<QPushButton*>().value(0));
    type(view, "k");
    EXPECT_FALSE(view.selected());
    EXPECT_EQ(rowTitles(view), titlesOf(AgentVeylaKB::search("k")));

    // Clearing from a detail shows the recommendations.
    press(view.findChild<QWidget*>(QStringLiteral("agentVeylaResults"))->findChildren<QPushButton*>().value(0));
    press(view.clearButton());
    EXPECT_FALSE(view.selected());
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("agentVeylaRecommended")));
}

TEST_F(AgentVeylaHelpViewTest, ConnectOpensTheSettingsWindow)
{
    AgentVeylaHelpView& view = help();
    auto* connectLink = view.findChild<QPushButton*>(QStringLiteral("agentVeylaConnect"));
    ASSERT_TRUE(connectLink);
    press(connectLink);
    // The fixture's settings callback only counts, so exactly one means the click arrived and did
    // not fire twice.
    EXPECT_EQ(settingsOpened, 1);
}

}  // namespace AgentVeylaHelpViewCases
