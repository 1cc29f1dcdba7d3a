/*
 * Puts real MediaTile widgets in front of a PosterCache whose reader is a fake that the tests
 * steer, then checks poster loading, missing files, hover scrubbing, clicks and two reference
 * pictures. A test writes a tiny file, tells the fake what to answer for it, gives the tile a
 * model and a width, and shows it. Loads run on the fixture's pool and end with a signal, so the
 * tests run the event loop until the tiles report an attempt. The fake's log of reads then proves
 * which files were touched and which were not.
 */
#include "Features/Shell/AppStyle.h"
#include "Features/MediaGrid/Tile/MediaTile.h"
#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Platform/Tasks.h"
#include "support/HolidayScope.h"
#include "support/NamedPipe.h"
#include "support/ScreenshotMatch.h"
#include "support/StallingTileReader.h"
#include "support/TestFixtures.h"
#include "support/WidgetShot.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The grid stand-in: records the presses its tiles pass on.
class Host : public QWidget {
public:
    // Positions in the host's own coordinates, in the order the presses came.
    QList<QPoint> presses;

protected:
    // The base handler is not called, so the press stays accepted here and goes no further up. A
    // press that a tile ignores reaches this point already mapped to the host.
    void mousePressEvent(QMouseEvent* event) override { presses.append(event->position().toPoint()); }
};

// Members are destroyed in reverse order, so the cache goes before the pool and the reader it was
// built with. Keep it declared last.
class MediaTileTest : public ::testing::Test {
protected:
    MediaTileTest() { AppStyle::apply(); }

    // Makes an existing regular file and registers the fake's answer for it before the path is
    // handed out, so no load can come first. The single byte is no picture: size and colour come
    // from the answer.
    QString file(const QString& name, QSize answer = QSize(90, 60), QColor colour = Qt::darkCyan)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        m_reader->answer(path, answer, colour);
        return path;
    }
    // Gives each model a fresh id, so two models of one path count as two items unless the caller
    // copies the id over.
    static TileModel model(const QString& path, MediaKind kind)
    {
        TileModel tile;
        tile.id = QUuid::createUuid();
        tile.path = path;
        tile.kind = kind;
        // Takes the time the way the cache's own keys do. The trim of 0 just fills the parameter,
        // as nothing but the time is used.
        tile.fileTime = PosterKey::of(path, kind, 0).fileTime;
        return tile;
    }
    // Shows the host and waits until every tile's poster load has ended.
    void showAndLoad(QWidget& host, const QList<MediaTile*>& tiles)
    {
        host.show();
        QCoreApplication::processEvents();
        // At most 200 rounds of up to 50 ms, so about ten seconds before the test gives up. The
        // result of the wait is ignored on purpose: a signal that came earlier or not at all is
        // settled by the next look at didAttempt.
        for (int round = 0; round < 200; ++round) {
            if (std::all_of(tiles.begin(), tiles.end(), [](MediaTile* t) { return t->didAttempt(); }))
                return;
            QSignalSpy spy(&m_cache, &PosterCache::posterLoaded);
            spy.wait(50);
            // repaint paints at once instead of queueing, so each tile has been painted again
            // before the next round asks it.
            for (MediaTile* tile : tiles)
                tile->repaint();
        }
        // FAIL returns without a value, which is why this helper has to be void.
        FAIL() << "posters never ended";
    }

    HolidayScope plainDay{std::nullopt};
    QTemporaryDir m_dir;
    // Shared with the cache, so a test can hold reads and inspect the log while the cache is using
    // the same reader.
    std::shared_ptr<StallingTileReader> m_reader = std::make_shared<StallingTileReader>();
    Tasks m_pool{2};
    PosterCache m_cache{m_reader, &m_pool};
};

}  // namespace

