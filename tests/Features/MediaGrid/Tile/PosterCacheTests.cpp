/*
 * Checks how PosterCache answers requests for posters and scrub frames. A request returns at once
 * with what is already known, or starts a load on the pool whose result comes later by signal with
 * the item, the key and the picture. Most tests use a fake reader that can hold a read and logs
 * each one, which makes the order of events certain and shows when nothing was read. The last test
 * runs the real file reader on a generated photo and clip.
 */
#include "Features/MediaGrid/Tile/PosterCache.h"
#include "Platform/Tasks.h"
#include "support/ColourClips.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"
#include "support/StallingTileReader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The cache is declared after the reader and the pool, so it is destroyed before them.
class PosterCacheTest : public ::testing::Test {
protected:
    // A regular file the cache may hand to the reader; the fake never opens it.
    QString file(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        return path;
    }
    PosterKey key(const QString& path, MediaKind kind = MediaKind::still, double trim = 0)
    {
        return PosterKey::of(path, kind, trim);
    }
    // The loads that ended for the item, in order, with whether each had a picture.
    static QList<std::pair<PosterKey, QImage>> loaded(const QSignalSpy& spy, const QUuid& item)
    {
        QList<std::pair<PosterKey, QImage>> out;
        for (const QList<QVariant>& call : spy)
            if (call.at(0).toUuid() == item)
                out.append({call.at(1).value<PosterKey>(), call.at(2).value<QImage>()});
        return out;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<StallingTileReader> m_reader = std::make_shared<StallingTileReader>();
    Tasks m_pool{2};
    PosterCache m_cache{m_reader, &m_pool};
    // Two items, so a test can ask for one file on behalf of another item and see whether the
    // first one's result is shared.
    const QUuid m_a = QUuid::createUuid();
    const QUuid m_b = QUuid::createUuid();
};

}  // namespace

TEST_F(PosterCacheTest, aLatePosterOfAnEarlierKeyIsDropped)
{
    QSignalSpy spy(&m_cache, &PosterCache::posterLoaded);
    const QString first = file("first.jpg");
    const QString second = file("second.jpg");
    m_reader->answer(first, QSize(30, 20), Qt::red);
    m_reader->answer(second, QSize(30, 20), Qt::blue);
    // Set before the request, so the first read is sure to block.
    m_reader->hold(first);

    EXPECT_FALSE(m_cache.request(m_a, key(first)).attempted);
    // Makes sure the first load is already inside the reader. Without this the second request
    // could replace it before it began, and no late result would exist.
    ASSERT_TRUE(m_reader->waitForRead(QStringLiteral("still ") + first));
    EXPECT_FALSE(m_cache.request(m_a, key(second)).attempted);  // the item moved on to another file
    // The second poster arrives while the first read is still blocked, so the pool has to run both
    // loads side by side.
    ASSERT_TRUE(spy.wait(5000));
    m_reader->letGo(first);  // the first run ends after the second
    // The order matters: the reader has given both answers, then the pool has finished, then
    // results queued for this thread are delivered. Only after all three does a missing second
    // signal prove that the late poster was dropped.
    ASSERT_TRUE(m_reader->waitForAnswers(2));
    m_pool.waitForAll();
    QCoreApplication::processEvents();

    const auto ended = loaded(spy, m_a);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].first.path, second);
    EXPECT_EQ(ended[0].second.pixel(0, 0), QColor(Qt::blue).rgba());
    // Nothing of the dropped run was kept: asking for it again reads again.
    EXPECT_FALSE(m_cache.request(m_b, key(first)).attempted);
}

TEST_F(PosterCacheTest, aChangedTrimLoadsTheFrameThereAndAKeptPosterAnswersAtOnce)
{
    QSignalSpy spy(&m_cache, &PosterCache::posterLoaded);
    const QString clip = file("clip.mov");
    m_reader->answer(clip, QSize(1920, 1080));
    m_cache.request(m_a, key(clip, MediaKind::video, 2.5));
    ASSERT_TRUE(spy.wait(5000));
    const auto ended = loaded(spy, m_a);
    ASSERT_EQ(ended.size(), 1);
    // 1920 by 1080 shrinks by four to 480 by 270, so the shape is kept.
    EXPECT_EQ(ended[0].second.size(), QSize(480, 270));  // never above 480 pixels

    // Another item with the same path, kind and trim gets the kept poster in the return value,
    // without waiting for a signal.
    const PosterCache::Look again = m_cache.request(m_b, key(clip, MediaKind::video, 2.5));
    EXPECT_TRUE(again.attempted);
    EXPECT_EQ(again.image.size(), QSize(480, 270));
    m_cache.request(m_a, key(clip, MediaKind::video, 4));
    ASSERT_TRUE(spy.wait(5000));
    // Two reads for three requests: the second request read nothing, and the new trim counted as a
    // new key.
    EXPECT_EQ(m_reader->reads(), QStringList({QStringLiteral("frame %1 2.50").arg(clip),
                                              QStringLiteral("frame %1 4.00").arg(clip)}));
}

