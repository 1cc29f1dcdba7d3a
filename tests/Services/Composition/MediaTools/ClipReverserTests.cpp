/*
 * Reverses small generated clips and reads the results back to check picture order, timing,
 * rotation, refusals and cancelling. Each source frame carries its own number as black and white
 * stripes, so reverserReadBack can tell which source frame every output frame shows. The fixture
 * writes clips into a test folder, and the tests then list that folder to prove that no partial or
 * stale file remains.
 */
#include "Services/Composition/MediaTools/ClipReverser.h"

#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"
#include "Platform/Media/MediaWindowReader.h"
#include "Platform/Media/MediaWriter.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

using ClipReverser::ReverseError;

// Frame i of a reverser fixture shows i in binary as eight white or black stripes, most
// significant first, which survives compression whatever the clip's length.
constexpr int kReverserBits = 8;
// The width must divide evenly by the number of stripes; here each is 64 / 8 = 8 pixels wide.
constexpr QSize kReverserSize{64, 48};

// The defaults make one second of silent, unrotated film. The rate is a fraction so that 30000 /
// 1001 can be given exactly.
struct ReverserClip {
    int frames = 30;
    int frameRate = 30;
    int frameRateDenominator = 1;
    int rotation = 0;
    bool sound = false;
};

// Frame 5 is 00000101 in binary, so the stripes at positions 5 and 7 are white. Eight stripes hold
// 0 to 255, and a higher index loses its upper bits, so longer clips repeat their pictures.
QImage reverserCodedFrame(int index)
{
    QImage image(kReverserSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const int stripe = kReverserSize.width() / kReverserBits;
    QPainter painter(&image);
    for (int bit = 0; bit < kReverserBits; ++bit)
        if (index & (1 << (kReverserBits - 1 - bit)))
            painter.fillRect(bit * stripe, 0, stripe, image.height(), Qt::white);
    return image;
}

int reverserIndexOf(const QImage& image)
{
    const int stripe = image.width() / kReverserBits;
    int index = 0;
    // Sampling the centre of each stripe keeps clear of edges blurred by compression. Reading from
    // the left and doubling each time undoes the order in which reverserCodedFrame painted the
    // bits.
    for (int bit = 0; bit < kReverserBits; ++bit)
        index = index * 2 + (qGray(image.pixel(bit * stripe + stripe / 2, image.height() / 2)) > 128 ? 1 : 0);
    return index;
}

QString reverserWriteClip(const QString& path, const ReverserClip& clip)
{
    MediaWriterSettings settings;
    settings.videoSize = kReverserSize;
    settings.frameRate = clip.frameRate;
    settings.frameRateDenominator = clip.frameRateDenominator;
    settings.rotation = clip.rotation;
    settings.audioSampleRate = clip.sound ? 48000 : 0;
    auto writer = MediaWriter::create(path, settings);
    if (!writer)
        return {};
    for (int i = 0; i < clip.frames; ++i)
        if (!(*writer)->addFrame(reverserCodedFrame(i)))
            return {};
    if (clip.sound) {
        const double seconds = double(clip.frames) * clip.frameRateDenominator / clip.frameRate;
        // Two floats are needed for each sample time, one per channel, and the sound lasts as long
        // as the pictures: 20 frames at 30 a second need about 32000 pairs.
        std::vector<float> tone(size_t(seconds * 48000) * 2, 0.25f);
        if (!(*writer)->addAudio(tone))
            return {};
    }
    return (*writer)->finish() ? path : QString();
}

struct ReverserFrame {
    double seconds = 0;
    int index = -1;
};

// Every frame of a written film with its time and the source frame it shows, as stored.
std::vector<ReverserFrame> reverserReadBack(const QString& path)
{
    std::vector<ReverserFrame> result;
    // One reader supplies the frame times and the other the picture at each time. If either fails
    // to open, the list stays empty and the callers' size checks fail.
    auto window = MediaWindowReader::open(path);
    auto pictures = MediaFrameReader::open(path);
    if (!window || !pictures)
        return result;
    auto frames = (*window)->read(0, 1e6);
    if (!frames)
        return result;
    for (const auto& frame : *frames) {
        MediaFrameRequest request;
        request.seconds = frame.seconds();
        // One millisecond is far below the 33 ms between frames, so a neighbouring frame cannot be
        // returned in place of the wanted one.
        request.tolerance = 0.001;
        // The stripes must stay upright: with a rotation of 90 applied, they would lie across the
        // picture and the index would be misread.
        request.storedOrientation = true;
        auto image = (*pictures)->frame(request);
        // A frame that cannot be decoded keeps its place with index -1, so the frame count stays
        // right and the index comparison fails.
        result.push_back({frame.seconds(), image ? reverserIndexOf(*image) : -1});
    }
    return result;
}

class ClipReverserTest : public MediaFixtures::ClipFolderTest {
protected:
    QString source(const ReverserClip& clip, const QString& name = QStringLiteral("source.mp4"))
    {
        const QString made = reverserWriteClip(path(name), clip);
        // This has to be a non-fatal check, because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(made.isEmpty()) << "fixture clip " << name.toStdString();
        return made;
    }
};

}  // namespace

