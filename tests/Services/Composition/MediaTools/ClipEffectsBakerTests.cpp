/*
 * Bakes short generated clips and checks the film written, the error given, or the image steps
 * asked for. Tests of the picture read the baked file back for times, greys and tags, while the
 * shutter tests pass in recording image operations and look at which averages and dissolves were
 * requested. The bakes write to the same name in the fixture's folder, which lets the tests also
 * check that a failed or stopped bake leaves no file behind.
 */
#include "Services/Composition/MediaTools/ClipEffectsBaker.h"

#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/RecordingImageOps.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stop_token>

namespace {

using Kind = ClipEffectsBaker::BakeError::Kind;

// The presentation times of every frame of a film's video, in order.
QList<double> bakeFrameTimes(const QString& path)
{
    // A film that cannot be opened gives an empty list, so the callers' checks on the number of
    // frames fail instead of passing unnoticed.
    QList<double> times;
    auto reader = MediaFrameReader::open(path);
    if (!reader)
        return times;
    MediaFrameRequest request;
    request.notBefore = true;
    request.maxSize = QSize(16, 16);
    while ((*reader)->frame(request)) {
        times.append((*reader)->pickedSeconds());
        // The next search starts just after the frame found; asking for the same time again would
        // find the same frame and the loop would not end. The step of 0.0001 s is far below the
        // gap between frames, about 0.0167 s even at 60 a second, so no frame is skipped.
        request.seconds = times.last() + 1e-4;
    }
    return times;
}

int bakeGrey(const QString& path, double seconds)
{
    // Averages the lower right quarter of a 64 × 48 frame. A frame that cannot be read gives −1,
    // which no real grey can equal.
    const QImage frame = FilmProbe::frameAt(path, seconds);
    return frame.isNull() ? -1 : qGray(FilmProbe::meanColor(frame, QRect(32, 24, 32, 24)).rgb());
}

class ClipEffectsBakerTest : public MediaFixtures::ClipFolderTest {
protected:
    // A bake with only a shutter and speed sections, through `ops`.
    std::expected<void, ClipEffectsBaker::BakeError> bakeShutter(const QString& source, double blurAmount,
                                                                 const QList<SpeedSection>& sections,
                                                                 const ImageOps& ops, std::stop_token stop = {})
    {
        // The 10 s window is longer than the 0.3 s and 0.4 s clips of the shutter tests, so those
        // are baked to their end. Each call writes the same output, so a test must read the film
        // before baking the next.
        return ClipEffectsBaker::bake(source, 0, 10, {}, {}, {}, blurAmount, {}, sections, path("baked.mp4"), ops,
                                      std::move(stop));
    }

    // The frame counts the shutter averaged, one per averaged frame, smallest first (frames are
    // looked at on several threads, so the steps come in any order).
    static QList<int> averagedCounts(const RecordingImageOps& ops)
    {
        // The first value of an "average" step is the number of frames it mixed.
        QList<int> counts;
        for (const auto& step : ops.stepsNamed("average"))
            counts.append(int(step.values.value(0)));
        std::sort(counts.begin(), counts.end());
        return counts;
    }
};

TEST_F(ClipEffectsBakerTest, KeepsTheWindowsFramesAndTimesWithoutSound)
{
    MediaFixtures::ClipOptions options;
    options.seconds = 2;
    const QString source = clip("source.mp4", options);
    const QString baked = path("baked.mp4");
    // At 10 frames a second this window takes source frames 5 to 14, and their times must be moved
    // to start at 0.
    auto result = ClipEffectsBaker::bake(source, 0.5, 1.0, {}, ClipLight{1, 0, 0, 0, 0}, {}, 0, {}, {}, baked);
    ASSERT_TRUE(result) << result.error().description().toStdString();

    const FilmProbe::Facts facts = FilmProbe::read(baked);
    EXPECT_TRUE(facts.h264High);
    EXPECT_TRUE(facts.bt709);
    EXPECT_FALSE(facts.hasAudio);
    EXPECT_EQ(facts.size, QSize(64, 48));
    const QList<double> times = bakeFrameTimes(baked);
    ASSERT_EQ(times.size(), 10);
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], 0.1 * double(i), 1e-3) << i;
    // Source frames 5 and 6 open the film, one stop brighter.
    EXPECT_GT(bakeGrey(baked, 0), MediaFixtures::frameGrey(5) + 25);
    // The source grows brighter frame by frame, so this also shows that the frames kept their
    // order and were not repeated.
    EXPECT_GT(bakeGrey(baked, 0.1), bakeGrey(baked, 0) + 10);
    // Nothing but the film is left beside it.
    EXPECT_EQ(files(), (QStringList{"baked.mp4", "source.mp4"}));
}

