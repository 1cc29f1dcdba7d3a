/*
 * Tests the blueprint manager sheet against a real ProjectStore in a temporary folder, along with
 * the wording and height rules in BlueprintText. The sheet writes its edits straight to the store,
 * so most tests act on a control and then read the store. They also change the store directly, as
 * another window would, and check that the sheet follows. The agent form is rebuilt through the
 * event loop, so its pickers and height are read only after events have been processed. Saving to
 * disk has a test of its own with a fake clock.
 */
#include "Features/Blueprints/BlueprintManagerSheet.h"
#include "Features/Blueprints/BlueprintText.h"
#include "Features/Blueprints/CapStepper.h"
#include "Features/Shell/AppStyle.h"
#include "Store/ProjectStore.h"
#include "support/FakeClock.h"
#include "support/ScreenshotMatch.h"
#include "support/StoreFixtures.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Fields not named here keep their defaults. Nothing stops a test from making two defaults, since
// that rule is the business of the code under test.
BuildBlueprint namedBlueprint(const QString& name, bool isDefault = false)
{
    BuildBlueprint blueprint;
    blueprint.name = name;
    blueprint.isDefault = isDefault;
    return blueprint;
}

class BlueprintSheetTest : public ::testing::Test {
protected:
    void SetUp() override { AppStyle::apply(); }
    // Shows a new sheet on the shared store. Fill the store before the call if the test depends on
    // what is selected at opening.
    std::unique_ptr<BlueprintManagerSheet> open()
    {
        auto sheet = std::make_unique<BlueprintManagerSheet>(store);
        sheet->show();
        return sheet;
    }
    // Returns the names of the default blueprints as a list, so that none, one and wrongly two can
    // be told apart.
    QStringList defaults() const
    {
        QStringList names;
        for (const BuildBlueprint& blueprint : store.buildBlueprints())
            if (blueprint.isDefault)
                names.append(blueprint.name);
        return names;
    }

    // Declared before the store, which takes its settings and folder from it, and so destroyed
    // after it.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
};

}  // namespace

TEST(BlueprintTextTest, CapWordsAndFormHeights)
{
    // Zero stands for no limit and is worded differently in the two places; one takes the
    // singular.
    const struct {
        qint64 value;
        const char* perZone;
        const char* film;
    } caps[] = {{0, "No cap", "Every shot"}, {1, "1 shot", "1 shot"}, {9, "9 shots", "9 shots"}, {99, "99 shots", "99 shots"}};
    for (const auto& c : caps) {
        EXPECT_EQ(BlueprintText::perZoneCap(c.value), QString::fromUtf8(c.perZone));
        EXPECT_EQ(BlueprintText::filmLength(c.value), QString::fromUtf8(c.film));
    }
    // 68 plus 34 for each agent, with no growth past three: one gives 102, two give 136, three
    // give 170, and seven still give 170.
    const std::pair<int, int> heights[] = {{1, 102}, {2, 136}, {3, 170}, {7, 170}};
    for (const auto& [agents, height] : heights)
        EXPECT_EQ(BlueprintText::agentFormHeight(agents), height) << agents;
    AgentProfile agent = AgentProfile::make(QStringLiteral("Profile"));
    // With no agent name set, the profile's own name is shown; once there is one, it takes over.
    EXPECT_EQ(BlueprintText::agent(agent), QStringLiteral("Profile"));
    agent.agentName = QStringLiteral("Ana Rivera");
    EXPECT_EQ(BlueprintText::agent(agent), QStringLiteral("Ana Rivera"));
}