TEST_F(ClipReverserTest, WritesTheWindowLastFrameFirstAtTheSourceSpacing)
{
    struct Case {
        const char* name;
        ReverserClip clip;
        double start;
        double length;
        int first;  // the window's first source frame
        int last;   // its last
    };
    const ReverserClip thirty{.frames = 105};
    const ReverserClip ntsc{.frames = 75, .frameRate = 30000, .frameRateDenominator = 1001};
    // The window includes its start but not its end: 0.3 s from 0 stops at frame 8, since frame 9
    // lies at 0.3. Likewise 0.5004 s from 1.0 just takes in frame 45 at 1.5, which makes 16
    // frames. A start of 0.51 skips frame 15 at 0.5 and begins with 16. A negative start moves to
    // 0 without shortening the length.
    const Case cases[] = {
        {"three seconds", thirty, 0.5, 3.0, 15, 104},
        {"1.2 s in three chunks", thirty, 0.0, 1.2, 0, 35},
        {"a hair over one chunk keeps its first frame", thirty, 1.0, 0.5004, 30, 45},
        {"a start between frames", thirty, 0.51, 1.0, 16, 45},
        {"a negative start counts as 0", thirty, -1.0, 0.3, 0, 8},
        {"held inside the clip", thirty, 3.0, 10.0, 90, 104},
        {"29.97 frames a second", ntsc, 0.0, 2.0, 0, 59},
    };
    // Each fixture clip is written once and shared by the cases that read it.
    const QString thirtyClip = source(thirty, QStringLiteral("thirty.mp4"));
    const QString ntscClip = source(ntsc, QStringLiteral("ntsc.mp4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString clip = c.clip.frameRateDenominator == 1 ? thirtyClip : ntscClip;
        const QString out = path(QStringLiteral("reversed.mp4"));
        const auto reversed = ClipReverser::reverse(clip, c.start, c.length, out);
        ASSERT_TRUE(reversed) << reversed.error().description().toStdString();

        const double step = double(c.clip.frameRateDenominator) / c.clip.frameRate;
        const auto frames = reverserReadBack(out);
        ASSERT_EQ(int(frames.size()), c.last - c.first + 1);
        for (size_t k = 0; k < frames.size(); ++k) {
            // Output frame 0 must show the window's last source frame, and each later one the
            // frame before it. Times start again from 0 whatever the window's start.
            EXPECT_EQ(frames[k].index, c.last - int(k)) << "output frame " << k;
            EXPECT_NEAR(frames[k].seconds, double(k) * step, 0.001) << "output frame " << k;
        }
        const FilmProbe::Facts facts = FilmProbe::read(out);
        EXPECT_TRUE(facts.h264High);
        EXPECT_FALSE(facts.hasAudio);
        EXPECT_NEAR(facts.duration, double(frames.size()) * step, 0.01);
        // The listing is also a check for leftovers: besides the two fixtures only the finished
        // film may be there. The output name is reused, so later cases replace an earlier result.
        EXPECT_EQ(files(), (QStringList{QStringLiteral("ntsc.mp4"), QStringLiteral("reversed.mp4"),
                                         QStringLiteral("thirty.mp4")}));
    }
}

TEST_F(ClipReverserTest, KeepsTheRotationAndLeavesTheSoundBehind)
{
    const QString clip = source({.frames = 20, .rotation = 90, .sound = true});
    const QString out = path(QStringLiteral("reversed.mp4"));
    ASSERT_TRUE(ClipReverser::reverse(clip, 0, 10, out));

    const auto info = Media::probe(out);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->hasAudio());
    ASSERT_TRUE(info->hasVideo());
    // The rotation travels as a property of the track while the stored picture stays 64 by 48;
    // turning the pixels as well would rotate the film twice.
    EXPECT_EQ(info->firstVideo()->rotation, 90);
    EXPECT_EQ(info->firstVideo()->naturalSize, kReverserSize);
    const auto frames = reverserReadBack(out);
    ASSERT_EQ(frames.size(), 20u);
    EXPECT_EQ(frames.front().index, 19);
    EXPECT_EQ(frames.back().index, 0);
}

