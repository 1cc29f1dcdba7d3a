/*
 * Turns trim settings into preview compositions and checks the stretches they hold, the source
 * second each moment shows, the reuse of reversed copies and the wording of errors. A test fills a
 * Spec, passes it with the fixture's cache to TrimPreviewComposition::make, and inspects the
 * returned Item. The source is a real 30 fps clip and the reverser wraps the real one, so the
 * counts in reversals stand for actual attempts to write a copy. Tolerances of 1.0 / 30 are
 * therefore one source frame.
 */
#include "Services/Composition/TrimPreview/ReverseBakeCache.h"
#include "Services/Composition/TrimPreview/TrimPreviewComposition.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using TrimPreviewComposition::Item;
using TrimPreviewComposition::PreviewError;

// A cache in the test's folder whose reverser counts its calls and can be told to fail.
class TrimPreviewCompositionTest : public MediaFixtures::ClipFolderTest {
protected:
    TrimPreviewCompositionTest()
        : cache(path(QStringLiteral("baked")), [this](const QString& source, double start, double length,
                                                      const QString& destination, std::stop_token stop) {
            // Counted before the failure switch is looked at, so a reversal that is made to fail
            // adds to the total as well.
            ++reversals;
            if (failNext) {
                // The switch clears itself, so one failure is followed by real reversals without
                // the test having to reset it.
                failNext = false;
                return std::expected<void, ClipReverser::ReverseError>(std::unexpected(
                    ClipReverser::ReverseError{ClipReverser::ReverseError::Kind::writeFailed, QStringLiteral("disk full")}));
            }
            return ClipReverser::reverse(source, start, length, destination, stop);
        })
    {
        MediaFixtures::ClipOptions options;
        options.seconds = 8;
        options.frameRate = 30;
        options.audioSampleRate = 0;
        source = clip(QStringLiteral("source.mp4"), options);
    }

    // Takes the window's start and end in source seconds, not a start and a length: spec(2, 7) is
    // a 5 s window.
    TrimPreview::Spec spec(double start, double end) const
    {
        TrimPreview::Spec s;
        s.path = source;
        s.windowStart = start;
        s.windowEnd = end;
        return s;
    }

    // A failed build is recorded as a test failure but does not stop the test; the caller gets an
    // empty Item. Tests that index into the stretches must therefore assert their number first.
    // Where an error is expected, make is called directly.
    Item built(const TrimPreview::Spec& s)
    {
        auto item = TrimPreviewComposition::make(s, cache);
        EXPECT_TRUE(item.has_value()) << (item ? "" : item.error().description().toStdString());
        return item ? *item : Item{};
    }

    // Returns a reference into the item, so the item must outlive its use; a temporary is fine
    // only within one expression. The static empty list gives items without tracks something valid
    // to refer to.
    static const QList<MediaCompositionSegment>& pieces(const Item& item)
    {
        static const QList<MediaCompositionSegment> none;
        return item.composition.tracks.isEmpty() ? none : item.composition.tracks.first().segments;
    }

    QString source;
    int reversals = 0;
    bool failNext = false;
    // Declared last because its callback uses reversals and failNext: they are initialised before
    // the cache is built and outlive it on destruction.
    ReverseBakeCache cache;
};

}  // namespace

