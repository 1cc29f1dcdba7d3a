/*
 * Drives the deliverables tray inside a real editor and compares it with the listing's stored
 * outputs. Tabs are changed through the editor's state, clicks go to the tray's own widgets, and
 * the results are read back from its switches, its count text and the saved defaults.
 */
#include "Features/ProjectEditor/DeliverablesTray.h"
#include "Features/ProjectEditor/GridTabBar.h"
#include "Features/Inspector/InspectorPanelFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace DeliverablesTrayTestsCases {

class DeliverablesTrayTest : public InspectorPanelFixture {
protected:
    DeliverablesTray& tray() const { return *editor->inspector()->deliverablesTray(); }
    void choose(GridTab tab)
    {
        editor->editState([tab](EditorState& state) { state.selectGridTab(tab); });
    }
    QStringList names() const
    {
        QStringList out;
        // Accessible names are read in the order of the switches, so comparing the lists checks
        // order as well as content.
        for (QCheckBox* toggle : tray().switches())
            out.append(toggle->accessibleName());
        return out;
    }
};

TEST_F(DeliverablesTrayTest, showsTheEditedLanesDeliverablesOnLaneTabsOnly)
{
    open();
    editor->show();
    EXPECT_FALSE(tray().isVisible()) << "no tray on the Inventory tab";
    choose(GridTab::factory);
    EXPECT_FALSE(tray().isVisible());

    choose(GridTab::vertical);
    ASSERT_TRUE(tray().isVisible());
    // The expected rows come from the stored outputs, so the test holds whatever outputs the
    // fixture's listing starts with.
    QStringList vertical;
    int verticalOn = 0;
    for (const Output& output : stored().outputs)
        if (laneOf(output.format) == RenderFormatLane::vertical) {
            vertical.append(QStringLiteral("Enable %1 export").arg(output.name));
            // The bool adds 1 for an enabled row and 0 otherwise.
            verticalOn += output.enabled;
        }
    EXPECT_EQ(names(), vertical);
    EXPECT_EQ(tray().countText(), QStringLiteral("%1 of %2 on").arg(verticalOn).arg(vertical.size()));

    // Off on the Reel tab: the Cinema count does not move.
    choose(GridTab::horizontal);
    const QString cinemaCount = tray().countText();
    choose(GridTab::vertical);
    QCheckBox* first = tray().switches().first();
    const bool wasOn = first->isChecked();
    clickBox(first);
    EXPECT_EQ(first->isChecked(), !wasOn);
    // The direction depends on how the switch started: from 2 of 3, turning one off gives 1 of 3
    // and turning one on gives 3 of 3.
    EXPECT_EQ(tray().countText(), QStringLiteral("%1 of %2 on").arg(verticalOn + (wasOn ? -1 : 1)).arg(vertical.size()));
    EXPECT_FALSE(undo.canUndo()) << "a switch is no undo step";
    choose(GridTab::horizontal);
    EXPECT_EQ(tray().countText(), cinemaCount);
}

TEST_F(DeliverablesTrayTest, theHeaderFoldsTheRowsForEveryEditor)
{
    open();
    editor->show();
    choose(GridTab::horizontal);
    EXPECT_TRUE(tray().isExpanded()) << "expanded at first launch";
    QTest::mouseClick(tray().header(), Qt::LeftButton);
    EXPECT_FALSE(tray().isExpanded());
    EXPECT_FALSE(tray().switches().first()->isVisible());
    EXPECT_FALSE(tray().countText().isEmpty()) << "the count stays in the header";
    EXPECT_EQ(root.defaults().boolValue(EditorDefaultsKey::trayExpanded), false);

    // A second editor on the same store and host never had its header clicked, so it can be folded
    // only through the saved default.
    ProjectEditorView second(store, host, listing.id, nullptr, EditorPanels::builtIn());
    second.editState([](EditorState& state) { state.selectGridTab(GridTab::horizontal); });
    EXPECT_FALSE(second.inspector()->deliverablesTray()->isExpanded());
}

}  // namespace DeliverablesTrayTestsCases