TEST_F(BlueprintSheetTest, AnEmptyStoreInvitesTheFirstWhichBecomesTheDefault)
{
    auto sheet = open();
    EXPECT_EQ(sheet->list()->count(), 0);
    EXPECT_EQ(sheet->editorArea()->currentWidget(), sheet->placeholder());
    EXPECT_EQ(sheet->placeholder()->text(), QStringLiteral("No blueprints yet \u2014 \uFF0B creates the first."));
    EXPECT_FALSE(sheet->minusButton()->isEnabled());
    // With no blueprints there is nothing an agent could choose, so the agent form is hidden as
    // well.
    EXPECT_TRUE(sheet->agentForm()->isHidden());

    QTest::mouseClick(sheet->plusButton(), Qt::LeftButton);
    ASSERT_EQ(store.buildBlueprints().size(), 1);
    // Copied, so the checks below compare with the blueprint as it was made, whatever is added
    // later.
    const BuildBlueprint made = store.buildBlueprints().first();
    EXPECT_EQ(made.name, QStringLiteral("New Blueprint"));
    EXPECT_TRUE(made.isDefault);
    EXPECT_TRUE(made.captionsFromTags);
    EXPECT_EQ(made.scope, BuildBlueprint::Scope::allVideos);
    EXPECT_EQ(sheet->selectedID(), made.id);
    EXPECT_TRUE(sheet->rowIsDefault(0));
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("New Blueprint"));

    // A second one is appended, not default, and selected.
    sheet->addBlueprint();
    ASSERT_EQ(store.buildBlueprints().size(), 2);
    EXPECT_FALSE(store.buildBlueprints()[1].isDefault);
    EXPECT_EQ(sheet->selectedID(), store.buildBlueprints()[1].id);
    EXPECT_EQ(sheet->list()->currentRow(), 1);
}

TEST_F(BlueprintSheetTest, RemovingClearsAgentChoicesAndLeavesNoDefaultInItsPlace)
{
    const BuildBlueprint a = namedBlueprint("A", true), b = namedBlueprint("B");
    store.setBuildBlueprints({a, b});
    AgentProfile onA = AgentProfile::make(QStringLiteral("On A")), onB = AgentProfile::make(QStringLiteral("On B"));
    // One agent on each blueprint shows that removal clears only the choices that pointed to the
    // removed one.
    onA.buildBlueprintID = a.id;
    onB.buildBlueprintID = b.id;
    store.setAgentProfiles({onA, onB});
    auto sheet = open();
    EXPECT_EQ(sheet->selectedID(), a.id);  // opening selects the first
    EXPECT_FALSE(sheet->agentForm()->isHidden());
    // Two agents: 68 + 2 * 34 = 136.
    EXPECT_EQ(sheet->agentForm()->height(), 136);

    sheet->removeSelected();
    ASSERT_EQ(store.buildBlueprints().size(), 1);
    EXPECT_EQ(sheet->selectedID(), b.id);
    // The default was removed, and B is selected but not promoted; the store may have no default
    // at all.
    EXPECT_EQ(defaults(), QStringList());
    EXPECT_FALSE(store.agentProfiles()[0].buildBlueprintID);
    EXPECT_EQ(store.agentProfiles()[1].buildBlueprintID, b.id);
    // The form takes up the changed choices through the event loop, so the pickers are fetched
    // only after this.
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->agentPickers().size(), 2);
    EXPECT_EQ(sheet->agentPickers()[0]->currentText(), QStringLiteral("Store default"));

    sheet->removeSelected();
    // Nothing is left to select, so the selection has no value and the sheet returns to its first
    // invitation.
    EXPECT_FALSE(sheet->selectedID());
    EXPECT_EQ(sheet->placeholder()->text(), QStringLiteral("No blueprints yet \u2014 \uFF0B creates the first."));
    EXPECT_TRUE(sheet->agentForm()->isHidden());
}