TEST_F(TrimPreviewCompositionTest, theItemLastsTheEditedLength)
{
    struct Case {
        const char* name;
        std::function<void(TrimPreview::Spec&)> edit;
    };
    // Both extensions ask for 12.5 s from a 5 s window, which is two whole passes and half of a
    // third, so the cut last pass is covered too.
    const QList<Case> cases = {
        {"plain", [](TrimPreview::Spec&) {}},
        {"ramp with a freeze", [](TrimPreview::Spec& s) { s.ramp = SpeedRamp{3, 5, 8, 0.2}; s.freezeSec = 2; }},
        {"half speed", [](TrimPreview::Spec& s) { s.speed = 0.5; }},
        {"double speed", [](TrimPreview::Spec& s) { s.speed = 2; }},
        {"sections", [](TrimPreview::Spec& s) { s.sections = {{2, 1}, {4, 3}, {6, 0.5}}; }},
        {"reversed sections and freeze", [](TrimPreview::Spec& s) {
             s.reversed = true;
             s.sections = {{2, 1}, {4, 3}};
             s.freezeSec = 1;
         }},
        {"loop", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::loop; s.extendTarget = 12.5; }},
        {"ping-pong", [](TrimPreview::Spec& s) { s.extend = ClipExtendMode::pingPong; s.extendTarget = 12.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrimPreview::Spec s = spec(2, 7);
        c.edit(s);
        const Item item = built(s);
        // The built item is measured against the separately computed length, so the two
        // calculations have to stay in step.
        EXPECT_NEAR(item.durationSeconds(), TrimPreview::editedDuration(s), 0.1);
        // Stretches follow one another without a gap.
        qint64 cursor = 0;
        for (const MediaCompositionSegment& piece : pieces(item)) {
            // Target times are whole numbers, so the seams are compared exactly: the first stretch
            // starts at 0 and each later one where the previous one ended.
            EXPECT_EQ(piece.target.start, cursor);
            cursor = piece.target.end();
        }
    }
}

TEST_F(TrimPreviewCompositionTest, pingPongAlternatesTheSourceAndItsReversedCopy)
{
    TrimPreview::Spec s = spec(1, 3);
    s.extend = ClipExtendMode::pingPong;
    // A 2 s window filled to 5 s gives 2 s forwards, up to 2 s backwards and 1 s forwards again.
    s.extendTarget = 5;
    const Item item = built(s);
    const auto& track = pieces(item);
    ASSERT_EQ(track.size(), 3);
    EXPECT_EQ(track[0].path, source);
    EXPECT_EQ(track[1].path, item.reversedPath);
    EXPECT_EQ(track[2].path, source);
    EXPECT_NEAR(track[0].target.durationSeconds(), 2, 1e-9);
    // Only an upper bound: the backward pass may be a little shorter than the window, but never
    // longer.
    EXPECT_LE(track[1].target.durationSeconds(), 2 + 1e-9);
    EXPECT_NEAR(track[2].target.durationSeconds(), 1, 1e-9);
    // The third pass starts again at the window's start, source second 1.
    EXPECT_NEAR(track[2].source.startSeconds(), 1, 1e-9);
    // The backward pass shows the window from its end: the copy's 0 is the source's last frame.
    const auto back = item.at(2.0 + 1.0 / 600);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->reversed);
    // The moment looked up lies just after the seam at 2 s, so it falls in the backward pass.
    // sourceSeconds turns the copy's time back into source time, here between 2.933 and 3.
    EXPECT_NEAR(item.sourceSeconds(back->path, back->seconds), 3 - 1.0 / 30, 1.0 / 30);

    // A loop cuts its last pass to what is left and never touches the copy.
    s.extend = ClipExtendMode::loop;
    const Item loop = built(s);
    ASSERT_EQ(pieces(loop).size(), 3);
    EXPECT_NEAR(pieces(loop)[2].source.durationSeconds(), 1, 1e-9);
    EXPECT_TRUE(loop.reversedPath.isEmpty());
}

TEST_F(TrimPreviewCompositionTest, freezeTailsAndEmptyExtensions)
{
    TrimPreview::Spec s = spec(2, 7);
    s.freezeSec = 2;
    const Item forward = built(s);
    ASSERT_FALSE(pieces(forward).isEmpty());
    EXPECT_EQ(pieces(forward).last().path, source);
    // The freeze is a stretch of its own at the end: it starts at source second 6.92 and fills 2 s
    // of the preview.
    EXPECT_NEAR(pieces(forward).last().source.startSeconds(), 7 - 0.08, 1e-9);
    EXPECT_NEAR(pieces(forward).last().target.durationSeconds(), 2, 1e-9);

    // Reversed, the freeze is taken from the copy's end: the window's first frames.
    s.reversed = true;
    const Item backward = built(s);
    ASSERT_FALSE(pieces(backward).isEmpty());
    EXPECT_EQ(pieces(backward).last().path, backward.reversedPath);
    const auto held = backward.at(backward.durationSeconds() - 0.01);
    ASSERT_TRUE(held.has_value());
    // Taken 0.01 s before the end, inside the held stretch. The tolerance is the 0.08 s that the
    // freeze draws on plus one frame, about 0.113 s.
    EXPECT_NEAR(backward.sourceSeconds(held->path, held->seconds), 2, 0.08 + 1.0 / 30);

    for (const ClipExtendMode mode : {ClipExtendMode::loop, ClipExtendMode::pingPong}) {
        TrimPreview::Spec tiny = spec(2, 7);
        tiny.extend = mode;
        // A target of 5 ms, far less than a frame, leaves no stretches. built also expects a
        // value, so this is an empty composition and not an error.
        tiny.extendTarget = 0.005;
        EXPECT_TRUE(pieces(built(tiny)).isEmpty());
    }
    // A window of no length adds nothing on any pass, and the build still ends.
    TrimPreview::Spec none = spec(3, 3);
    none.extend = ClipExtendMode::loop;
    none.extendTarget = 4;
    EXPECT_TRUE(pieces(built(none)).isEmpty());
}