TEST_F(ClipReverserTest, ReplacesAFileAlreadyAtTheDestination)
{
    const QString clip = source({.frames = 15});
    const QString out = path(QStringLiteral("reversed.mp4"));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier reversal");
    // Closing writes the old bytes to disk before the reversal starts. They are not a film, so
    // reading 15 frames back proves that the file was replaced.
    old.close();
    ASSERT_TRUE(ClipReverser::reverse(clip, 0, 1, out));
    EXPECT_EQ(reverserReadBack(out).size(), 15u);
}

TEST_F(ClipReverserTest, RefusesWhatItCannotReverseAndLeavesNothingAtTheDestination)
{
    const QString clip = source({.frames = 30});
    MediaFixtures::ClipOptions voice;
    // An empty picture size makes the fixture a clip with sound only.
    voice.size = QSize();
    const QString sound = MediaFixtures::writeClip(path(QStringLiteral("voice.m4a")), voice);
    ASSERT_FALSE(sound.isEmpty());
    const QString out = path(QStringLiteral("reversed.mp4"));
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        const char* name;
        QString source;
        double start;
        double length;
        ReverseError::Kind kind;
    };
    // The length is judged after the window is held inside the one-second clip: from 0.95 only
    // 0.05 s remains, although 1.0 was asked for.
    const Case cases[] = {
        {"window of 0.05 s", clip, 0.2, 0.05, ReverseError::Kind::emptyWindow},
        {"window past the end", clip, 1.0, 2.0, ReverseError::Kind::emptyWindow},
        {"window ending 0.05 s after its start", clip, 0.95, 1.0, ReverseError::Kind::emptyWindow},
        {"negative length", clip, 0.2, -1.0, ReverseError::Kind::emptyWindow},
        {"length not a number", clip, 0.2, nan, ReverseError::Kind::emptyWindow},
        {"sound only", sound, 0, 1, ReverseError::Kind::noVideoTrack},
        {"missing clip", path(QStringLiteral("missing.mp4")), 0, 1, ReverseError::Kind::readFailed},
        {"the clip as its own destination", clip, 0, 1, ReverseError::Kind::writeFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool inPlace = c.kind == ReverseError::Kind::writeFailed;
        const QString destination = inPlace ? clip : out;
        if (!inPlace) {
            // An old file is planted first, so the listing below shows that a refusal also clears
            // the destination. The block closes the file before the call. When the clip is its own
            // destination nothing is planted, and the source must survive.
            QFile old(out);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier reversal");
        }
        const auto reversed = ClipReverser::reverse(c.source, c.start, c.length, destination);
        ASSERT_FALSE(reversed);
        EXPECT_EQ(reversed.error().kind, c.kind);
        EXPECT_EQ(files(), (QStringList{QStringLiteral("source.mp4"), QStringLiteral("voice.m4a")}));
    }

    EXPECT_EQ(ClipReverser::reverse(sound, 0, 1, out).error().description(),
              QStringLiteral("voice.m4a has no video track to reverse."));
    EXPECT_EQ(ClipReverser::reverse(clip, 0, 0, out).error().description(),
              QStringLiteral("The trimmed window is too short to reverse."));
}

TEST_F(ClipReverserTest, AStopEndsTheReversalAndLeavesNothing)
{
    // Thirty seconds of film keep the reversal busy long enough to be stopped midway.
    const QString clip = source({.frames = 900});
    const QString out = path(QStringLiteral("reversed.mp4"));

    std::stop_source before;
    before.request_stop();
    const auto refused = ClipReverser::reverse(clip, 0, 30, out, before.get_token());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ReverseError::Kind::cancelled);
    EXPECT_EQ(files(), QStringList{QStringLiteral("source.mp4")});

    // Stopped once the writer has begun: the partial file it builds under a hidden name goes too.
    std::stop_source during;
    // This starts out as a success, so the check below passes only if the thread stored an error.
    std::expected<void, ReverseError> stopped;
    std::jthread run([&] { stopped = ClipReverser::reverse(clip, 0, 30, out, during.get_token()); });
    const auto partialExists = [&] {
        // Names that start with a dot are left out of a listing unless QDir::Hidden is given.
        const QStringList hidden = QDir(QFileInfo(out).path()).entryList({QStringLiteral(".reversed.mp4.*.quintara-render")},
                                                                         QDir::Files | QDir::Hidden);
        return !hidden.isEmpty();
    };
    // The wait is bounded at 2000 rounds of at least 1 ms, so a writer that never starts cannot
    // hang the test.
    for (int i = 0; i < 2000 && !partialExists(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    during.request_stop();
    // The thread writes `stopped`, so it may be read only after the join.
    run.join();
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind, ReverseError::Kind::cancelled);
    EXPECT_EQ(files(), QStringList{QStringLiteral("source.mp4")});
}