TEST_F(BlueprintSheetTest, TheDefaultToggleMovesTheBadgeOrClearsIt)
{
    store.setBuildBlueprints({namedBlueprint("A", true), namedBlueprint("")});
    auto sheet = open();
    EXPECT_EQ(sheet->rowName(1), QStringLiteral("Untitled"));
    sheet->select(store.buildBlueprints()[1].id);
    EXPECT_EQ(sheet->nameField()->text(), QString());
    sheet->storeDefaultToggle()->click();
    // A list with one name in it, unlike the empty list expected after the next click. The first
    // blueprint has lost its mark, so there are never two defaults.
    EXPECT_EQ(defaults(), QStringList{""});
    EXPECT_TRUE(sheet->rowIsDefault(1));
    EXPECT_FALSE(sheet->rowIsDefault(0));
    // Switching off the current default leaves none; the mark does not go back to the blueprint
    // that had it before.
    sheet->storeDefaultToggle()->click();
    EXPECT_EQ(defaults(), QStringList());
    EXPECT_FALSE(sheet->rowIsDefault(1));
}

TEST_F(BlueprintSheetTest, EveryControlWritesItsFieldOfTheSelectedBlueprint)
{
    store.setBuildBlueprints({namedBlueprint("A"), namedBlueprint("B")});
    auto sheet = open();
    // The second is selected on purpose: a control that wrote to the first would show up in the
    // last check on homeStyle.
    sheet->select(store.buildBlueprints()[1].id);
    sheet->homeStyleField()->setFocus();
    QTest::keyClicks(sheet->homeStyleField(), QStringLiteral("Ranch"));
    sheet->scopePicker()->setCurrentIndex(2);
    // Setting the index in code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it by hand.
    emit sheet->scopePicker()->activated(2);
    // Twelve steps up end at 9, so the stepper stops at its upper limit and does not wrap.
    for (int i = 0; i < 12; ++i)
        sheet->perZoneStepper()->stepUp();
    // The film length starts at 0, meaning every shot, and a step down must stay there and not go
    // negative.
    sheet->filmLengthStepper()->stepDown();
    sheet->captionsToggle()->click();
    const BuildBlueprint& b = store.buildBlueprints()[1];
    EXPECT_EQ(b.homeStyle, QStringLiteral("Ranch"));
    EXPECT_EQ(b.scope, BuildBlueprint::Scope::taggedOnly);
    EXPECT_EQ(b.perZoneCap, 9);
    EXPECT_EQ(sheet->perZoneStepper()->text(), QStringLiteral("9 shots"));
    EXPECT_EQ(b.totalCap, 0);
    EXPECT_EQ(sheet->filmLengthStepper()->text(), QStringLiteral("Every shot"));
    EXPECT_FALSE(b.captionsFromTags);
    EXPECT_EQ(store.buildBlueprints()[0].homeStyle, QString());

    // Removed elsewhere: the editor gives way and writes go nowhere.
    store.setBuildBlueprints({store.buildBlueprints()[0]});
    // The wording differs from the empty store's, because a blueprint is still there to be picked.
    EXPECT_EQ(sheet->placeholder()->text(), QStringLiteral("Pick a blueprint to edit it."));
    EXPECT_EQ(sheet->editorArea()->currentWidget(), sheet->placeholder());
}

