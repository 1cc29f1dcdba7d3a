#include "Features/Shared/ChangeSettle.h"
#include "Features/Shared/MediaFolderWatch.h"

#include "Platform/Tasks.h"
#include "support/FakeClock.h"
#include "support/StoreFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

class ChangeSettleTest : public ::testing::Test {
protected:
    void pump()
    {
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Tasks tasks{2};
    ChangeSettle settle{MediaFolderWatch::quiet, MediaFolderWatch::longest, tasks, clock};
    QSignalSpy settled{&settle, &ChangeSettle::settled};
};

}  // namespace

TEST_F(ChangeSettleTest, aRunOfChangesIsToldOnceItHasRested)
{
    settle.poke();
    clock->advance(200ms);
    settle.poke();
    clock->advance(299ms);
    pump();
    EXPECT_TRUE(settled.isEmpty()) << "the second change began the wait again";
    clock->advance(1ms);
    EXPECT_TRUE(StoreFixtures::waitUntil([&] { return settled.size() == 1; }));
    pump();
    EXPECT_EQ(settled.size(), 1) << "one word for the run";
}

// A tethered camera or a sync folder changes more often than the quiet time: it is still told of,
// at the latest a second after the first change of each run.
TEST_F(ChangeSettleTest, aSourceThatNeverRestsIsToldOfAtLeastEverySecond)
{
    // A change every 100 ms: never a quiet 300 ms. The clock rests at each second's end until the
    // word has come, so how late the pool's threads wake changes nothing but when it comes.
    for (int second = 1; second <= 2; ++second) {
        for (int step = 0; step < 10; ++step) {
            settle.poke();
            clock->advance(100ms);
            pump();
        }
        EXPECT_TRUE(StoreFixtures::waitUntil([&] { return settled.size() == second; })) << settled.size();
    }
    pump();
    EXPECT_EQ(settled.size(), 2) << "one word for each second of changes";
}

namespace {

class MediaFolderWatchTest : public ::testing::Test {
protected:
    MediaFolderWatchTest() { clock->setAutoAdvance(true); }

    QString folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    // Changes the folder until the watch tells of it: true once it has, so the folder is watched.
    bool toldOf(const QString& path)
    {
        const qsizetype before = changed.size();
        int written = 0;
        return StoreFixtures::waitUntil([&] {
            QFile file(path + QStringLiteral("/touch-%1.jpg").arg(written++));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
            return changed.size() > before;
        });
    }
    bool anotherWord()
    {
        const qsizetype before = changed.size();
        return StoreFixtures::waitUntil([&] { return changed.size() > before; });
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Tasks tasks{2};
    MediaFolderWatch watch{tasks, clock};
    QSignalSpy changed{&watch, &MediaFolderWatch::changed};
};

}  // namespace

// A window's strip and grid share one watch: each follows its own files, and a change in the
// folders of either is told.
TEST_F(MediaFolderWatchTest, oneWatchTellsOfTheFoldersOfEveryFollower)
{
    const QString shoot = folder(QStringLiteral("shoot"));
    const QString clips = folder(QStringLiteral("clips"));
    QObject strip;
    auto grid = std::make_unique<QObject>();
    watch.follow(&strip, {shoot + QStringLiteral("/IMG_0001.jpg"), QStringLiteral("http://example.com/a.jpg")});
    watch.follow(grid.get(), {clips + QStringLiteral("/IMG_0002.mov")});
    EXPECT_TRUE(toldOf(shoot));
    EXPECT_TRUE(toldOf(clips));

    // The grid goes; the strip's folder is still watched.
    grid.reset();
    EXPECT_TRUE(toldOf(shoot));
}

// A card taken out and put back: its folder goes and is made again, and is watched again.
TEST_F(MediaFolderWatchTest, aFolderTakenAwayAndMadeAgainIsWatchedAgain)
{
    const QString card = folder(QStringLiteral("card/DCIM/100"));
    QObject strip;
    watch.follow(&strip, {card + QStringLiteral("/IMG_0001.jpg")});
    ASSERT_TRUE(toldOf(card));

    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("card/DCIM"))).removeRecursively());
    EXPECT_TRUE(anotherWord()) << "the folder going is told";
    ASSERT_TRUE(QDir().mkpath(card));
    EXPECT_TRUE(anotherWord()) << "and its coming back, by the folder above it that is still there";
    EXPECT_TRUE(toldOf(card)) << "and it is watched again";
}
