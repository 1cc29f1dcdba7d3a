/*
 * Drives one grid menu through its real widgets: a right click is raised as a signal, the popup is
 * found as a child of the grid, and an entry is triggered. The fixture wires store, host, undo
 * history and grid together, and the write callback sends edits to the host under the listing's
 * id. Background work must settle after each step before the listing is read.
 */
#include "App/EditorHost.h"
#include "App/UndoManager.h"
#include "Features/MediaGrid/Editing/GridEditing.h"
#include "Features/MediaGrid/GridTileCanvas.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A real Inventory grid in a window with its own history; a right click's menu is looked up
// among the grid's children.
class GridMenuPopupTest : public ::testing::Test {
protected:
    GridMenuPopupTest()
    {
        Project project = LaneFixtures::listing("ssvss");
        project.id = QUuid::createUuid();
        store.setProjects({project});
        host.open(project.id);
        listingID = project.id;
        MediaGridBinding binding{&store, [this] { return host.listing(); },
                                 [this](const std::function<void(Project&)>& change) { return host.write(listingID, change); },
                                 &undo};
        grid = std::make_unique<MediaGridView>(std::move(binding), GridInputs{});
        GridEditing::attach(*grid, [](const QString&) {});
        grid->resize(1000, 700);
        grid->show();
        settle();
    }

    static void settle()
    {
        // Finished tasks can leave events queued, and handling those can start new tasks, so
        // waiting and event processing alternate for three rounds.
        for (int round = 0; round < 3; ++round) {
            Tasks::shared().waitForAll();
            QCoreApplication::processEvents();
        }
    }
    QAction* action(QMenu& menu, const QString& text) const
    {
        for (QAction* candidate : menu.actions())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Order matters: members are destroyed in reverse, so the grid goes first, while the store,
    // host and undo history its binding points at still exist.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    EditorHost host{store};
    QUuid listingID;
    UndoManager undo;
    std::unique_ptr<MediaGridView> grid;
};

TEST_F(GridMenuPopupTest, aTilesMenuDeletesAndCtrlZRestoresTheListingExactly)
{
    const Project before = *host.listing();
    // In "ssvss" the third letter, c, is the video, hence the clip wording of the entry below.
    emit grid->itemMenuRequested(LaneFixtures::id('c'), grid->mapToGlobal(QPoint(20, 20)));
    QMenu* menu = grid->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QAction* remove = action(*menu, QStringLiteral("Delete Clip from Project"));
    ASSERT_TRUE(remove);
    remove->trigger();
    menu->close();
    settle();
    EXPECT_EQ(LaneFixtures::letters(host.listing()->photos), "abde");

    QTest::keyClick(grid->findChild<GridTileCanvas*>(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(*host.listing(), before);
}

}  // namespace
