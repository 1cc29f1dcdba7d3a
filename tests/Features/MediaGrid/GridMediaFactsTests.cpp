#include "Features/MediaGrid/GridMediaFacts.h"
#include "Models/Listing/Project.h"
#include "support/LaneFixtures.h"
#include "support/NamedPipe.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace LaneFixtures;

// Named, so these helpers never meet a neighbour's in a batch of test files.
namespace GridMediaFactsCases {

namespace {

// Readers that answer from a table and hold every read of one path until released.
struct GatedReaders {
    QString heldPath;
    // Must be declared before released, whose initialiser takes the future from it. The future is
    // shared because both readers may wait on it from different threads.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QHash<QString, qint64> sizes;
    QHash<QString, bool> landscape;
    std::mutex mutex;

    // The readers capture this object, so it has to outlive the pool and the facts that use them;
    // the tests declare it first for that reason.
    GridMediaFacts::Readers make()
    {
        GridMediaFacts::Readers readers;
        readers.fileMeta = [this](const QString& path) {
            // Waits before taking the mutex. The other way round, a held read would keep the lock
            // and stop reads of other paths too.
            if (path == heldPath)
                released.wait();
            std::lock_guard lock(mutex);
            return FileMeta{QDateTime::fromSecsSinceEpoch(1000, Qt::UTC), sizes.value(path)};
        };
        readers.isLandscape = [this](const QString& path, bool) {
            if (path == heldPath)
                released.wait();
            std::lock_guard lock(mutex);
            // A path missing from the table counts as landscape, as an unread file does with the
            // standard reader.
            return landscape.value(path, true);
        };
        return readers;
    }
};

// The pool must finish before the events are processed, so that results handed back to this thread
// have arrived when the test looks.
void settle(Tasks& pool)
{
    pool.waitForAll();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

TEST(GridMediaFacts, AReadForAnOlderListingIsDropped)
{
    GatedReaders gate;
    gate.heldPath = QStringLiteral("/old/a.jpg");
    gate.sizes = {{QStringLiteral("/old/a.jpg"), 111}, {QStringLiteral("/new/a.jpg"), 222}};
    gate.landscape = {{QStringLiteral("/old/a.jpg"), true}, {QStringLiteral("/new/a.jpg"), false}};
    Tasks pool(4);
    GridMediaFacts facts(gate.make(), pool);

    Project project = listing("s");
    project.photos[0].path = QStringLiteral("/old/a.jpg");
    facts.follow(project, true);
    // The item keeps its id and changes its path alone, so the id cannot tell the late answer from
    // the current one. If the old read won, the size would be 111 and the type horizontal.
    project.photos[0].path = QStringLiteral("/new/a.jpg");
    facts.follow(project, true);
    gate.release.set_value();
    settle(pool);

    EXPECT_EQ(facts.fileMeta().value(id('a')).size, 222) << "the current path wins";
    EXPECT_EQ(facts.types().value(id('a')), MediaType::verticalPhoto);
}

TEST(GridMediaFacts, ClassifiesEachItemOnceAndReadsMetadataOnlyWhenAsked)
{
    GatedReaders gate;
    int tests = 0;
    GridMediaFacts::Readers readers = gate.make();
    // Answering with isVideo gives the still and the video different shapes, which shows that the
    // flag reaches the reader for each item.
    readers.isLandscape = [&tests](const QString&, bool isVideo) {
        ++tests;
        return isVideo;
    };
    Tasks pool(1);
    GridMediaFacts facts(readers, pool);
    const Project project = listing("sv");
    facts.follow(project, false);
    settle(pool);
    EXPECT_EQ(facts.types().value(id('a')), MediaType::verticalPhoto);
    EXPECT_EQ(facts.types().value(id('b')), MediaType::horizontalVideo);
    EXPECT_TRUE(facts.fileMeta().isEmpty());

    // Asking for metadata now must fill it for both items without repeating the two shape tests.
    facts.follow(project, true);
    settle(pool);
    EXPECT_EQ(tests, 2) << "an unchanged file is not tested again";
    EXPECT_EQ(facts.fileMeta().size(), 2);
}

TEST(GridMediaFacts, OnlyLocalRegularFilesReachADecoder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("still.jpg"));
    // Creates an empty file: the check looks at what kind of path this is, not at its content.
    QFile(file).open(QIODevice::WriteOnly);
    NamedPipe pipe(dir.filePath(QStringLiteral("pipe.jpg")));
    ASSERT_TRUE(pipe.made());
    EXPECT_TRUE(GridMediaFacts::isDecodablePath(file));
    for (const QString& refused : {QStringLiteral("http://example.invalid/a.jpg"), QStringLiteral(":/a.jpg"),
                                   QStringLiteral("relative/a.jpg"), pipe.path(), QString()})
        EXPECT_FALSE(GridMediaFacts::isDecodablePath(refused)) << refused.toStdString();
    // Opening a pipe that has no writer can block for good, so the call runs under a time limit.
    EXPECT_TRUE(pipe.returnsWithin(std::chrono::seconds(5), [&] {
        EXPECT_TRUE(GridMediaFacts::standardReaders().isLandscape(pipe.path(), false)) << "unread counts as landscape";
    }));
}

}  // namespace GridMediaFactsCases