TEST_F(TrimPreviewCompositionTest, aWindowIsReversedOnceAndAFailedReversalCachesNothing)
{
    TrimPreview::Spec s = spec(2, 5);
    s.reversed = true;
    const QString first = built(s).reversedPath;
    s.speed = 2;
    s.freezeSec = 1;
    // Speed and freeze are applied to the composition and not baked into the copy, so changing
    // them must not cause another reversal.
    EXPECT_EQ(built(s).reversedPath, first);
    s.extend = ClipExtendMode::pingPong;
    s.extendTarget = 7;
    EXPECT_EQ(built(s).reversedPath, first);
    // Start and length that truncate to the same milliseconds share the copy.
    TrimPreview::Spec close = spec(2.0004, 5.0004);
    close.reversed = true;
    EXPECT_EQ(built(close).reversedPath, first);
    // Four builds so far, one reversal.
    EXPECT_EQ(reversals, 1);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("trimpreview-rev-")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), cache.folder());

    // A copy that disappeared is made again under a new name.
    ASSERT_TRUE(QFile::remove(first));
    // Remembering the path is not enough for reuse; the file has to be there still.
    const QString again = built(s).reversedPath;
    EXPECT_NE(again, first);
    EXPECT_EQ(reversals, 2);

    TrimPreview::Spec other = spec(1, 4);
    other.reversed = true;
    failNext = true;
    auto failed = TrimPreviewComposition::make(other, cache);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind, PreviewError::Kind::reverseFailed);
    EXPECT_EQ(failed.error().description(), QStringLiteral("Writing the reversed clip failed: disk full"));
    // The one file left is the remade copy: the first was removed above, and the failed reversal
    // left nothing behind.
    EXPECT_EQ(QDir(cache.folder()).entryList(QDir::Files).size(), 1);
    built(other);
    // One for the first copy, one for the remade copy, one for the failure and one for this retry,
    // which shows that the failure was not remembered.
    EXPECT_EQ(reversals, 4);
}

TEST_F(TrimPreviewCompositionTest, errorsReachTheCallerWithTheirOwnWords)
{
    // A window of 0.04 s, little more than one frame at 30 fps.
    TrimPreview::Spec shortWindow = spec(2, 2.04);
    shortWindow.reversed = true;
    auto reversed = TrimPreviewComposition::make(shortWindow, cache);
    ASSERT_FALSE(reversed.has_value());
    EXPECT_EQ(reversed.error().description(), QStringLiteral("The trimmed window is too short to reverse."));
    shortWindow.reversed = false;
    // Ping-pong needs the reversed copy for its backward pass, so the same window fails even with
    // reversed switched off.
    shortWindow.extend = ClipExtendMode::pingPong;
    shortWindow.extendTarget = 3;
    EXPECT_FALSE(TrimPreviewComposition::make(shortWindow, cache).has_value());

    MediaFixtures::ClipOptions audioOnly;
    // A default QSize is invalid, which here makes a clip with sound and no picture.
    audioOnly.size = QSize();
    TrimPreview::Spec sound = spec(0, 0.5);
    sound.path = clip(QStringLiteral("sound.m4a"), audioOnly);
    auto silent = TrimPreviewComposition::make(sound, cache);
    ASSERT_FALSE(silent.has_value());
    EXPECT_EQ(silent.error().description(), QStringLiteral("This clip has no video track to preview."));
}

TEST_F(TrimPreviewCompositionTest, theCacheFolderIsPrivateAndEmptiedWhenTheCacheIsMade)
{
    const QString folder = path(QStringLiteral("left-over"));
    // The nested folder makes sure that clearing goes deeper than plain files.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    QFile stale(folder + QStringLiteral("/trimpreview-rev-old.mp4"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    const ReverseBakeCache fresh(folder);
    EXPECT_EQ(fresh.folder(), folder);
    // Hidden entries count as left-overs too, while the dot entries that every folder has must be
    // left out.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask drops the file type bits. The folder existed with 0755, so the cache has to tighten
    // an existing folder as well as a new one.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The key is path, start and length in milliseconds, cut off and not rounded: 1.2345 gives
    // 1234 and 2.9999 gives 2999, where rounding would give 3000.
    EXPECT_EQ(ReverseBakeCache::windowKey(QStringLiteral("/a.mov"), 1.2345, 2.9999), QStringLiteral("/a.mov|1234|2999"));
}
