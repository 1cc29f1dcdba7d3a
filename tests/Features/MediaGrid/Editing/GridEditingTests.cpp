/*
 * Exercises a real grid with its editing attached: synthetic mouse, key and drag events go to the
 * canvas, edits travel through the binding into the store, and the tests read the listing, tiles,
 * sheets and history. Background work and queued events need settle() before widgets that depend
 * on them are inspected. A drag needs a runner installed before pressAndDrag, which then plays the
 * platform's part.
 */
#include "Features/MediaGrid/Editing/GridEditing.h"

#include "Features/Shell/EditorHost.h"
#include "Features/Shell/UndoManager.h"
#include "Features/MediaGrid/Editing/GridDragSession.h"
#include "Features/MediaGrid/Editing/SelectionBar.h"
#include "Features/MediaGrid/GridTileCanvas.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/MediaGrid/Menus/GridMenus.h"
#include "Features/MediaGrid/Tile/MediaTile.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "support/HolidayScope.h"
#include "support/LaneFixtures.h"
#include "support/TempAppRoot.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A real grid of the Inventory in a window with its own history, its edits attached.
class GridEditingTest : public ::testing::Test {
protected:
    // The store gets its listing before the host opens it. The final settle() lets the tiles be
    // laid out, since the tests take their click positions from them.
    GridEditingTest()
    {
        Project project = LaneFixtures::listing("sssss");
        project.id = QUuid::createUuid();
        store.setProjects({project});
        host.open(project.id);
        listingID = project.id;
        // Reads go through the host's current listing, writes name the listing by id, and `undo`
        // is the same history the tests inspect.
        MediaGridBinding binding{&store, [this] { return host.listing(); },
                                 [this](const std::function<void(Project&)>& change) { return host.write(listingID, change); },
                                 &undo};
        grid = std::make_unique<MediaGridView>(std::move(binding), GridInputs{});
        editing = &GridEditing::attach(*grid, [this](const QString& text) { toasts.append(text); });
        grid->resize(1000, 700);
        grid->show();
        settle();
    }

    // A finished task may post results to the event loop, and handling those may start another
    // task, so waiting and delivering alternate for three rounds.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            Tasks::shared().waitForAll();
            QCoreApplication::processEvents();
        }
    }
    std::string master() const { return LaneFixtures::letters(host.listing()->photos); }
    GridTileCanvas* canvas() const { return grid->findChild<GridTileCanvas*>(); }
    MediaTile* tile(char letter) const { return qobject_cast<MediaTile*>(grid->tileWidget(LaneFixtures::id(letter))); }
    // Tile geometry serves directly as a canvas position. The letter must belong to a tile the
    // grid currently has, since the tile is dereferenced.
    QPoint centre(char letter) const { return tile(letter)->geometry().center(); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(canvas(), Qt::Key(key), modifiers); }

    // The pointer carries the payload over the tiles and lets go over the last, as the platform's
    // drag would report it to the grid.
    void dragOver(QMimeData* payload, const QList<char>& over, bool drop)
    {
        QDragEnterEvent enter(centre(over.front()), Qt::MoveAction, payload, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas(), &enter);
        // The centre is looked up anew at each step because an earlier move may have shifted the
        // tiles. Events are processed before a's opacity is noted; 0 marks a tile that is gone.
        for (char letter : over) {
            QDragMoveEvent move(centre(letter), Qt::MoveAction, payload, Qt::LeftButton, {});
            QCoreApplication::sendEvent(canvas(), &move);
            QCoreApplication::processEvents();
            dimmedWhileDragging.append(tile('a') ? tile('a')->model().opacity : 0);
        }
        if (drop) {
            QDropEvent dropped(centre(over.back()), Qt::MoveAction, payload, Qt::LeftButton, {});
            QCoreApplication::sendEvent(canvas(), &dropped);
        }
        // The runner owns the payload, and the events above only point to it, so it goes last.
        delete payload;
    }
    void pressAndDrag(char from)
    {
        // The 30-pixel move exceeds Qt's default start distance of 10, so the press becomes a drag
        // instead of a click.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, centre(from));
        QTest::mouseMove(canvas(), centre(from) + QPoint(30, 0));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, centre(from) + QPoint(30, 0));
        settle();
    }

    // Members are destroyed in reverse order: the grid goes before the history, host and store
    // that its binding uses, and the temporary root outlives them.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    EditorHost host{store};
    UndoManager undo;
    QUuid listingID;
    std::unique_ptr<MediaGridView> grid;
    GridEditing* editing = nullptr;
    QStringList toasts;
    QList<double> dimmedWhileDragging;
    HolidayScope plainDay{std::nullopt};
};

}  // namespace

