/*
 * Checks the editor toolbar at two levels: the static functions that decide what is enabled and
 * which render items a tab offers, and then the real buttons after a refresh. The widget tests
 * follow one path: build a listing, pass it to refresh with the grid tab and two flags, read the
 * buttons, then trigger them and count the signals. Refresh is the step that carries a changed
 * listing, tab or flag to the controls, so the tests call it again before they look. Its third
 * argument says whether a render is under way and its fourth whether rendering can be had at all.
 */
#include "Features/ProjectEditor/EditorToolbar.h"
#include "Models/Listing/Project.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stills come first, then videos, and the index keeps the paths apart within each kind. The kind
// is passed explicitly, and either count may be zero: withMedia(0, 0) gives an empty listing.
Project withMedia(int stills, int videos)
{
    Project project = Project::make(QStringLiteral("Toolbar"), QString());
    for (int i = 0; i < stills; ++i)
        project.photos.append(ProjectPhoto::make(QStringLiteral("/m/s%1.jpg").arg(i), MediaKind::still));
    for (int i = 0; i < videos; ++i)
        project.photos.append(ProjectPhoto::make(QStringLiteral("/m/v%1.mov").arg(i), MediaKind::video));
    return project;
}

}  // namespace

TEST(EditorToolbarTest, theListingAndTheRenderQueueDecideWhatIsEnabled)
{
    using E = EditorToolbar::Enabled;
    struct Case {
        int stills;
        int videos;
        bool rendering;
        E enabled;
    };
    // The four flags follow different rules. The first needs two items of either kind, so two
    // videos turn it on but one still does not. The second needs a still, the third needs one
    // item, and the fourth needs one item and no render under way. The last row has a still and a
    // video while rendering, so just the fourth flag is off.
    const Case cases[] = {
        {0, 0, false, E{false, false, false, false}},
        {0, 1, false, E{false, false, true, true}},
        {1, 0, false, E{false, true, true, true}},
        {0, 2, false, E{true, false, true, true}},
        {1, 1, true, E{true, true, true, false}},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since the same expectation runs for each of them.
        SCOPED_TRACE(testing::Message() << c.stills << " stills, " << c.videos << " videos, rendering " << c.rendering);
        EXPECT_EQ(EditorToolbar::enabledFor(withMedia(c.stills, c.videos), c.rendering), c.enabled);
    }
}

TEST(EditorToolbarTest, theRenderControlIsAButtonOnACutTabAndAMenuElsewhere)
{
    using L = RenderFormatLane;
    using R = EditorToolbar::RenderItem;
    // The order matters as well as the content, because the lists are compared whole and a later
    // test picks a menu action by its position.
    const QList<R> all = {{"Render Cinema", L::horizontal}, {"Render Reel", L::vertical}, {"Render Ririv", L::ririv}};
    EXPECT_EQ(EditorToolbar::renderItems(GridTab::common), all);
    EXPECT_EQ(EditorToolbar::renderItems(GridTab::factory), all);
    EXPECT_EQ(EditorToolbar::renderItems(GridTab::horizontal), QList<R>({{"Render Cinema", L::horizontal}}));
    EXPECT_EQ(EditorToolbar::renderItems(GridTab::vertical), QList<R>({{"Render Reel", L::vertical}}));
    EXPECT_EQ(EditorToolbar::renderItems(GridTab::ririv), QList<R>({{"Render Ririv", L::ririv}}));
}

TEST(EditorToolbarTest, theRenderControlAsksForItsLane)
{
    EditorToolbar toolbar;
    QSignalSpy asked(&toolbar, &EditorToolbar::renderRequested);
    const Project project = withMedia(1, 0);

    // The factory tab is not tied to one cut, so the button carries the plain title and a menu.
    toolbar.refresh(project, GridTab::factory, false, true);
    EXPECT_EQ(toolbar.renderButton()->text(), QStringLiteral("Render"));
    ASSERT_EQ(toolbar.renderButton()->menu(), toolbar.renderMenu());
    ASSERT_EQ(toolbar.renderMenu()->actions().size(), 3);
    // Position 1 is the Reel item, which has to ask for the vertical lane.
    toolbar.renderMenu()->actions()[1]->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].value<RenderFormatLane>(), RenderFormatLane::vertical);

    // The same toolbar moves to a cut tab, so this also proves that the menu is taken off the
    // button again. With a menu left on it, a click would not be the plain request for one lane.
    toolbar.refresh(project, GridTab::horizontal, false, true);
    EXPECT_EQ(toolbar.renderButton()->text(), QStringLiteral("Render Cinema"));
    EXPECT_EQ(toolbar.renderButton()->menu(), nullptr);
    EXPECT_EQ(toolbar.renderButton()->accessibleName(), QStringLiteral("Render Cinema"));
    toolbar.renderButton()->click();
    // The spy has been counting since the menu was used, so the second request is at index 1.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1][0].value<RenderFormatLane>(), RenderFormatLane::horizontal);

    toolbar.refresh(project, GridTab::horizontal, true, true);
    EXPECT_FALSE(toolbar.renderButton()->isEnabled()) << "a render under way";
    toolbar.refresh(project, GridTab::horizontal, false, true);
    EXPECT_TRUE(toolbar.renderButton()->isEnabled()) << "enabled again when it ends";
}