TEST_F(PosterCacheTest, pathsThatAreNotLocalRegularFilesFailUnread)
{
    NamedPipe pipe(m_dir.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.made());
    // A folder named like a picture, to show that the ending of the name does not decide.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.jpg"));
    const QString unreadable = file("gone.jpg");
    // The path is well formed and local, but nothing is there any more, so its spelling alone
    // cannot rule it out.
    QFile::remove(unreadable);

    // Refused by their spelling: answered at once.
    for (const QString& path : {QStringLiteral("http://example.invalid/a.jpg"), QStringLiteral(":/icons/a.png"),
                                QStringLiteral("relative/a.jpg"), QString()}) {
        const PosterCache::Look look = m_cache.request(m_a, key(path));
        // Attempted with a null image means the load is over and failed, so a tile need not wait
        // for a signal.
        EXPECT_TRUE(look.attempted) << path.toStdString();
        EXPECT_TRUE(look.image.isNull());
    }
    // Refused once looked at, off the main thread.
    QSignalSpy spy(&m_cache, &PosterCache::posterLoaded);
    int item = 0;
    for (const QString& path : {pipe.path(), m_dir.filePath("folder.jpg"), unreadable}) {
        // The fake would answer with a picture, so a null image can only come from the cache
        // turning the path down.
        m_reader->answer(path, QSize(10, 10));
        // A new item each time, because a later request for the same item would replace the
        // earlier one and its signal would not come.
        EXPECT_FALSE(m_cache.request(QUuid::createUuid(), key(path)).attempted);
        ++item;
    }
    // One wait may see several signals or just one, so the loop goes by the count.
    while (spy.size() < item)
        ASSERT_TRUE(spy.wait(5000));
    for (const QList<QVariant>& call : spy)
        EXPECT_TRUE(call.at(2).value<QImage>().isNull());
    m_cache.requestScrubFrames(m_b, pipe.path());
    QSignalSpy frames(&m_cache, &PosterCache::scrubFramesLoaded);
    ASSERT_TRUE(frames.wait(5000));
    // A refused clip still sends its signal, with an empty list.
    EXPECT_TRUE(frames.at(0).at(1).value<QList<QImage>>().isEmpty());
    // Covers both parts: no still, no frame and not even a duration was read.
    EXPECT_TRUE(m_reader->reads().isEmpty());
}

TEST_F(PosterCacheTest, scrubFramesSpanTheWholeClipOnceAndSkipFailures)
{
    const QString clip = file("walk.mov");
    m_reader->answer(clip, QSize(64, 36));
    m_reader->setDuration(clip, 5.5);
    // Frames are 5.5 / 11 = 0.5 seconds apart, so 1.0 is exactly the third one.
    m_reader->failFrameAt(clip, 1.0);
    QSignalSpy spy(&m_cache, &PosterCache::scrubFramesLoaded);
    m_cache.requestScrubFrames(m_a, clip);
    m_cache.requestScrubFrames(m_a, clip);  // asked once per tile
    ASSERT_TRUE(spy.wait(5000));
    QStringList expected{QStringLiteral("duration ") + clip};
    // Runs from 0.00 to 5.50, with both ends included. The comparison also fixes the order of the
    // reads.
    for (int i = 0; i < 12; ++i)
        expected << QStringLiteral("frame %1 %2").arg(clip).arg(5.5 * i / 11, 0, 'f', 2);
    EXPECT_EQ(m_reader->reads(), expected);
    // Twelve frames are tried and the failed one is left out, with no null image in its place.
    EXPECT_EQ(spy.at(0).at(1).value<QList<QImage>>().size(), 11);

    const QString still = file("zero.mov");  // no duration: no frames, no frame reads
    m_cache.requestScrubFrames(m_b, still);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_TRUE(spy.at(1).at(1).value<QList<QImage>>().isEmpty());
    // The one additional read is the duration of the second clip.
    EXPECT_EQ(m_reader->reads().size(), expected.size() + 1);
}

TEST_F(PosterCacheTest, realStillsAndClipsGiveBoundedPostersAndScrubFrames)
{
    // Uses the fixture's pool but is local to the test, so it is gone before the pool is.
    PosterCache real(std::make_shared<FileTileMediaReader>(), &m_pool);
    const QString still = MediaFixtures::writeJpeg(m_dir.filePath("big.jpg"), QSize(1200, 800));
    const QString clip = ColourClips::write(m_dir.filePath("walk.mp4"), Qt::red, Qt::blue, {QSize(160, 90), 1.0});
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(clip.isEmpty());

    QSignalSpy posters(&real, &PosterCache::posterLoaded);
    real.request(m_a, key(still));
    real.request(m_b, key(clip, MediaKind::video, 0.5));
    while (posters.size() < 2)
        ASSERT_TRUE(posters.wait(10000));
    for (const QList<QVariant>& call : posters) {
        const QImage image = call.at(2).value<QImage>();
        // The two posters may end in either order, so the item picks the expected size. 1200 by
        // 800 is scaled by 0.4 to 480 by 320, while the small clip is not enlarged.
        EXPECT_EQ(image.size(), call.at(0).toUuid() == m_a ? QSize(480, 320) : QSize(160, 90));
    }

    QSignalSpy frames(&real, &PosterCache::scrubFramesLoaded);
    real.requestScrubFrames(m_b, clip);
    ASSERT_TRUE(frames.wait(20000));
    const QList<QImage> made = frames.at(0).at(1).value<QList<QImage>>();
    // Allows for one frame of the twelve to fail, since the last is asked for at the very end of
    // the clip, where a decoder may have nothing to give.
    EXPECT_GE(made.size(), 11);
    EXPECT_LE(made.size(), 12);
}