TEST_F(ClipEffectsBakerTest, RefusesWhatItCannotBakeAndLeavesNothing)
{
    const QString source = clip("source.mp4");
    MediaFixtures::ClipOptions soundOnly;
    soundOnly.size = QSize();
    const QString sound = clip("sound.m4a", soundOnly);
    struct Case {
        const char* name;
        QString source;
        double start, length;
        Kind kind;
        QString text;
    };
    const Case cases[] = {
        {"negative length", source, 0, -1, Kind::emptyWindow, "The trimmed window is too short."},
        {"start past the end", source, 1.0, 1, Kind::emptyWindow, "The trimmed window is too short."},
        {"0.05 s", source, 0, 0.05, Kind::emptyWindow, "The trimmed window is too short."},
        {"no video", sound, 0, 1, Kind::noVideoTrack, "sound.m4a has no video track."},
        {"missing file", path("missing.mp4"), 0, 1, Kind::readFailed, {}},
    };
    for (const Case& c : cases) {
        // An older file is put in place first, so its absence afterwards proves that a refused
        // bake removes what was there, not merely that it wrote nothing.
        QFile stale(path("baked.mp4"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        auto result = ClipEffectsBaker::bake(c.source, c.start, c.length, {}, {}, {}, 0, {}, {}, path("baked.mp4"));
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        // An empty text means that only the kind of error is pinned for that case, not its
        // wording.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(result.error().description(), c.text) << c.name;
        }
        EXPECT_FALSE(QFile::exists(path("baked.mp4"))) << c.name;
    }

    // Baking a clip onto itself would delete it first.
    auto onto = ClipEffectsBaker::bake(source, 0, 1, {}, ClipLight{1, 0, 0, 0, 0}, {}, 0, {}, {}, source);
    ASSERT_FALSE(onto);
    EXPECT_EQ(onto.error().kind, Kind::writeFailed);
    // The refusal must come before anything is deleted, so the source has to open still.
    EXPECT_TRUE(FilmProbe::read(source).opened);
}

TEST_F(ClipEffectsBakerTest, ShutterAveragesAsManyFramesAsRateAndFrameRateAsk)
{
    const QList<SpeedSection> fast{{0, 8}};
    struct Case {
        const char* name;
        QSize size;
        int fps;
        double shutter;
        QList<SpeedSection> sections;
        int most;  // frames averaged once enough are held; 0: none
    };
    // The counts fit rate × shutter × frame rate / 30: 8 × 0.5 × 30 / 30 is 4, and 60 frames a
    // second doubles it to 8. The large frame would ask for 8 × 1 × 60 / 30 = 16 and is held to 8.
    // A closed shutter or normal speed must average nothing at all.
    const Case cases[] = {
        {"180° at 8x, 30 fps", QSize(64, 48), 30, 0.5, fast, 4},
        {"180° at 8x, 60 fps", QSize(64, 48), 60, 0.5, fast, 8},
        {"shutter closed", QSize(64, 48), 30, 0, fast, 0},
        {"normal speed", QSize(64, 48), 30, 0.5, {{0, 1}}, 0},
        {"a large frame holds at most 8", QSize(2304, 16), 60, 1, fast, 8},
    };
    for (const Case& c : cases) {
        MediaFixtures::ClipOptions options;
        options.size = c.size;
        options.frameRate = c.fps;
        options.seconds = 0.4;
        options.audioSampleRate = 0;
        // Cases that share a frame rate and width share this name, which does no harm because
        // their clips have the same options.
        const QString source = clip(QStringLiteral("%1fps-%2.mp4").arg(c.fps).arg(c.size.width()), options);
        RecordingImageOps ops;
        auto result = bakeShutter(source, c.shutter, c.sections, ops);
        ASSERT_TRUE(result) << c.name << ": " << result.error().description().toStdString();
        const QList<int> counts = averagedCounts(ops);
        if (c.most == 0) {
            EXPECT_TRUE(counts.isEmpty()) << c.name;
            continue;
        }
        // The very first frame stays sharp; then two, three … frames as they are held.
        const int frames = int(bakeFrameTimes(path("baked.mp4")).size());
        // One average is expected for each frame but the first, which has no earlier frame to mix
        // with: 0.4 s at 30 frames a second is 12 frames and so 11 averages.
        ASSERT_EQ(counts.size(), frames - 1) << c.name;
        // Sorted counts can be matched by position because they only grow until the limit: with a
        // limit of 4 they run 2, 3, 4, 4 and so on.
        for (qsizetype i = 0; i < counts.size(); ++i)
            EXPECT_EQ(counts[i], std::min(int(i) + 2, c.most)) << c.name << " frame " << i + 1;
        // At 8x the average stands in for the frame completely, so nothing is mixed back in.
        EXPECT_TRUE(ops.stepsNamed("dissolve").isEmpty()) << c.name;
    }
}

TEST_F(ClipEffectsBakerTest, AtOneAndAHalfTimesTheAverageIsMixedInAtHalf)
{
    MediaFixtures::ClipOptions options;
    options.seconds = 0.3;
    options.audioSampleRate = 0;
    const QString source = clip("source.mp4", options);
    RecordingImageOps ops;
    ASSERT_TRUE(bakeShutter(source, 1, {{0, 1.5}}, ops));
    const auto dissolves = ops.stepsNamed("dissolve");
    // The clip has three frames at 10 a second, and the first has nothing before it to average,
    // which leaves two dissolves.
    ASSERT_EQ(dissolves.size(), 2);
    for (const auto& step : dissolves)
        EXPECT_DOUBLE_EQ(step.values.value(0), 0.5);
}

TEST_F(ClipEffectsBakerTest, RealFramesAreAveraged)
{
    // 10 fps, 180° at 8x: two frames a frame, so each frame shows the mean of itself and the one before.
    const QString source = clip("source.mp4");
    const QString baked = path("baked.mp4");
    ASSERT_TRUE(ClipEffectsBaker::bake(source, 0, 1, {}, {}, {}, 0.5, {}, QList<SpeedSection>{{0, 8}}, baked));
    // The first frame has no predecessor and must keep its own grey. The margin of 6 here and
    // below allows for the loss in encoding.
    EXPECT_NEAR(bakeGrey(baked, 0), MediaFixtures::frameGrey(0), 6);
    EXPECT_NEAR(bakeGrey(baked, 0.5), (MediaFixtures::frameGrey(4) + MediaFixtures::frameGrey(5)) / 2.0, 6);
}

TEST_F(ClipEffectsBakerTest, KeepsTheRotationAsATag)
{
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    options.size = QSize(64, 48);
    const QString source = clip("turned.mp4", options);
    ASSERT_TRUE(ClipEffectsBaker::bake(source, 0, 1, {}, ClipLight{0.5, 0, 0, 0, 0}, {}, 0, {}, {}, path("baked.mp4")));
    const auto info = Media::probe(path("baked.mp4"));
    ASSERT_TRUE(info && info->firstVideo());
    EXPECT_EQ(info->firstVideo()->rotation, 90);
    // The pixels must stay unturned at 64 × 48. If they were turned as well as tagged, a player
    // would turn the picture twice.
    EXPECT_EQ(info->firstVideo()->codedSize, QSize(64, 48));
}

TEST_F(ClipEffectsBakerTest, AStopEndsTheBakeWithinAFrameAndLeavesNothing)
{
    MediaFixtures::ClipOptions options;
    options.audioSampleRate = 0;
    const QString source = clip("source.mp4", options);
    // Set only after the first clip is written, so just the long clip has 10 s, which is 100
    // frames.
    options.seconds = 10;
    const QString longer = clip("long.mp4", options);

    std::stop_source early;
    early.request_stop();
    RecordingImageOps ops;
    auto result = bakeShutter(source, 0, {}, ops, early.get_token());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::cancelled);

    // Stopped while the third frame is being looked at: only frames already on their way are
    // finished, none is decoded after the stop.
    std::stop_source midway;
    RecordingImageOps counting;
    // Frames are looked at on several threads, so the counter is atomic; each increment gives a
    // different number and exactly one call sees 3.
    std::atomic<int> looked = 0;
    counting.onStep = [&](const RecordingImageOps::Step&) {
        if (++looked == 3)
            midway.request_stop();
    };
    result = ClipEffectsBaker::bake(longer, 0, 10, {}, ClipLight{1, 0, 0, 0, 0}, {}, 0, {}, {}, path("baked.mp4"),
                                    counting, midway.get_token());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, Kind::cancelled);
    // A bake that ignored the stop would look at all 100 frames, so a lower count shows that it
    // ended early.
    EXPECT_LT(looked.load(), 100);
    // Only the two sources may remain: neither the bake stopped before it began nor the one
    // stopped midway leaves a partial film.
    EXPECT_EQ(files(), (QStringList{"long.mp4", "source.mp4"}));
}

}  // namespace
