/*
 * Drives the branding panel with clicks, key presses and direct calls, then compares the stored
 * listing, the widgets and the undo stack. The fixture's constructor fills the store with a
 * brokerage, a preset and two agents that the tests pick from. A test first calls show(), which
 * opens the editor on the Branding tab and hands back the panel. Edits travel from the panel to
 * the store, and the tests read them back through stored(), which asks the editor for its listing
 * at every call.
 */
#include "Features/Inspector/BrandingPanel.h"
#include "Services/Profiles/ProfileEditor.h"
#include "Features/Shared/ProfilePicker.h"
#include "Features/Inspector/InspectorPanelFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace BrandingPanelTestsCases {

class BrandingPanelTest : public InspectorPanelFixture {
protected:
    BrandingPanelTest()
    {
        BrokerageProfile strict;
        strict.id = QUuid::createUuid();
        strict.name = strict.brokerageName = QStringLiteral("Harbor Realty");
        // The explicit yes is what later forces the disclaimer on and locks its switch.
        strict.mandatesDisclaimer = true;
        harbor = strict;

        // The preset is made from a changed copy, so the listing keeps its own clip duration and a
        // later 7.5 shows that the preset was applied.
        Project styled = listing;
        styled.horizontalStyle.clipDuration = 7.5;
        preset = Preset::make(QStringLiteral("Slow"), styled);

        withHarbor = AgentProfile::make(QStringLiteral("Ana Lima"));
        // The agent refers to its brokerage and preset by id, so both must have been built by now.
        // The second agent gets neither, which gives the tests a choice without a brokerage.
        withHarbor.brokerageProfileID = harbor.id;
        withHarbor.defaultPresetID = preset.id;
        alone = AgentProfile::make(QStringLiteral("Zoe Park"));
        store.setBrokerageProfiles({harbor});
        store.setPresets({preset});
        store.setAgentProfiles({withHarbor, alone});
        // Cleared so that a later true can come only from the brokerage's mandate. It has to
        // happen before the next line, because the braces copy the listing and a later change to
        // the member would not reach that copy.
        listing.showDisclaimer = false;
        store.setProjects({listing});
    }

    // Selects the Branding tab before looking for the panel, because panel() casts whatever the
    // inspector holds to the wanted type and gives null while another tab's panel is in place.
    BrandingPanel& show()
    {
        open();
        editor->editState([](EditorState& state) { state.inspectorTab = InspectorTab::branding; });
        editor->show();
        BrandingPanel* shown = panel<BrandingPanel>();
        EXPECT_NE(shown, nullptr) << "the Branding tab shows the branding panel";
        return *shown;
    }

    BrokerageProfile harbor;
    Preset preset;
    AgentProfile withHarbor;
    AgentProfile alone;
};

TEST_F(BrandingPanelTest, changingTheAgentBringsItsBrokerageAndDefaultsAsOneUndoStep)
{
    BrandingPanel& view = show();
    EXPECT_EQ(view.brokerageLabel()->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(view.agentPicker()->button()->text(), QStringLiteral("None"));
    // A copy, not a reference: stored() refers to the editor's current listing, and the comparison
    // after the undo needs the values from before the change.
    const Project before = stored();

    // This one call has to change four stored values: the agent, the brokerage, the clip duration
    // from the preset and the disclaimer flag.
    view.changeAgent(withHarbor.id);
    EXPECT_EQ(stored().agentProfileID, withHarbor.id);
    EXPECT_EQ(stored().brokerageProfileID, harbor.id);
    EXPECT_EQ(stored().horizontalStyle.clipDuration, 7.5) << "the agent's default preset";
    EXPECT_TRUE(stored().showDisclaimer) << "the brokerage mandates it";
    EXPECT_EQ(view.brokerageLabel()->text(), QStringLiteral("Harbor Realty"));
    EXPECT_EQ(view.agentPicker()->button()->text(), QStringLiteral("Ana Lima"));
    EXPECT_TRUE(view.disclaimerSwitch()->isChecked());
    // Under a mandate the switch is on but disabled, so the user sees the value and cannot turn it
    // off.
    EXPECT_FALSE(view.disclaimerSwitch()->isEnabled());
    // Visibility is asked relative to the panel, so the answer does not depend on whether the
    // panel's own parents are on screen.
    EXPECT_TRUE(view.discloseSwitch()->isVisibleTo(&view));
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Change Agent"));

    undo.undo();
    // Runs whatever the undo left in the event queue. If the panel answered the restored listing
    // by applying the agent's defaults again, the comparison below would catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(), before) << "agent, brokerage and defaults come back together, and stay";
    // An empty stack after one undo proves that the four changes were recorded as a single step.
    EXPECT_FALSE(undo.canUndo());

    view.changeAgent(alone.id);
    EXPECT_EQ(stored().brokerageProfileID, std::nullopt);
    // An agent without a brokerage gets its own wording, unlike the dash shown at the start, when
    // no agent was chosen.
    EXPECT_EQ(view.brokerageLabel()->text(), QStringLiteral("No brokerage set on this agent"));
    // The title alone cannot tell one step from two, since both would read the same. The single
    // undo that follows can: it empties the stack only if this repeated choice recorded nothing.
    view.changeAgent(alone.id);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Change Agent"));
    undo.undo();
    EXPECT_FALSE(undo.canUndo()) << "choosing the same agent again is no step";
}

TEST_F(BrandingPanelTest, anAgentDeletedElsewhereTakesItsBrokerageAlongWhileThePanelIsShown)
{
    BrandingPanel& view = show();
    view.changeAgent(withHarbor.id);
    ASSERT_EQ(stored().brokerageProfileID, harbor.id);
    // The deletion goes to the store directly and bypasses the panel, so the events are run before
    // the checks to let queued follow-up work finish.
    ProfileEditor(store).deleteAgent(withHarbor.id);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored().agentProfileID, std::nullopt);
    EXPECT_EQ(stored().brokerageProfileID, std::nullopt);
    EXPECT_EQ(view.brokerageLabel()->text(), QStringLiteral("\u2014"));
}