TEST_F(BlueprintSheetTest, AgentPickersGoByIdAndNameAgentsByTheirPrintedName)
{
    const BuildBlueprint a = namedBlueprint("A"), b = namedBlueprint("");
    store.setBuildBlueprints({a, b});
    AgentProfile plain = AgentProfile::make(QStringLiteral("Profile name"));
    AgentProfile printed = AgentProfile::make(QStringLiteral("Other"));
    printed.agentName = QStringLiteral("Ana Rivera");
    store.setAgentProfiles({plain, printed});
    auto sheet = open();
    ASSERT_EQ(sheet->agentPickers().size(), 2);
    EXPECT_EQ(sheet->agentPickers()[0]->accessibleName(), QStringLiteral("Profile name"));
    EXPECT_EQ(sheet->agentPickers()[1]->accessibleName(), QStringLiteral("Ana Rivera"));
    // The blueprints follow one leading entry, so with two of them A is at index 1 and the unnamed
    // one at 2.
    EXPECT_EQ(sheet->agentPickers()[1]->itemText(2), QStringLiteral("Untitled"));

    // Kept from before the agents change and used before events are processed, so the choice is
    // made on a picker whose position no longer matches the store.
    QComboBox* picker = sheet->agentPickers()[1];
    // Another agent arrives first elsewhere: the choice still reaches Ana.
    store.setAgentProfiles({AgentProfile::make(QStringLiteral("New")), plain, printed});
    picker->setCurrentIndex(2);
    emit picker->activated(2);
    // Ana has moved from index 1 to 2. A picker that remembered its position would have written to
    // the plain profile, which the next check rules out.
    EXPECT_EQ(store.agentProfiles()[2].buildBlueprintID, b.id);
    EXPECT_FALSE(store.agentProfiles()[1].buildBlueprintID);
    QCoreApplication::processEvents();
    // Three agents now: 68 + 3 * 34 = 170.
    EXPECT_EQ(sheet->agentForm()->height(), 170);
}

TEST_F(BlueprintSheetTest, StyleMemoryIsOffFirstAndKeptInTheSettings)
{
    {
        // The inner block destroys this sheet before the next one opens, so the second can know
        // the setting only from what was stored.
        auto sheet = open();
        EXPECT_FALSE(sheet->styleMemorySwitch()->isChecked());
        sheet->styleMemorySwitch()->click();
    }
    EXPECT_EQ(root.defaults().boolValue(BlueprintManagerSheet::styleMemoryKey), true);
    EXPECT_TRUE(open()->styleMemorySwitch()->isChecked());
}

TEST(BlueprintSheetSavingTest, ABurstOfTypingEndsInOneSave)
{
    TempAppRoot root;
    auto clock = std::make_shared<FakeClock>();
    // A store with a folder, settings and the fake clock, so that the moment of saving is under
    // the test's control.
    ProjectStore store(ProjectStore::Setup{root.path(), &root.defaults(), clock});
    store.setBuildBlueprints({namedBlueprint("A")});
    BlueprintManagerSheet sheet(store);
    sheet.show();
    sheet.nameField()->setFocus();
    QTest::keyClicks(sheet.nameField(), QStringLiteral(" Ranch"));
    EXPECT_EQ(store.buildBlueprints()[0].name, QStringLiteral("A Ranch"));
    const QString file = store.filePath(StoreFileKind::blueprints);
    // The name has already changed in memory, but the clock stands still, so the delayed save must
    // not have written anything.
    EXPECT_FALSE(QFile::exists(file));
    clock->advance(ProjectStore::saveDelay);
    // Advancing the clock makes the save due, but the file may appear a little later, so the test
    // waits until it can be read with one entry.
    ASSERT_TRUE(StoreFixtures::waitUntil([&] { return StoreFixtures::readArray(file).size() == 1; }));
    // Real time, not the fake clock: it gives a stray second save the chance to show itself before
    // the backup is checked.
    QTest::qWait(100);
    // A second save would have rotated the first file into the backup.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bak")));
    EXPECT_EQ(StoreFixtures::readArray(file)[0].toObject().value("name").toString(), QStringLiteral("A Ranch"));
}

TEST_F(BlueprintSheetTest, TheSheetLooksAsCommitted)
{
    BuildBlueprint first = namedBlueprint("The Standard", true);
    // The first blueprint is the one selected on opening, so these values fill the editor in the
    // picture.
    first.homeStyle = QStringLiteral("Ranch");
    first.perZoneCap = 2;
    store.setBuildBlueprints({first, namedBlueprint("Luxury")});
    AgentProfile agent = AgentProfile::make(QStringLiteral("Ana"));
    store.setAgentProfiles({agent});
    auto sheet = open();
    // Lets the layout and the agent form finish before the picture is taken.
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*sheet, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/BlueprintManager.png"))),
                                  64));
}