// Covers four sources that can give no picture: a pipe, an absent file, a web address and a
// resource path. A pipe has a name like a file's, but opening it can block until something writes
// to it, so it must be turned down before any read.
TEST_F(MediaTileTest, unreadableMediaShowsTheFailureSymbolUnread)
{
    NamedPipe pipe(m_dir.filePath("pipe.mov"));
    ASSERT_TRUE(pipe.made());
    Host host;
    auto* layout = new QHBoxLayout(&host);
    QList<MediaTile*> tiles;
    for (const auto& [path, kind] : {std::pair{pipe.path(), MediaKind::video},
                                     std::pair{m_dir.filePath("gone.jpg"), MediaKind::still},  // missing, once checked
                                     std::pair{QStringLiteral("http://example.invalid/a.jpg"), MediaKind::still},
                                     std::pair{QStringLiteral(":/a.png"), MediaKind::still}}) {
        auto* tile = new MediaTile(m_cache);
        tile->setModel(model(path, kind));
        tile->setTileWidth(120);
        layout->addWidget(tile);
        tiles.append(tile);
    }
    showAndLoad(host, tiles);
    // showAndLoad has already seen didAttempt on each tile, so a null poster here means the load
    // failed, not that it is still running.
    for (MediaTile* tile : tiles)
        EXPECT_TRUE(tile->poster().isNull());
    EXPECT_TRUE(m_reader->reads().isEmpty());
}