TEST_F(BrandingPanelTest, theCoAgentListLeavesOutTheAgentAndQuickAddMakesAndPicksANewAgent)
{
    BrandingPanel& view = show();
    view.changeAgent(alone.id);
    // The store holds two agents and one is now the listing's own, which leaves one candidate. The
    // assertion stops the test here if the list is empty, because first() needs an element.
    ASSERT_EQ(view.coAgentPicker()->choices().profiles.size(), 1);
    EXPECT_EQ(view.coAgentPicker()->choices().profiles.first().id, withHarbor.id);

    ProfilePicker* agent = view.agentPicker();
    QTest::mouseClick(agent->button(), Qt::LeftButton);
    ASSERT_NE(agent->popover(), nullptr);
    // No stored agent has this name, so Return adds one instead of picking one. The spaces around
    // the text must be gone from the stored name.
    QTest::keyClicks(agent->searchField(), QStringLiteral("  Max Field "));
    QTest::keyClick(agent->searchField(), Qt::Key_Return);
    ASSERT_EQ(store.agentProfiles().size(), 3);
    const AgentProfile& added = store.agentProfiles().last();
    EXPECT_EQ(added.name, QStringLiteral("Max Field"));
    EXPECT_EQ(added.agentName, QStringLiteral("Max Field"));
    EXPECT_EQ(stored().agentProfileID, added.id);
    EXPECT_EQ(agent->popover(), nullptr);
    EXPECT_EQ(agent->button()->text(), QStringLiteral("Max Field"));
}

TEST_F(BrandingPanelTest, complianceBodiesAttachByTheirSwitchesAndTheOutroSwitchSetsTheEditedLane)
{
    BrandingPanel& view = show();
    EXPECT_TRUE(view.noComplianceText()->isVisibleTo(&view));
    EXPECT_TRUE(view.complianceSwitches().isEmpty());

    ComplianceBody nar;
    nar.name = QStringLiteral("NAR");
    nar.kind = ComplianceKind::association;
    ComplianceBody trec;
    // This body has only a short name and the other only a full name. The switch at index 1 is
    // therefore expected to carry the short name.
    trec.shortName = QStringLiteral("TREC");
    trec.kind = ComplianceKind::regulator;
    trec.jurisdiction.state = QStringLiteral("TX");
    // The bodies arrive while the panel is already shown, so it must replace the empty text with
    // switches by itself. The switches follow the stored order, which puts TREC at index 1.
    store.setComplianceBodies({nar, trec});
    ASSERT_EQ(view.complianceSwitches().size(), 2);
    EXPECT_FALSE(view.noComplianceText()->isVisibleTo(&view));
    EXPECT_EQ(view.complianceSwitches()[1]->accessibleName(), QStringLiteral("TREC"));

    clickBox(view.complianceSwitches()[1]);
    EXPECT_EQ(stored().complianceBodyIDs, QList<QUuid>{trec.id});
    EXPECT_TRUE(view.complianceSwitches()[1]->isChecked());
    // The switch is fetched again for each click instead of being kept in a variable, so the test
    // does not rely on the same widget surviving an edit.
    clickBox(view.complianceSwitches()[1]);
    EXPECT_TRUE(stored().complianceBodyIDs.isEmpty());

    // A format that is neither of the two segments still checks the vertical one. Clicking over to
    // horizontal and back then stores vertical9x16, so the starting format does not return.
    editor->editState([](EditorState& state) { state.editingFormat = RenderFormat::ririv9x16; });
    EXPECT_TRUE(view.formatSegment(false)->isChecked());
    QTest::mouseClick(view.formatSegment(true), Qt::LeftButton);
    EXPECT_EQ(editor->state().editingFormat, RenderFormat::horizontal16x9);
    QTest::mouseClick(view.formatSegment(false), Qt::LeftButton);
    EXPECT_EQ(editor->state().editingFormat, RenderFormat::vertical9x16);
}

TEST_F(BrandingPanelTest, theDisclosureSwitchStoresTheListingsOwnValue)
{
    BrandingPanel& view = show();
    // No agent is chosen here, so there is no brokerage to mandate the disclaimer, and the
    // constructor cleared the listing's own flag.
    EXPECT_FALSE(view.discloseSwitch()->isVisibleTo(&view)) << "neither mandated nor switched on";
    clickBox(view.disclaimerSwitch());
    EXPECT_TRUE(stored().showDisclaimer);
    // Asserted before the click below, since a hidden switch could not be operated by a user.
    ASSERT_TRUE(view.discloseSwitch()->isVisibleTo(&view));
    EXPECT_FALSE(view.discloseSwitch()->isChecked());
    clickBox(view.discloseSwitch());
    EXPECT_EQ(stored().discloseAnimatedStills, true);
}

}  // namespace BrandingPanelTestsCases
