/*
 * Drives a real MediaGridView through mouse, keyboard, gestures and its bars, and checks the
 * result in the grid, the stored settings and the listing. The fixture puts a small listing into a
 * store, opens it in an editor host and gives the grid a binding that reads and writes through
 * that host, so an edit takes the same route whether a test or the grid makes it. Items are called
 * by letter in master order. File facts and posters arrive from background tasks, so tests settle
 * the grid before depending on them. The last two tests compare whole grids with stored pictures.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/Shell/EditorHost.h"
#include "Features/MediaGrid/GridFilterBar.h"
#include "Features/MediaGrid/GridSectionHeader.h"
#include "Features/MediaGrid/GridSettings.h"
#include "Features/MediaGrid/GridSortBar.h"
#include "Features/MediaGrid/GridTileCanvas.h"
#include "Features/MediaGrid/GridZoomBar.h"
#include "Features/MediaGrid/MediaGridView.h"
#include "Features/MediaGrid/Tile/MediaTile.h"
#include "Features/Shared/NameInputSheet.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "support/HolidayScope.h"
#include "support/LaneFixtures.h"
#include "support/MediaFixtures.h"
#include "support/StoreFixtures.h"
#include "support/ScreenshotMatch.h"
#include "support/TempAppRoot.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace LaneFixtures;

namespace {

const GridInputs inventory{};
const GridInputs ririv{RenderFormat::ririv9x16, RenderFormat::ririv9x16, false, std::nullopt};
const GridInputs cinemaRoom{RenderFormat::horizontal16x9, std::nullopt, false, RenderFormat::horizontal16x9};

// A test may call make more than once. Each call replaces the grid and destroys the old one, so
// widget pointers taken earlier must be looked up again.
class MediaGridViewTest : public ::testing::Test {
protected:
    void make(const char* kinds, const GridInputs& inputs, const std::function<void(Project&)>& setup = {})
    {
        Project project = listing(kinds);
        project.id = QUuid::createUuid();
        // The setup runs before the store receives the project, so the grid sees its changes from
        // the first layout on and not as a later edit.
        if (setup)
            setup(project);
        store.setProjects({project});
        host.open(project.id);
        listingID = project.id;
        // Both functions ask the host at the moment of the call, so the grid gets the current
        // listing and not a copy from when it was built. The write uses the listingID stored just
        // above.
        MediaGridBinding binding{&store, [this] { return host.listing(); },
                                 [this](const std::function<void(Project&)>& change) { return host.write(listingID, change); },
                                 nullptr};
        grid = std::make_unique<MediaGridView>(std::move(binding), inputs);
        // The tests count on this size: 1000 points with the default tile of 200 make four
        // columns.
        grid->resize(1000, 700);
        grid->show();
        settle();
    }

    // The files' facts and the posters have come back and the grid has caught up.
    static void settle()
    {
        // A finished task may leave work for the event loop, and handling that may start further
        // tasks. Waiting once would miss the second step, so the pair is repeated a fixed three
        // times.
        for (int round = 0; round < 3; ++round) {
            Tasks::shared().waitForAll();
            QCoreApplication::processEvents();
        }
    }

    void edit(const std::function<void(Project&)>& change) { host.write(listingID, change); }

    QWidget* tile(char letter) const { return grid->tileWidget(id(letter)); }

    // Clicks the centre of the tile in its own coordinates, with the given modifiers held.
    void click(char letter, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(tile(letter), Qt::LeftButton, modifiers, tile(letter)->rect().center());
    }

    GridTileCanvas* canvas() const { return grid->findChild<GridTileCanvas*>(); }

    // Finds a control by its accessible name among those not hidden inside the grid. Buttons that
    // switch change their name with their state, so a hit also tells which state the button is in;
    // null means no such control is showing.
    template <class W>
    W* named(const QString& name) const
    {
        for (W* widget : grid->findChildren<W*>())
            if (widget->accessibleName() == name && widget->isVisibleTo(grid.get()))
                return widget;
        return nullptr;
    }

    std::string visible() const { return letters(grid->visibleIDs()); }

    // The order of these members matters. They are destroyed from the bottom up, so the grid goes
    // before the host and the store it is bound to, and the folder holding the store's data goes
    // last.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.path()};
    EditorHost host{store};
    QUuid listingID;
    std::unique_ptr<MediaGridView> grid;
    HolidayScope plainDay{std::nullopt};
};

}  // namespace

TEST_F(MediaGridViewTest, ClicksSelectWithTheModifiersHeld)
{
    make("ssssssssss", inventory);
    click('c');
    click('f', Qt::ShiftModifier);
    // Shift selects from c at index 2 to f at index 5. The anchor stays at the first click and the
    // cursor moves to the second.
    EXPECT_EQ(sortedLetters(grid->selection()), "cdef");
    EXPECT_EQ(grid->selectionAnchor(), 2);
    EXPECT_EQ(grid->cursorIndex(), 5);
    click('h', Qt::ControlModifier);
    click('j', Qt::ShiftModifier);
    // The control click adds h and makes it the new anchor, so the following shift click brings in
    // h to j while c to f stay. g was not in either range and is left out.
    EXPECT_EQ(sortedLetters(grid->selection()), "cdefhij");
    EXPECT_EQ(letters(grid->selectedInOrder()), "cdefhij");

    // A point near the canvas's corner, in the margin outside the first tile.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(grid->selection().isEmpty()) << "a click on empty space clears";
    EXPECT_FALSE(grid->cursorIndex());
}

TEST_F(MediaGridViewTest, AMarqueeOverEmptySpaceSelectsTheTilesItCrosses)
{
    make("ssssssss", inventory);
    // The drag below needs a and b side by side in the first row.
    ASSERT_EQ(grid->columnCount(), 4);
    // Selected beforehand to show that the marquee replaces a selection, and that it does so only
    // once it has really begun.
    click('h');
    const QRect a = tile('a')->geometry();
    const QRect b = tile('b')->geometry();
    // Begins outside tile a, because the press has to land on the canvas itself for a marquee.
    const QPoint start(a.left() - 6, a.top() - 6);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, start);
    // Three points each way is a distance of about 4.2, under the threshold of 8.
    QTest::mouseMove(canvas(), start + QPoint(3, 3));
    EXPECT_EQ(sortedLetters(grid->selection()), "h") << "under 8 points of movement there is no marquee";
    // Ends ten points inside b, which is enough: a tile only has to be touched, not enclosed.
    QTest::mouseMove(canvas(), QPoint(b.left() + 10, a.bottom() - 10));
    EXPECT_EQ(sortedLetters(grid->selection()), "ab");
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(b.left() + 10, a.bottom() - 10));
    // After the release, cursor and anchor both rest on the first tile of the marquee, wherever
    // the pointer ended.
    EXPECT_EQ(grid->cursorIndex(), 0);
    EXPECT_EQ(grid->selectionAnchor(), 0);
}

TEST_F(MediaGridViewTest, ARightClickAsksForTheSingleOrTheBulkMenu)
{
    make("sss", inventory);
    QSignalSpy single(grid.get(), &MediaGridView::itemMenuRequested);
    QSignalSpy bulk(grid.get(), &MediaGridView::selectionMenuRequested);
    // QTest's mouse clicks do not produce a context menu event, so one is built and sent to the
    // tile directly.
    auto rightClick = [&](char letter) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, tile(letter)->rect().center(),
                                tile(letter)->mapToGlobal(tile(letter)->rect().center()));
        QCoreApplication::sendEvent(tile(letter), &event);
    };
    // With nothing selected b gets its own menu. Later the same click falls inside the selection a
    // to c and asks for the bulk menu with all three ids in display order.
    rightClick('b');
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single.at(0).at(0).toUuid(), id('b'));
    click('a');
    click('c', Qt::ShiftModifier);
    rightClick('b');
    ASSERT_EQ(bulk.size(), 1);
    EXPECT_EQ(letters(bulk.at(0).at(0).value<QList<QUuid>>()), "abc");

    // The menu key asks for the menu of the keyboard cursor's tile, not of whatever lies under
    // the point the event names (the canvas's corner).
    click('a');
    // Moves the cursor from a to index 2, so the expected c can come neither from the last click
    // nor from the corner.
    grid->moveCursor(2, false);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), canvas()->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(canvas(), &key);
    ASSERT_EQ(single.size(), 2);
    EXPECT_EQ(single.at(1).at(0).toUuid(), id('c'));
}

TEST_F(MediaGridViewTest, KeysGoToTheHandlerFirstAndJSwitchesTheInfoLines)
{
    make("ss", inventory);
    QList<int> seen;
    grid->setKeyHandler([&](QKeyEvent& event) {
        seen.append(event.key());
        // True means the key is used up. Right stops at the handler, while J is seen by it and
        // then still reaches the grid.
        return event.key() == Qt::Key_Right;
    });
    // Fetched under its first name; the same button is checked under its other name after J has
    // switched it.
    auto* info = named<QToolButton>(QStringLiteral("Show file info"));
    ASSERT_TRUE(info);
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_J);
    EXPECT_EQ(seen, (QList<int>{Qt::Key_Right, Qt::Key_J}));
    EXPECT_EQ(root.defaults().boolValue(GridSettings::showsInfoKey), true);
    EXPECT_EQ(info->accessibleName(), QStringLiteral("Hide file info"));
    // The setting, the button and the tile's model must all agree after the one key press.
    EXPECT_TRUE(qobject_cast<MediaTile*>(tile('a'))->model().showsInfo);
}

TEST_F(MediaGridViewTest, TheZoomSliderSetsTheTileWidthAndItsDoubleClickResets)
{
    make("ssssssss", inventory);
    QSlider* slider = named<QSlider>(QStringLiteral("Thumbnail size"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->minimum(), 120);
    EXPECT_EQ(slider->maximum(), 360);
    // Moving the slider stores the width and lays the tiles out again at once, with no settling in
    // between.
    slider->setValue(360);
    EXPECT_EQ(root.defaults().doubleValue(GridSettings::tileWidthKey), 360);
    EXPECT_EQ(grid->columnCount(), 2);
    // Back to the default of 200, which restores the four columns.
    QTest::mouseDClick(slider, Qt::LeftButton);
    EXPECT_EQ(root.defaults().doubleValue(GridSettings::tileWidthKey), 200);
    EXPECT_EQ(slider->accessibleDescription(), QStringLiteral("200 points"));
    EXPECT_EQ(grid->columnCount(), 4);
}

TEST_F(MediaGridViewTest, PinchAndControlWheelZoomWithinBounds)
{
    make("ss", inventory);
    auto pinch = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 0, QPointF(50, 50), QPointF(50, 50),
                                  QPointF(50, 50), value, QPointF());
        QCoreApplication::sendEvent(canvas(), &event);
    };
    // Dereferences the stored value, so it may be used only once a width has been written.
    auto width = [&] { return *root.defaults().doubleValue(GridSettings::tileWidthKey); };
    pinch(Qt::BeginNativeGesture, 0);
    // The width is the one at the start of the pinch times one plus the value: 200 × 2 = 400,
    // which the upper bound cuts to 360.
    pinch(Qt::ZoomNativeGesture, 1.0);
    EXPECT_EQ(width(), 360) << "200 times 2, held to 360";
    pinch(Qt::EndNativeGesture, 0);
    pinch(Qt::BeginNativeGesture, 0);
    pinch(Qt::ZoomNativeGesture, -0.5);
    // 360 × 0.5 = 180. Had the first pinch left its uncut 400 behind, this would be 200.
    EXPECT_EQ(width(), 180) << "a second pinch starts from the width the first one left";
    pinch(Qt::EndNativeGesture, 0);

    // A turn of 120 is one ordinary wheel notch, so this is ten notches downwards with control
    // held. From 180 that would pass the lower bound, and the width stops at 120.
    QWheelEvent wheel(QPointF(50, 50), canvas()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120 * 10),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas(), &wheel);
    EXPECT_EQ(width(), 120);
}

TEST_F(MediaGridViewTest, FiltersNarrowTheTilesAndAGoneLabelStopsFiltering)
{
    make("sss", inventory, [](Project& p) {
        p.photos[0].colorLabel = ColorLabel::red;
        p.photos[2].colorLabel = ColorLabel::blue;
    });
    // The second argument says whether the filter is on. It is part of the button's name, so the
    // lookup with true further down proves that the click took effect.
    QToolButton* red = named<QToolButton>(GridFilterBar::labelFilterName(ColorLabel::red, false));
    ASSERT_TRUE(red);
    red->click();
    settle();
    EXPECT_EQ(visible(), "a");
    ASSERT_TRUE(named<QToolButton>(GridFilterBar::labelFilterName(ColorLabel::red, true)));
    named<QToolButton>(GridFilterBar::labelFilterName(ColorLabel::blue, false))->click();
    settle();
    EXPECT_EQ(visible(), "c") << "one label at a time";
    // Takes away the only blue label while blue is the filter. Nothing settles before the check,
    // so the grid has to follow the write at once.
    edit([](Project& p) { p.photos[2].colorLabel.reset(); });
    EXPECT_EQ(visible(), "abc") << "a filter whose last item is gone no longer hides tiles";
}

TEST_F(MediaGridViewTest, ACursorMoveOntoAHiddenTileSelectsNothing)
{
    make("sss", inventory, [](Project& p) {
        p.photos[0].colorLabel = ColorLabel::red;
        p.photos[2].colorLabel = ColorLabel::red;
    });
    named<QToolButton>(GridFilterBar::labelFilterName(ColorLabel::red, false))->click();
    click('a');
    // b, at index 1, is the only tile without the red label and so is filtered out. The cursor may
    // stand on it, but the selection of a is dropped rather than moved there.
    grid->moveCursor(1, false);
    EXPECT_EQ(grid->cursorIndex(), 1);
    EXPECT_TRUE(grid->selection().isEmpty()) << "Delete must never reach a tile nobody can see";
    // Selecting from code obeys the same rule: the hidden b is removed from the request and c
    // remains.
    grid->setSelection({id('b'), id('c')});
    EXPECT_EQ(sortedLetters(grid->selection()), "c");
}

TEST_F(MediaGridViewTest, SortBarAndSections)
{
    make("svs", inventory, [](Project& p) {
        MediaTag tag;
        tag.zone = QStringLiteral("K");
        p.photos[2].tag = tag;
    });
    auto* bar = grid->findChild<GridSortBar*>();
    ASSERT_TRUE(bar && bar->isVisibleTo(grid.get()));
    EXPECT_TRUE(bar->segment(InventorySort::zone)->isVisibleTo(grid.get())) << "the listing has a tag";
    bar->segment(InventorySort::zone)->click();
    bar->sectionsToggle()->click();
    EXPECT_EQ(root.defaults().stringValue(GridSettings::sortKey), QStringLiteral("zone"));
    // The tagged c leads; a and b have no tag and follow in master order.
    EXPECT_EQ(letters(grid->laneIDs()), "cab");
    EXPECT_TRUE(grid->displayIsVirtual());
    // The hint explains the virtual order until tag capture is armed below. Its own hint then
    // takes precedence, although the sort has not changed.
    EXPECT_EQ(bar->hint(), GridSortBar::virtualHint);
    QStringList shown;
    for (GridSectionHeader* header : canvas()->sectionHeaders())
        shown.append(QStringLiteral("%1 %2").arg(header->shownTitle()).arg(header->count()));
    // The headers show the section titles in capitals, and the counts belong to the sections, not
    // to the listing.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("K \u00B7 KITCHEN 1"), QStringLiteral("UNTAGGED 2")}));

    grid->setTagCaptureArmed(true);
    EXPECT_EQ(bar->hint(), GridSortBar::tagHint);
}

TEST_F(MediaGridViewTest, EachModeShowsItsOwnBars)
{
    make("ss", ririv);
    EXPECT_FALSE(grid->findChild<GridSortBar*>()->isVisibleTo(grid.get())) << "no sort bar in lane curation";
    // Two stills do not fill a cinema room, so the empty text appears even though the listing has
    // items. The listing with a video further down hides it.
    make("ss", cinemaRoom);
    EXPECT_TRUE(grid->findChild<GridSortBar*>()->isVisibleTo(grid.get()));
    auto* empty = grid->findChild<QLabel*>(QStringLiteral("emptyRoomText"));
    ASSERT_TRUE(empty && empty->isVisibleTo(grid.get()));
    EXPECT_TRUE(empty->text().startsWith(QStringLiteral("No clips yet")));
    make("sv", cinemaRoom);
    EXPECT_FALSE(grid->findChild<QLabel*>(QStringLiteral("emptyRoomText"))->isVisibleTo(grid.get()));
}

TEST_F(MediaGridViewTest, TheMembershipControlFlipsTheLane)
{
    make("sss", ririv);
    auto* b = qobject_cast<MediaTile*>(tile('b'));
    ASSERT_TRUE(b);
    // Sends the tile's signal as its control would, which tests the grid's answer without
    // depending on where the control is drawn.
    emit b->membershipClicked(id('b'));
    EXPECT_EQ(letters(grid->laneIDs()), "acb") << "an excluded still moves after the included ones";
    // The tile is looked up again after the change. An excluded still has no place in the cut, so
    // its position is empty.
    EXPECT_FALSE(qobject_cast<MediaTile*>(tile('b'))->model().position);

    // With the third input set, the same control excludes the item everywhere instead of from one
    // lane.
    make("sss", GridInputs{RenderFormat::horizontal16x9, std::nullopt, true, std::nullopt});
    emit qobject_cast<MediaTile*>(tile('a'))->membershipClicked(id('a'));
    EXPECT_TRUE(host.listing()->isExcludedEverywhere(id('a')));
    EXPECT_EQ(letters(grid->laneIDs()), "bca");

    // The cut starts as an empty list, so the b found afterwards can only have come from the
    // control.
    make("sv", cinemaRoom, [](Project& p) { p.horizontalCut = QList<QUuid>(); });
    emit qobject_cast<MediaTile*>(tile('b'))->membershipClicked(id('b'));
    EXPECT_EQ(letters(host.listing()->horizontalCut), "b") << "the room's add button puts the clip into the film";
}

TEST_F(MediaGridViewTest, TheCustomOverlaySheetEditsTheGridsFormat)
{
    // Both texts are filled in to show which one the sheet opens with and that saving leaves the
    // other alone.
    make("s", ririv, [](Project& p) {
        p.photos[0].verticalOverlayText = QStringLiteral("Pool");
        p.photos[0].horizontalOverlayText = QStringLiteral("Wide");
    });
    grid->requestCustomOverlay(id('a'));
    auto* sheet = grid->findChild<NameInputSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Custom Overlay"));
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Pool"));
    // The spaces and the tab are there to be trimmed when the sheet is saved.
    sheet->field()->setText(QStringLiteral("  Spa\t"));
    sheet->save();
    EXPECT_EQ(host.listing()->photos[0].verticalOverlayText, QStringLiteral("Spa"));
    EXPECT_EQ(host.listing()->photos[0].horizontalOverlayText, QStringLiteral("Wide"));
}

TEST_F(MediaGridViewTest, TheTrimWindowIsAskedWithTheGridsFormatOneTurnLater)
{
    make("v", cinemaRoom);
    QSignalSpy asked(grid.get(), &MediaGridView::trimWindowRequested);
    grid->requestTrim(id('a'));
    grid->requestTrim(id('a'));
    // Nothing has been emitted yet; both requests wait for the event loop. They are not merged, so
    // two signals follow.
    EXPECT_EQ(asked.size(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 2) << "asking again asks again";
    EXPECT_EQ(asked.at(0).at(0).value<TrimWindowTarget>().formatRaw, QStringLiteral("horizontal16x9"));
}

TEST_F(MediaGridViewTest, ATileMarksItsFileMissingAndFoundAgainWhileTheListingIsOpen)
{
    // a lies in a folder of its own that no row touches. It is the control: it must stay found
    // while b comes and goes.
    const QString a = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("card/IMG_0001.jpg")), {40, 30});
    const QString b = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("shoot/day 1/IMG_0002.jpg")), {40, 30});
    const QString kept = root.filePath(QStringLiteral("shoot/day 1/kept.jpg"));
    const QString shoot = root.filePath(QStringLiteral("shoot"));
    const QString away = root.filePath(QStringLiteral("shoot, moved"));
    make("ss", inventory, [&](Project& p) {
        p.photos[0].path = a;
        p.photos[1].path = b;
    });
    // Looks the tile up on every call, so it stays right while it is polled and the grid updates.
    const auto missing = [&](char letter) {
        return tile(letter)->accessibleName().contains(QStringLiteral("file missing"));
    };
    ASSERT_FALSE(missing('a'));
    ASSERT_FALSE(missing('b'));

    // Renamed in another program and put back, told by each way the grid learns it. The watch
    // of the file's folder is told of the file's own rename; a rename of the folder above it
    // changes nothing in the folder watched, so in those rows only the row's own way can tell.
    struct Case {
        const char* name;
        std::function<void()> learn;
        // Chooses what is renamed: the folder two levels above b when true, or b itself within its
        // folder when false.
        bool folderAbove;
    };
    const QList<Case> cases = {
        {"nothing else happens", [] {}, false},
        {"the window comes forward again", [] { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }, true},
        {"the grid is shown again",
         [&] {
             grid->hide();
             grid->show();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT, because without the rename the wait below would prove nothing.
        ASSERT_TRUE(c.folderAbove ? QDir().rename(shoot, away) : QFile::rename(b, kept));
        c.learn();
        // The news arrives in its own time, so the state is polled and not read once.
        EXPECT_TRUE(StoreFixtures::waitUntil([&] { return missing('b'); }));
        EXPECT_FALSE(missing('a'));
        // Puts the name back, which tests the way back to found and also leaves the files ready
        // for the next row.
        ASSERT_TRUE(c.folderAbove ? QDir().rename(away, shoot) : QFile::rename(kept, b));
        c.learn();
        EXPECT_TRUE(StoreFixtures::waitUntil([&] { return !missing('b'); }));
    }
}

TEST_F(MediaGridViewTest, InventoryInZoneSectionsLooksAsItsReferencePicture)
{
    // The fixture does not apply the style itself, so the picture tests do it before the grid is
    // built.
    AppStyle::apply();
    // Written before make, so the grid starts out sorted and in sections.
    root.defaults().setString(GridSettings::sortKey, QStringLiteral("zone"));
    root.defaults().setBool(GridSettings::sectionsKey, true);
    make("ssvss", inventory, [](Project& p) {
        const char* zones[] = {"K", "E", "K", nullptr, "L"};
        for (int at = 0; at < p.photos.size(); ++at)
            if (zones[at]) {
                MediaTag tag;
                tag.zone = QString::fromLatin1(zones[at]);
                // Only the last item carries a tag from vision, so the picture holds both tag
                // sources along with one untagged item.
                tag.source = at == 4 ? MediaTag::Source::vision : MediaTag::Source::manual;
                p.photos[at].tag = tag;
            }
        p.photos[1].colorLabel = ColorLabel::green;
    });
    grid->resize(900, 640);
    settle();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*grid, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                  QStringLiteral("GridInventoryZones.png"))));
}

TEST_F(MediaGridViewTest, RirivGridLooksAsItsReferencePicture)
{
    AppStyle::apply();
    // The picture includes an excluded still and a video, next to the stills that are in the lane.
    make("ssssv", ririv, [](Project& p) { p.ririvExcluded = ids("b"); });
    grid->resize(900, 520);
    settle();
    EXPECT_TRUE(matchesScreenshot(widgetShot(*grid, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/")) +
                                                  QStringLiteral("GridRiriv.png"))));
}