TEST_F(MediaTileTest, aMissingFileShowsItsMarkUnreadAndGoesOnceTheFileIsBack)
{
    Host host;
    // Keeps the host from filling in its own background, which leaves the backdrop of the picture
    // to the colour passed to widgetShot.
    host.setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    QList<MediaTile*> tiles;
    for (const auto& [name, kind] : {std::pair{"IMG_0002.jpg", MediaKind::still}, std::pair{"IMG_021.MOV", MediaKind::video}}) {
        TileModel gone = model(m_dir.filePath(QString::fromLatin1(name)), kind);
        // The flag is set by hand because the tile takes it from its model. The files are not
        // written either, so flag and disk agree.
        gone.fileMissing = true;
        auto* tile = new MediaTile(m_cache);
        tile->setModel(gone);
        tile->setTileWidth(150);
        layout->addWidget(tile);
        tiles.append(tile);
    }
    showAndLoad(host, tiles);
    EXPECT_TRUE(m_reader->reads().isEmpty()) << "nothing is read for a file that is not there";
    EXPECT_EQ(tiles[0]->accessibleName(), QStringLiteral("Photo IMG_0002.jpg, file missing"));
    // Settles the host at the layout's size hint, so the size of the shot does not depend on how
    // the window was shown.
    host.adjustSize();
    EXPECT_TRUE(matchesScreenshot(widgetShot(host, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/MediaTilesMissing.png")))));

    // The file comes back under its name: the next model has its time, and the poster loads.
    TileModel back = model(file(QStringLiteral("IMG_0002.jpg")), MediaKind::still);
    // model() made a new id. Copying the old one keeps this the same item with a changed file,
    // which is the case under test.
    back.id = tiles[0]->model().id;
    tiles[0]->setModel(back);
    showAndLoad(host, {tiles[0]});
    EXPECT_FALSE(tiles[0]->poster().isNull());
    EXPECT_EQ(tiles[0]->accessibleName(), QStringLiteral("Photo IMG_0002.jpg"));
}

// The tile must drop its old poster as soon as the trim changes, and not show a stale frame while
// the new one loads.
TEST_F(MediaTileTest, aChangedTrimShowsTheSpinnerAndLoadsTheNewFrame)
{
    const QString clip = file("clip.mov");
    MediaTile tile(m_cache);
    TileModel video = model(clip, MediaKind::video);
    tile.setModel(video);
    tile.setTileWidth(150);
    // The tile is its own window here, so it serves as both host and list.
    showAndLoad(tile, {&tile});
    EXPECT_FALSE(tile.poster().isNull());
    auto* spinner = tile.findChild<ActivitySpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isVisible());

    // Must come before the new model is set. Otherwise the new frame could arrive before the
    // spinner is checked.
    m_reader->hold(clip);
    video.trimStart = 3;
    tile.setModel(video);
    // These three hold straight after setModel, before any event is processed.
    EXPECT_FALSE(tile.didAttempt());
    EXPECT_TRUE(tile.poster().isNull());
    EXPECT_TRUE(spinner->isVisible());
    tile.repaint();
    // The log names the frame by its time with two decimals, so a trimStart of 3 reads as 3.00.
    ASSERT_TRUE(m_reader->waitForRead(QStringLiteral("frame %1 3.00").arg(clip)));
    // Must come before showAndLoad, which would otherwise wait for a read that is still held.
    m_reader->letGo(clip);
    showAndLoad(tile, {&tile});
    EXPECT_FALSE(tile.poster().isNull());
    EXPECT_FALSE(spinner->isVisible());
}

TEST_F(MediaTileTest, hoverScrubsAVideosFramesOnceAndLeavingShowsThePoster)
{
    const QString clip = file("walk.mov");
    // The twelve frames are spread from start to end of the clip, so with 11 seconds they fall on
    // the whole seconds 0 to 11.
    m_reader->setDuration(clip, 11);
    MediaTile tile(m_cache);
    tile.setModel(model(clip, MediaKind::video));

    tile.hoverAt(50);  // not measured yet: the line stays at 0, no frame
    EXPECT_EQ(tile.scrubX(), 0.0);
    EXPECT_FALSE(tile.scrubIndex());

    tile.setTileWidth(300);
    // Set up before the hover that sends the request, so the signal cannot be missed.
    QSignalSpy frames(&m_cache, &PosterCache::scrubFramesLoaded);
    tile.hoverAt(150);
    EXPECT_EQ(tile.scrubX(), 150.0);
    EXPECT_FALSE(tile.scrubIndex());  // frames come all at once, later
    ASSERT_TRUE(frames.wait(5000));
    // No second hover was needed: the line stayed at 150 and got its frame once the frames
    // arrived. 150 is half of 300, which gives frame 6 of 0 to 11.
    EXPECT_EQ(tile.scrubIndex(), 6);
    // Positions outside the tile are held to its edges: 400 becomes 300 with the last frame, and
    // -5 becomes 0 with the first.
    tile.hoverAt(400);
    EXPECT_EQ(tile.scrubX(), 300.0);
    EXPECT_EQ(tile.scrubIndex(), 11);
    tile.hoverAt(-5);
    EXPECT_EQ(tile.scrubX(), 0.0);
    EXPECT_EQ(tile.scrubIndex(), 0);

    tile.hoverEnded();
    // Both are empty now, which differs from a line at 0 with frame 0.
    EXPECT_FALSE(tile.scrubX());
    EXPECT_FALSE(tile.scrubIndex());
    // Counted before the second hover, so any further read would show up as a difference below.
    const qsizetype reads = m_reader->reads().size();
    tile.hoverAt(300);
    EXPECT_EQ(tile.scrubIndex(), 11);  // the stored frames, no new requests
    QCoreApplication::processEvents();
    EXPECT_EQ(m_reader->reads().size(), reads);

    tile.show();  // the pointer itself
    // 75 is a quarter of 300, which gives frame 3. The earlier calls went straight to hoverAt,
    // while this one checks that mouse events lead to it.
    QTest::mouseMove(&tile, QPoint(75, 20));
    EXPECT_EQ(tile.scrubX(), 75.0);
    EXPECT_EQ(tile.scrubIndex(), 3);

    MediaTile still(m_cache);
    still.setModel(model(file("a.jpg"), MediaKind::still));
    still.setTileWidth(300);
    still.hoverAt(100);
    // A still has no line even with a measured width and a pointer inside it.
    EXPECT_FALSE(still.scrubX());
}

// A tile has to let presses through to the grid except on its button, and when that button turns
// into a mark its area has to let them through too.
TEST_F(MediaTileTest, onlyTheMembershipButtonTakesAClick)
{
    Host host;
    host.resize(400, 200);
    auto* tile = new MediaTile(m_cache, &host);
    TileModel room = model(file("a.mov"), MediaKind::video);
    room.membership = TileMembership::addButton;
    tile->setModel(room);
    tile->setTileWidth(240);
    // The tile now spans x from 10 to 250 in the host, so (50, 50) lies on it and (390, 190) lies
    // to its right.
    tile->move(10, 10);
    host.show();
    QSignalSpy clicked(tile, &MediaTile::membershipClicked);
    auto* control = tile->findChild<QAbstractButton*>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleName(), QStringLiteral("Add to this film"));

    // Clicks go to the window, which hands them to the widget under the pointer.
    QWindow* window = host.windowHandle();
    ASSERT_NE(window, nullptr);
    // membershipRect is in the tile's coordinates, while the click needs the host's.
    const QPoint onControl = tile->mapTo(&host, tile->membershipRect().center().toPoint());
    QTest::mouseClick(window, Qt::LeftButton, {}, onControl);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toUuid(), room.id);
    EXPECT_TRUE(host.presses.isEmpty());

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(50, 50));  // the grid selects
    EXPECT_EQ(host.presses, QList<QPoint>({QPoint(50, 50)}));
    EXPECT_EQ(MediaTile::at(&host, QPoint(50, 50)), tile);
    // The lookup gives the tile even where its button child lies on top.
    EXPECT_EQ(MediaTile::at(&host, onControl), tile);
    EXPECT_EQ(MediaTile::at(&host, QPoint(390, 190)), nullptr);

    room.membership = TileMembership::inFilmMark;  // a mark, not a button
    tile->setModel(room);
    // The control found earlier is still the one in use: setModel changes it in place.
    EXPECT_EQ(control->accessibleName(), QStringLiteral("In this film"));
    QTest::mouseClick(window, Qt::LeftButton, {}, onControl);
    // The click on the same spot no longer counts as a membership click and becomes the host's
    // second press.
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(host.presses.size(), 2);
    EXPECT_TRUE(tile->accessibleName().contains(QStringLiteral("In this film")));
}

