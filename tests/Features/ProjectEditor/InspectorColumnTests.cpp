/*
 * Checks the inspector column: which folder tabs each grid tab offers, which panel is shown, and
 * how the tabs are coloured. The choice of tab lives in the shared EditorState. A click changes
 * that state and emits stateChanged, and the column follows at the next refresh, which the tests
 * call themselves. The panels are told apart by their accessible names.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shared/EditorState.h"
#include "Features/ProjectEditor/DeliverablesTray.h"
#include "Features/ProjectEditor/FolderTabButton.h"
#include "Features/ProjectEditor/InspectorColumn.h"
#include "Models/Listing/Project.h"
#include "Platform/Defaults.h"
#include "support/HolidayScope.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class InspectorColumnTest : public ::testing::Test {
protected:
    InspectorColumnTest() { column.refresh(project); }

    // Lists the tabs in their order on screen. A tab with a dot has ", configured" at the end of
    // its name, so this also shows which dots are lit.
    QStringList names() const
    {
        QStringList out;
        for (FolderTabButton* tab : column.folderTabs())
            out.append(tab->accessibleName());
        return out;
    }

    HolidayScope plainDay{std::nullopt};
    std::shared_ptr<Defaults> defaults = Defaults::inMemory();
    EditorState state{*defaults};
    Project project = Project::make(QStringLiteral("Column"), QString());
    InspectorColumn column{state};
};

}  // namespace

TEST_F(InspectorColumnTest, offersTheGridTabsInspectorTabsWithTheirDotsInTheirNames)
{
    // One value for each of two dots: the beds light Property, and the vertical script lights
    // Voice on the Reel tab only. Voice on the Cinema tab must stay plain, as its own script is
    // empty.
    project.beds = QStringLiteral("3");
    project.verticalVoiceover.script = QStringLiteral("Welcome home");
    struct Case {
        GridTab tab;
        QStringList names;
        QString caption;
        QString panel;
    };
    const Case cases[] = {
        {GridTab::common, {"Property, configured", "Branding", "Thumbnail"}, "Property", "Property panel"},
        {GridTab::factory, {"Factory"}, "Factory", "Clip Factory panel"},
        {GridTab::horizontal, {"Style", "Music", "Voice", "Captions"}, "Style", "Style panel"},
        {GridTab::vertical, {"Style", "Music", "Voice, configured", "Captions"}, "Style", "Style panel"},
        {GridTab::ririv, {"Style", "Music", "Hits"}, "Style", "Ririv and Ping style panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumLabel(c.tab).toStdString());
        // Choosing a grid tab also has to bring the inspector to a tab which that grid tab offers.
        // Each row therefore expects the first folder tab to be checked, whatever the row before
        // it left behind.
        state.selectGridTab(c.tab);
        column.refresh(project);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(column.caption(), c.caption);
        EXPECT_EQ(column.panel()->accessibleName(), c.panel);
        EXPECT_EQ(column.folderTabs().first()->isChecked(), true);
    }
}

TEST_F(InspectorColumnTest, aFolderTabClickShowsItsPanelAfresh)
{
    // A QPointer turns null when its widget is deleted, so it can tell a kept panel from one that
    // was replaced.
    QPointer<QWidget> property = column.panel();
    column.refresh(project);
    EXPECT_EQ(column.panel(), property.data()) << "a redraw keeps the panel";

    QSignalSpy changed(&column, &InspectorColumn::stateChanged);
    QTest::mouseClick(column.folderTabs()[1], Qt::LeftButton);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(state.inspectorTab, InspectorTab::branding);
    column.refresh(project);
    // No events are processed in between, so the old panel has to be gone by the time refresh
    // returns, not at some later turn of the event loop.
    EXPECT_TRUE(property.isNull());
    EXPECT_EQ(column.panel()->accessibleName(), QStringLiteral("Branding panel"));
    EXPECT_TRUE(column.folderTabs()[1]->isChecked());
    EXPECT_FALSE(column.folderTabs()[0]->isChecked());
    EXPECT_EQ(column.caption(), QStringLiteral("Branding"));

    // Going back to the first tab builds a new Property panel, since the earlier one no longer
    // exists.
    QTest::mouseClick(column.folderTabs()[0], Qt::LeftButton);
    column.refresh(project);
    EXPECT_NE(column.panel(), property.data());
    EXPECT_EQ(column.panel()->accessibleName(), QStringLiteral("Property panel"));
}

TEST_F(InspectorColumnTest, theChosenTabAndTheDotsTakeTheBrandGoldOrTheHolidayAccent)
{
    project.beds = QStringLiteral("2");
    column.refresh(project);
    // The plain-day scope of the fixture is in force here, so the accent is the brand's own.
    EXPECT_EQ(column.folderTabs()[0]->look().accent, AppStyle::brandGold());
    EXPECT_TRUE(column.folderTabs()[0]->look().configured);

    // Laid over the plain day in the middle of the test. The column exists already, so the refresh
    // has to read the holiday again.
    HolidayScope halloween(QStringLiteral("halloween"));
    column.refresh(project);
    EXPECT_EQ(column.folderTabs()[0]->look().accent, Holidays::current()->accent);
    // The chosen tab is filled with the first palette colour at 30 percent. QColor compares alpha
    // too, so the expected value is made with the same call and not written as a number.
    QColor fill = Holidays::current()->palette[0];
    fill.setAlphaF(0.3f);
    EXPECT_EQ(column.folderTabs()[0]->look().fill, fill);
}

TEST_F(InspectorColumnTest, keepsItsWidthBetweenItsBounds)
{
    // Written as plain numbers, so a change to either bound has to be made here as well.
    EXPECT_EQ(column.minimumWidth(), 300);
    EXPECT_EQ(column.maximumWidth(), 500);
    EXPECT_EQ(column.deliverablesTray()->accessibleName(), QStringLiteral("Deliverables tray"));
}