TEST(EditorToolbarTest, withoutRenderingTheControlIsOffAndSaysWhy)
{
    EditorToolbar toolbar;
    // The listing has media and no render is running, so the last argument alone turns the control
    // off. The tab still picks the title in front of the reason, here Render Reel.
    toolbar.refresh(withMedia(2, 1), GridTab::vertical, false, false);
    EXPECT_FALSE(toolbar.renderButton()->isEnabled());
    EXPECT_EQ(toolbar.renderButton()->accessibleName(), QStringLiteral("Render Reel: rendering is not available yet"));
    EXPECT_TRUE(toolbar.addMediaAction()->isEnabled());
}

TEST(EditorToolbarTest, aCommandWithNothingBehindItIsOffAndSaysWhyUntilSomethingIs)
{
    EditorToolbar toolbar;
    // Two stills and a video satisfy each rule about the listing, so whatever is off below is off
    // for want of something behind it.
    const Project project = withMedia(2, 1);
    toolbar.refresh(project, GridTab::common, false, true);
    EXPECT_FALSE(toolbar.sortButton()->isEnabled());
    EXPECT_EQ(toolbar.sortButton()->toolTip(), QStringLiteral("Sorting is not available yet."));
    EXPECT_FALSE(toolbar.presetsButton()->isEnabled());
    EXPECT_EQ(toolbar.presetsButton()->toolTip(), QStringLiteral("Presets are not available yet."));
    EXPECT_FALSE(toolbar.preflightAction()->isEnabled());
    EXPECT_EQ(toolbar.preflightAction()->toolTip(), QStringLiteral("The pre-flight check is not available yet."));

    // A menu counts as having something behind it once it holds an action. The pre-flight check
    // has no menu, so it is switched on by a setter.
    toolbar.sortMenu()->addAction(QStringLiteral("By Room"));
    toolbar.presetsMenu()->addAction(QStringLiteral("Save Preset\u2026"));
    toolbar.setPreflightAvailable(true);
    toolbar.refresh(project, GridTab::common, false, true);
    EXPECT_TRUE(toolbar.sortButton()->isEnabled());
    EXPECT_TRUE(toolbar.sortButton()->toolTip().isEmpty());
    EXPECT_TRUE(toolbar.presetsButton()->isEnabled());
    EXPECT_TRUE(toolbar.preflightAction()->isEnabled());
    // The listing still decides: one item has nothing to sort.
    toolbar.refresh(withMedia(1, 0), GridTab::common, false, true);
    EXPECT_FALSE(toolbar.sortButton()->isEnabled());
}

TEST(EditorToolbarTest, addMediaEndsTextEditingBeforeItAsks)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* toolbar = new EditorToolbar;
    auto* field = new QLineEdit;
    layout->addWidget(toolbar);
    layout->addWidget(field);
    window.show();
    // A widget has keyboard focus only while its window is active, so without this wait the focus
    // checks below could fail for reasons outside the toolbar.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("Pier"));
    QSignalSpy finished(field, &QLineEdit::editingFinished);
    bool fieldHadLetGo = false;
    // Focus is read inside the handler, at the moment of the request. Reading it after trigger()
    // would not show which came first.
    QObject::connect(toolbar, &EditorToolbar::addMediaRequested, [&] { fieldHadLetGo = !field->hasFocus(); });
    toolbar->addMediaAction()->trigger();
    EXPECT_TRUE(fieldHadLetGo);
    // Exactly one, so the typed text is committed once before the media request goes on.
    EXPECT_EQ(finished.size(), 1);
}

TEST(EditorToolbarTest, everyButtonSaysWhatItDoes)
{
    EditorToolbar toolbar;
    toolbar.refresh(withMedia(0, 0), GridTab::common, false, false);
    const QList<QToolButton*> buttons = toolbar.findChildren<QToolButton*>();
    ASSERT_GE(buttons.size(), 7);
    // Either a text or an accessible name will do, so an icon button passes if it has a name for
    // screen readers.
    for (QToolButton* button : buttons)
        EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty()) << button->objectName().toStdString();
    EXPECT_EQ(toolbar.assistantSlot()->accessibleName(), QStringLiteral("Assistant"));
}