TEST_F(MediaTileTest, tilesOfEveryModeLookAsTheirReferencePicture)
{
    Host host;
    host.setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(&host);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    // Top alignment, here and for each tile, lets tiles with different rows below the picture keep
    // their own heights.
    layout->setAlignment(Qt::AlignTop);
    QList<MediaTile*> tiles;
    // The layout makes the host the tile's parent, which then owns it. The order of the calls is
    // the order from left to right in the picture.
    auto add = [&](const TileModel& model) {
        auto* tile = new MediaTile(m_cache);
        tile->setModel(model);
        tile->setTileWidth(180);
        layout->addWidget(tile, 0, Qt::AlignTop);
        tiles.append(tile);
    };

    TileModel inventory = model(file("kitchen.jpg", QSize(90, 60), QColor(70, 110, 150)), MediaKind::still);
    inventory.roomDots = {{QLatin1Char('C'), true}, {QLatin1Char('R'), false}, {QLatin1Char('P'), true}};
    inventory.zone = TileZoneBadge{QStringLiteral("K_01"), true};
    inventory.shelved = true;
    inventory.cornerChip = TileChip{QStringLiteral("AI MADE"), QColor(191, 90, 242, 217), QStringLiteral("AI-generated clip")};
    // Counted from zero: 0 is the first cover hero, labelled C1.
    inventory.coverHero = 0;
    inventory.colorLabel = ColorLabel::red;
    inventory.selected = true;
    inventory.motionStyle = MotionStyle::panLeft;
    add(inventory);

    TileModel lane = model(file("walk.mov", QSize(90, 60), QColor(120, 90, 60)), MediaKind::video);
    lane.position = 3;
    lane.trimLength = 7.5;
    // Carries markup characters, so the picture also fixes how such text is drawn.
    lane.overlayBadge = QStringLiteral("<b>Kitchen</b>");
    lane.captionDraggable = true;
    lane.moveGlyph = QStringLiteral("arrow.right");
    lane.membership = TileMembership::includeToggle;
    lane.showsInfo = true;
    lane.infoDetail = QStringLiteral("3.3s trim");
    add(lane);

    NamedPipe pipe(m_dir.filePath("pipe.jpg"));
    TileModel out = model(pipe.path(), MediaKind::still);
    out.membership = TileMembership::everywhereToggle;
    out.included = false;
    // The same value TileComposer gives an item that is left out.
    out.opacity = 0.32;
    add(out);

    TileModel room = model(QStringLiteral("http://example.invalid/clip.mov"), MediaKind::video);
    room.zone = TileZoneBadge{QStringLiteral("B_02"), false};
    room.roomDots = {{QLatin1Char('C'), false}, {QLatin1Char('R'), true}};
    room.membership = TileMembership::addButton;
    add(room);

    // Waits for the tiles that fail as well, so no spinner is caught in the shot.
    showAndLoad(host, tiles);
    host.adjustSize();
    EXPECT_TRUE(matchesScreenshot(widgetShot(host, QColor(30, 30, 30)),
                                  QDir::cleanPath(TestFixtures::path(QStringLiteral("/../Features/screenshots/MediaTiles.png")))));
    EXPECT_TRUE(m_reader->reads().filter(QStringLiteral("pipe")).isEmpty());
}