TEST_F(GridEditingTest, keysMoveTheCursorDeleteAndUndoThroughTheWindowsHistory)
{
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, centre('b'));
    key(Qt::Key_Right);
    EXPECT_EQ(grid->cursorIndex(), 2);
    EXPECT_EQ(LaneFixtures::sortedLetters(grid->selection()), "c");
    ASSERT_TRUE(editing->selectionBar());
    EXPECT_EQ(editing->selectionBar()->countText(), QStringLiteral("1 selected"));

    // Tab steps from 2 to 3 and Backtab back to 2, Key_Backtab being how Qt reports Shift+Tab.
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->cursorIndex(), 2) << "Tab stays with the grid";
    EXPECT_TRUE(canvas()->hasFocus());

    key(Qt::Key_7);
    EXPECT_EQ(host.listing()->photos[2].colorLabel, ColorLabel::yellow);
    EXPECT_EQ(grid->cursorIndex(), 3);

    // Labelling c moved the cursor on to d, so Backspace deletes d and leaves abce.
    key(Qt::Key_Backspace);
    settle();
    EXPECT_EQ(master(), "abce");
    EXPECT_TRUE(grid->selection().isEmpty());
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Delete Photos"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(master(), "abcde");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(master(), "abce");

    // Keys the grid does not take travel on.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
    // Sent directly because the test needs the event afterwards: a key event starts out accepted,
    // so false means that no widget on its way took it.
    QCoreApplication::sendEvent(canvas(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// What a screen reader walks: the tiles as the canvas's accessible children, in their order
// (a tile that went stays hidden until the event loop deletes it).
std::string accessibleOrder(GridTileCanvas& canvas)
{
    std::string order;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&canvas);
    for (int i = 0; list && i < list->childCount(); ++i)
        if (auto* tile = qobject_cast<MediaTile*>(list->child(i)->object()); tile && tile->isVisible())
            for (char letter = 'a'; letter <= 'e'; ++letter)
                if (tile->model().id == LaneFixtures::id(letter))
                    order += letter;
    return order;
}

TEST_F(GridEditingTest, anUndoneDeleteComesBackWhereItWasForTheScreenReaderToo)
{
    // Deleting a tests the front and c the middle. A restored tile merely appended to the children
    // would read bcdea or abdec.
    for (const char first : {'a', 'c'}) {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, centre(first));
        key(Qt::Key_Backspace);
        settle();
        key(Qt::Key_Z, Qt::ControlModifier);
        settle();
        EXPECT_EQ(master(), "abcde") << first;
        EXPECT_EQ(accessibleOrder(*canvas()), "abcde") << first;
        EXPECT_LT(centre('a').x(), centre('b').x()) << first;
    }
}

TEST_F(GridEditingTest, aTileDraggedOverOthersDimsWhileItTravelsAndCtrlZPutsItBack)
{
    // Passing c then d takes a through bcade to bcdae; the two moves give the two opacity readings
    // of 0.65.
    editing->drags().setDragRunner([this](QMimeData* payload) { dragOver(payload, {'c', 'd'}, true); });
    pressAndDrag('a');
    EXPECT_EQ(master(), "bcdae");
    EXPECT_EQ(dimmedWhileDragging, (QList<double>{0.65, 0.65}));
    EXPECT_DOUBLE_EQ(tile('a')->model().opacity, 1.0);
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Reorder"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(master(), "abcde");

    // Let go outside the grid: the step is there all the same, and the tile brightens.
    editing->drags().setDragRunner([this](QMimeData* payload) { dragOver(payload, {'e'}, false); });
    // No drop event is sent, so the step is recorded when the drag ends: b passes e and lands
    // last.
    pressAndDrag('b');
    EXPECT_EQ(master(), "acdeb");
    EXPECT_DOUBLE_EQ(tile('b')->model().opacity, 1.0);
    undo.undo();
    EXPECT_EQ(master(), "abcde");
}

TEST_F(GridEditingTest, aTilesMenuDeletesAndCtrlZRestoresTheListingExactly)
{
    // A copy by value, so the comparison at the end covers the whole project and not only the
    // order of its photos.
    const Project before = *host.listing();
    emit grid->itemMenuRequested(LaneFixtures::id('c'), grid->mapToGlobal(QPoint(20, 20)));
    QMenu* menu = grid->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    const auto remove = std::ranges::find(actions, QStringLiteral("Delete Photo from Project"), &QAction::text);
    ASSERT_NE(remove, actions.end());
    (*remove)->trigger();
    menu->close();
    settle();
    EXPECT_EQ(master(), "abde");
    // The menu's step names one photo, while the keyboard's step for a single photo reads "Delete
    // Photos".
    EXPECT_EQ(undo.undoTitle(), QStringLiteral("Undo Delete Photo"));

    key(Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(*host.listing(), before);
}

TEST_F(GridEditingTest, theMenusCustomOverlayItemOpensTheGridsOverlaySheet)
{
    auto* editing = grid->findChild<GridEditing*>();
    ASSERT_TRUE(editing);
    const GridMenuContext context = editing->menuContext();
    ASSERT_TRUE(context.openCustomOverlay);
    context.openCustomOverlay(LaneFixtures::id('c'));
    settle();
    EXPECT_TRUE(grid->findChild<QWidget*>(QStringLiteral("customOverlaySheet")));
}

TEST_F(GridEditingTest, theGuidesOpenAsSheetsOneAtATime)
{
    const GridMenuContext context = grid->findChild<GridEditing*>()->menuContext();
    ASSERT_TRUE(context.showHeroPairGuide && context.showBRollMoveGuide);
    // Three requests without closing a sheet must leave one sheet open; the list below would show
    // a second guide or a duplicate.
    context.showBRollMoveGuide();
    context.showHeroPairGuide();
    context.showBRollMoveGuide();
    settle();
    const auto open = [this] {
        QStringList names;
        for (const QDialog* sheet : grid->findChildren<QDialog*>())
            if (sheet->isVisible())
                names.append(sheet->objectName());
        return names;
    };
    EXPECT_EQ(open(), QStringList{"bRollMoveGuideSheet"});
    auto* sheet = grid->findChild<QDialog*>(QStringLiteral("bRollMoveGuideSheet"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->accept();
    settle();
    context.showHeroPairGuide();
    settle();
    EXPECT_EQ(open(), QStringList{"heroPairGuideSheet"});
}
