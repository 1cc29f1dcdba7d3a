/*
 * Composes films from small generated clips and checks the files that come out: their length,
 * colours at chosen times, sound, tags, the bytes written for them and what is left behind after a
 * failure. The fixture gives a test one folder for clips and film and points TMPDIR at a folder
 * inside it, so stray files show up when either is listed. Clips of one or two flat colours let a
 * mean colour tell which clip, and which side of it, is on screen. Some tests also call the look
 * for damage and the freeze-frame source directly.
 */
#include "Services/Composition/Compositor/ClipCompositor.h"

#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaCompositionPlanes.h"
#include "Platform/Media/MediaDrawnSource.h"
#include "Platform/Media/MediaReadProcess.h"
#include "Platform/Tasks.h"
#include "Services/Composition/Compositor/FreezeFrameClip.h"

#include "support/AudioFixtures.h"
#include "support/ColourClips.h"
#include "support/FilmProbe.h"
#include "support/MediaFixtures.h"
#include "support/MediaShapes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSize kSize(160, 90);

// Channels are compared one by one with some room, because encoding to H.264 in 4:2:0 shifts
// colours a little and an exact match would fail.
bool near(const QColor& a, const QColor& b, int tolerance = 16)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Bytes this process has handed to write calls so far, by the kernel's own count.
qint64 composedBytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    // The −1 fails the caller's check for a count of at least 0, so a system without this file
    // gives a failed test and not a wrong sum.
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The wchar line counts what was passed to write calls, whether or not it has reached the
    // disk, and it covers the threads of the process.
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

QColor meanAt(const QString& film, double seconds, QRect area = {})
{
    return FilmProbe::meanColor(FilmProbe::frameAt(film, seconds), area);
}

// Each test has a folder for its clips and films, and a temporary folder of its own, so that
// the freeze clips written there can be seen to go.
class ClipCompositorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(tempFolder()));
        // TMPDIR belongs to the whole process. Without the old value put back in TearDown, later
        // tests would be sent to a folder that goes with m_dir.
        m_previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tempFolder()));
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for a variable that is not set, so an empty value is put
        // back by unsetting it.
        if (m_previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previousTemp);
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString tempFolder() const { return path(QStringLiteral("temp")); }
    // Hidden files are listed too, so that a partial film under a dot name would show. Folders are
    // not, which keeps the temporary folder out of the exact lists the tests compare, and sorting
    // by name fixes their order.
    QStringList filmFolder() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList tempFiles() const { return QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden); }

    QString colourClip(const QString& name, QColor left, QColor right, ColourClips::Options options = {})
    {
        const QString made = ColourClips::write(path(name), left, right, options);
        EXPECT_FALSE(made.isEmpty()) << name.toStdString();
        return made;
    }

    static ClipCompositor::Request request(const QList<QString>& paths, double crossfade, TransitionStyle style,
                                           QSize size = kSize)
    {
        ClipCompositor::Request r;
        for (const QString& p : paths) {
            ClipSource clip;
            clip.path = p;
            r.clips.append(clip);
        }
        r.crossfade = crossfade;
        r.transitionStyle = style;
        r.renderSize = size;
        return r;
    }

    QTemporaryDir m_dir;
    QByteArray m_previousTemp;
};

TEST_F(ClipCompositorTest, writesTheFilmWithItsTransitionAndTagsReplacingAnOldOne)
{
    const QString red = colourClip(QStringLiteral("red.mp4"), Qt::red, Qt::red);
    const QString blue = colourClip(QStringLiteral("blue.mp4"), Qt::blue, Qt::blue);
    // The clips last 1 s, so the film lasts 1 + 1 − 0.5 = 1.5 s, or 45 frames at 30 a second, and
    // the transition is half done at 0.75 s. A crossfade then shows half of red and half of blue,
    // a dip shows black.
    const struct {
        TransitionStyle style;
        QColor middle;  // half-way through the transition, 0.5…1 s
    } cases[] = {{TransitionStyle::crossfade, QColor(128, 0, 128)}, {TransitionStyle::dipToBlack, Qt::black}};
    for (const auto& c : cases) {
        const QString film = path(QStringLiteral("film.mp4"));
        // Opening for writing empties the file, so the second round too starts from three old
        // bytes and not from the first round's film.
        QFile old(film);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const auto composed = ClipCompositor::compose(request({red, blue}, 0.5, c.style), film);
        // gtest evaluates the message only when the check fails, so error() is not read on a
        // composed film.
        ASSERT_TRUE(composed) << composed.error().description().toStdString();

        const FilmProbe::Facts facts = FilmProbe::read(film);
        EXPECT_TRUE(facts.h264High && facts.yuv420p && facts.bt709 && facts.indexFirst);
        EXPECT_EQ(facts.size, kSize);
        EXPECT_NEAR(facts.frameRate, 30, 0.01);
        EXPECT_EQ(facts.frames, 45);
        EXPECT_NEAR(facts.duration, 1.5, 0.05);
        EXPECT_FALSE(facts.hasAudio);  // the clips' own sound is never used, and nothing else was asked
        EXPECT_TRUE(near(meanAt(film, 0.2), Qt::red));
        const QColor middle = meanAt(film, 0.75);
        EXPECT_TRUE(near(middle, c.middle, 24)) << middle.name().toStdString();
        EXPECT_TRUE(near(meanAt(film, 1.3), Qt::blue));
        // The list is exact, so a partial film or a side file left beside the film fails the test.
        EXPECT_EQ(filmFolder(), (QStringList{QStringLiteral("blue.mp4"), QStringLiteral("film.mp4"), QStringLiteral("red.mp4")}));
    }
}

TEST_F(ClipCompositorTest, aFreezeTailHoldsTheLastFrameWithTheClipsFramingAndItsFileGoes)
{
    // Stored 160 × 90, red left and blue right, shown a quarter turn clockwise: red on top.
    const QString turned = colourClip(QStringLiteral("turned.mp4"), Qt::red, Qt::blue, {.rotation = 90});
    // The render size has the turned shape, so the whole picture fits and both colours can be
    // checked.
    ClipCompositor::Request r = request({turned}, 0, TransitionStyle::cut, QSize(90, 160));
    r.clips[0].freezeSec = 0.5;
    const QString film = path(QStringLiteral("film.mp4"));
    ASSERT_TRUE(ClipCompositor::compose(r, film));

    EXPECT_NEAR(FilmProbe::read(film).duration, 1.5, 0.05);
    // 0.5 s is in the motion and 1.3 s in the hold, which runs from 1 to 1.5 s. The areas stay 10
    // pixels clear of the edges and of the seam at height 80, where the colours mix.
    for (double at : {0.5, 1.3}) {
        EXPECT_TRUE(near(meanAt(film, at, QRect(10, 10, 70, 60)), Qt::red)) << at;
        EXPECT_TRUE(near(meanAt(film, at, QRect(10, 90, 70, 60)), Qt::blue)) << at;
    }
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(ClipCompositorTest, aClipLastsAsLongAsItsPictureAndItsLastFrameIsHeldHoweverSparseItsFrames)
{
    // One second of red picture with 1.6 s of sound beside it; one second of red at 2 frames a second.
    const QString longSound = colourClip(QStringLiteral("long-sound.mp4"), Qt::red, Qt::red, {.soundSeconds = 1.6});
    // The last of its frames starts at 0.5 s, so taking the frame at 1 s means reaching back half
    // a second.
    const QString sparse = colourClip(QStringLiteral("sparse.mp4"), Qt::red, Qt::red, {.frameRate = 2});
    const QString blue = colourClip(QStringLiteral("blue.mp4"), Qt::blue, Qt::blue);
    // With the sound counted, the first film would last 1.6 + 1 − 0.2 = 2.4 s; by its picture it
    // lasts 1 + 1 − 0.2 = 1.8 s. In the two held cases 1.3 s lies in the hold, from 1 to 1.5 s.
    const struct {
        const char* name;
        QList<QString> paths;
        double freeze;  // on the first clip
        double duration;
        double redAt;
        double blueAt;
    } cases[] = {
        {"sound past the picture is no footage", {longSound, blue}, 0, 1.8, 0.5, 1.3},
        {"held after a picture shorter than its sound", {longSound}, 0.5, 1.5, 1.3, -1},
        {"held after frames half a second apart", {sparse}, 0.5, 1.5, 1.3, -1},
    };
    for (const auto& c : cases) {
        ClipCompositor::Request r = request(c.paths, 0.2, TransitionStyle::crossfade);
        r.clips[0].freezeSec = c.freeze;
        const QString film = path(QStringLiteral("film.mp4"));
        const auto composed = ClipCompositor::compose(r, film);
        ASSERT_TRUE(composed) << c.name << ": " << composed.error().description().toStdString();
        EXPECT_NEAR(FilmProbe::read(film).duration, c.duration, 0.05) << c.name;
        EXPECT_TRUE(near(meanAt(film, c.redAt), Qt::red)) << c.name;
        // −1 marks the cases that have no blue clip.
        if (c.blueAt >= 0) {
            EXPECT_TRUE(near(meanAt(film, c.blueAt), Qt::blue)) << c.name;
        }
    }
}

TEST_F(ClipCompositorTest, theMusicStartsWhenAskedAndTheClipsOwnSoundIsLeftOut)
{
    MediaFixtures::ClipOptions withSound;
    withSound.size = kSize;
    withSound.seconds = 3;
    const QString clip = MediaFixtures::writeClip(path(QStringLiteral("loud.mp4")), withSound);
    const QString music = AudioFixtures::writeWav(path(QStringLiteral("music.wav")), {.seconds = 5});
    ASSERT_FALSE(clip.isEmpty() || music.isEmpty());
    ClipCompositor::Request r = request({clip}, 0, TransitionStyle::cut);
    r.sound.musicPath = music;
    r.musicStart = 1;
    const QString film = path(QStringLiteral("film.mp4"));
    ASSERT_TRUE(ClipCompositor::compose(r, film));

    EXPECT_TRUE(FilmProbe::read(film).hasAudio);
    // From 0.1 to 0.8 s the music has not started, so sound here could come only from the clip.
    EXPECT_LT(AudioFixtures::rms(film, 0.1, 0.7), 0.01);
    // From 1.5 to 1.9 s the music has been running since 1 s.
    EXPECT_GT(AudioFixtures::rms(film, 1.5, 0.4), 0.05);
}

TEST_F(ClipCompositorTest, theFilmIsWrittenOnceWithItsSoundAndTags)
{
    const QString red = colourClip(QStringLiteral("red.mp4"), Qt::red, Qt::red);
    const QString blue = colourClip(QStringLiteral("blue.mp4"), Qt::blue, Qt::blue);
    const QString music = AudioFixtures::writeWav(path(QStringLiteral("music.wav")), {.seconds = 5});
    ASSERT_FALSE(music.isEmpty());
    ClipCompositor::Request r = request({red, blue}, 0.5, TransitionStyle::crossfade);
    r.sound.musicPath = music;
    r.tags = {{QStringLiteral("title"), QStringLiteral("Tour – 12 Elm Street")},
              {QStringLiteral("copyright"), QStringLiteral("© 2027 Harbor & Co")}};
    const QString film = path(QStringLiteral("film.mp4"));

    // Counted right before and right after composing, so that writing the clips and probing the
    // film stay out of the sum. Writes by other threads of the process in that time would be added
    // to it.
    const qint64 before = composedBytesWritten();
    ASSERT_GE(before, 0) << "no write count for this process";
    const auto composed = ClipCompositor::compose(r, film);
    const qint64 written = composedBytesWritten() - before;
    ASSERT_TRUE(composed) << composed.error().description().toStdString();
    // Composing can succeed with the music left out, so success alone does not show that it is in
    // the film.
    EXPECT_FALSE(composed->musicLeftOut);

    // No picture-only file, no copy under the sound, no copy to tag, no move of the index.
    const qint64 size = QFileInfo(film).size();
    // A count below the film's size would mean that the film was written where this count does not
    // see it, and the upper limit would then prove nothing.
    EXPECT_GE(written, size);
    // The allowance is fixed and not a share of the film, so a second copy of a film larger than
    // 16 KiB goes past it.
    EXPECT_LE(written, size + 16 * 1024) << "film " << size << " bytes, written " << written;
    const FilmProbe::Facts facts = FilmProbe::read(film);
    EXPECT_TRUE(facts.hasAudio);
    EXPECT_TRUE(facts.indexFirst);
    // The dash here and the © below lie outside ASCII, so they also show that tags keep such
    // characters.
    EXPECT_EQ(facts.tags.value(QStringLiteral("title")), QStringLiteral("Tour – 12 Elm Street"));
    EXPECT_EQ(facts.tags.value(QStringLiteral("copyright")), QStringLiteral("© 2027 Harbor & Co"));
    EXPECT_FALSE(facts.tags.contains(QStringLiteral("encoder")));  // no tool was named
    EXPECT_EQ(filmFolder(), (QStringList{QStringLiteral("blue.mp4"), QStringLiteral("film.mp4"), QStringLiteral("music.wav"),
                                         QStringLiteral("red.mp4")}));
}

TEST_F(ClipCompositorTest, failuresAndStopsLeaveTheOldFilmAndNoTemporaryFiles)
{
    const QString red = colourClip(QStringLiteral("red.mp4"), Qt::red, Qt::red);
    MediaFixtures::ClipOptions soundOnly;
    // An empty size makes a clip with sound and no picture.
    soundOnly.size = QSize();
    const QString voice = MediaFixtures::writeClip(path(QStringLiteral("voice.m4a")), soundOnly);
    const QString film = path(QStringLiteral("film.mp4"));
    QFile old(film);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    // Beside the film's folder, whose files are counted.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("clips"))));
    const QString damaged = MediaShapes::writeDamagedThroughout(path(QStringLiteral("clips/hall.mov")));
    ASSERT_FALSE(damaged.isEmpty());
    // Its first 18 samples zeroed: the first good picture is the key picture at 1.0 s, past the
    // half second its shot takes from its in-point.
    const QString deadStart = MediaShapes::writeDamagedAtItsStart(path(QStringLiteral("clips/porch.mov")), 60, 18);
    ASSERT_FALSE(deadStart.isEmpty());
    // Its one edit starts an hour in, past its last sample: it has no picture at any time.
    MediaShapes::EncodedClip reordered;
    reordered.options = {{"bf", "2"}};
    const QString plain = MediaShapes::encodeClip(path(QStringLiteral("clips/plain.mov")), reordered);
    ASSERT_FALSE(plain.isEmpty());
    QFile plainFile(plain);
    ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
    // The start is given in ticks, 10240 to a second, so an hour is 3600 × 10240 = 36864000.
    const QByteArray lateBytes = MediaShapes::withEditStartingAt(plainFile.readAll(), qint64(3600) * 10240);
    ASSERT_FALSE(lateBytes.isEmpty());
    const QString late = path(QStringLiteral("clips/late.mov"));
    QFile lateFile(late);
    ASSERT_TRUE(lateFile.open(QIODevice::WriteOnly) && lateFile.write(lateBytes) == lateBytes.size());
    lateFile.close();
    const QString notAClip = path(QStringLiteral("clips/notes.mp4"));
    QFile notes(notAClip);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("not a clip") == 10);
    notes.close();
    ClipCompositor::Request shortShot = request({red, deadStart}, 0.2, TransitionStyle::crossfade);
    // Ends the shot at 0.5 s, before the damage ends at 1.0 s, which is 30 pictures at 30 a
    // second.
    shortShot.clips[1].maxDuration = 0.5;

    ClipCompositor::Request held = request({red, red}, 0.2, TransitionStyle::crossfade);
    // The hold gives the stopped cases a freeze to clear away as well as a film.
    held.clips[0].freezeSec = 1;
    // A stop request cannot be taken back, and the callback below makes one on any progress. The
    // case that uses this source therefore has to be the first to report progress; the refused
    // ones before it draw no frame.
    std::stop_source stopLater;
    std::stop_source stopNow;
    stopNow.request_stop();
    const struct {
        const char* name;
        ClipCompositor::Request request;
        std::stop_token stop;
        QString description;
    } cases[] = {
        {"no video", request({red, voice}, 0.2, TransitionStyle::crossfade), {}, QStringLiteral("Clip voice.m4a has no video track.")},
        // Refused before its first frame is drawn, not part way with a library's words.
        {"a clip with no good picture", request({red, damaged}, 0.2, TransitionStyle::crossfade), {},
         QStringLiteral("Export failed: hall.mov has no usable footage at the chosen in-point: its pictures are damaged "
                        "from 0.0 s on")},
        // Named by its file's name, not by the folder the library keeps it in.
        {"a file that is no clip", request({red, notAClip}, 0.2, TransitionStyle::crossfade), {},
         QStringLiteral("Export failed: Could not open “notes.mp4”: it is not a clip or a sound file this program reads")},
        {"a clip whose edit list gives no picture", request({red, late}, 0.2, TransitionStyle::crossfade), {},
         QStringLiteral("Export failed: Could not open “late.mov”: its edit list starts after its last picture")},
        {"a clip with no good picture in its shot", shortShot, {},
         QStringLiteral("Export failed: porch.mov has no usable footage at the chosen in-point: its pictures are damaged "
                        "from 0.0 s to 1.0 s (30 pictures), and none from the in-point to the end of its shot is whole")},
        {"stopped before", held, stopNow.get_token(), QStringLiteral("Cancelled")},
        {"stopped while drawing", held, stopLater.get_token(), QStringLiteral("Cancelled")},
    };
    for (const auto& c : cases) {
        int framesTold = 0;
        const auto told = [&](double) {
            ++framesTold;
            stopLater.request_stop();
        };
        const auto composed = ClipCompositor::compose(c.request, film, told, c.stop);
        ASSERT_FALSE(composed) << c.name;
        // A default token has no stop source behind it, so stop_possible() is false for the rows
        // with an empty stop field, which are the refusals.
        if (!c.stop.stop_possible()) {
            EXPECT_EQ(framesTold, 0) << c.name;  // refused before any frame is drawn
        }
        EXPECT_EQ(composed.error().description(), c.description) << c.name;
        // Checked both ways: the flag is set for the two stops and clear for the refusals.
        EXPECT_EQ(composed.error().isCancelled(), c.description == QStringLiteral("Cancelled")) << c.name;
        EXPECT_EQ(filmFolder(), (QStringList{QStringLiteral("film.mp4"), QStringLiteral("red.mp4"), QStringLiteral("voice.m4a")}))
            << c.name;
        // The file is opened again by its name, so this reads whatever now stands at the film's
        // path. It has to be closed after each case, since an open QFile cannot be opened again.
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old")) << c.name;
        old.close();
        EXPECT_TRUE(tempFiles().isEmpty()) << c.name;
    }
}

// Damage before a shot's in-point costs the shot nothing once the clip's pictures are whole
// again: one garbled sample of HEVC that has one key picture only, as screen recorders write it,
// holds its last good picture a second at most, so a shot from 2 s is whole, in the look before
// the film's first frame and in the film, and only a shot within that second is lost to it.
TEST_F(ClipCompositorTest, damageBeforeAShotsInPointCostsItNothingOnceThePicturesAreWholeAgain)
{
    // 100 pictures at 25 a second make 4 s. With keyint=-1 no further key picture follows the
    // first, so no later one gives the decoder a fresh start after the damage.
    MediaShapes::EncodedClip oneKey;
    oneKey.encoder = "libx265";
    oneKey.frameRate = 25;
    oneKey.stretches = {MediaShapes::Stretch{QSize(160, 90), 100}};
    oneKey.options = {{"preset", "ultrafast"}, {"bf", "4"}, {"x265-params", "keyint=-1:log-level=error"}};
    const QString clip = MediaShapes::encodeClip(path(QStringLiteral("recorded.mov")), oneKey);
    ASSERT_FALSE(clip.isEmpty());
    const QList<QPair<qint64, int>> samples = MediaShapes::samplesOf(clip);
    ASSERT_GT(samples.size(), 10);
    QFile file(clip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Sample 10 belongs near 10 / 25 = 0.4 s. That is only close, because samples are stored in
    // decoding order and B-frames make it differ from the order shown.
    MediaShapes::garble(bytes, samples[10]);
    // readAll leaves the position at the end, so without seek(0) the changed bytes would go behind
    // the old ones and the damage would not be where the clip is read.
    ASSERT_TRUE(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();

    // A span is a path with its start and end in seconds. nullopt says that the shot has lost
    // nothing; otherwise the text gives the reason.
    EXPECT_EQ(ClipCompositor::lostToDamage({clip, 2.0, 3.0}), std::nullopt);
    // 0.5 to 0.9 s falls within the second after the garbled sample.
    const std::optional<QString> within = ClipCompositor::lostToDamage({clip, 0.5, 0.9});
    ASSERT_TRUE(within.has_value());
    EXPECT_TRUE(within->endsWith(QLatin1String("none from the in-point to the end of its shot is whole"))) << within->toStdString();

    ClipCompositor::Request fromTwo = request({clip}, 0, TransitionStyle::cut);
    // The same shot as the whole span above, 2.0 to 2.0 + 1.0 = 3.0 s, now put through composing.
    fromTwo.clips[0].inPoint = 2.0;
    fromTwo.clips[0].maxDuration = 1.0;
    const auto composed = ClipCompositor::compose(fromTwo, path(QStringLiteral("film.mp4")));
    EXPECT_TRUE(composed.has_value()) << composed.error().description().toStdString();
}

// Large clips are looked at for damage in reader programs: however many cores, their readers at
// once hold no more than the looks' share, two of them always, while a damaged clip among them is
// still found and small clips, decoded here, are looked at beside them.
TEST_F(ClipCompositorTest, theLookForDamageKeepsItsReadersOfLargeClipsWithinTheirShare)
{
    MediaShapes::EncodedClip encoded;
    encoded.encoder = "libx265";
    encoded.pixelFormat = "yuv420p10le";
    encoded.muxer = "mp4";
    encoded.stretches = {MediaShapes::Stretch{QSize(3840, 2160), 3}};
    encoded.options = {{"preset", "ultrafast"}, {"x265-params", "log-level=error"}};
    const QString large = MediaShapes::encodeClip(path(QStringLiteral("large.mp4")), encoded);
    ASSERT_FALSE(large.isEmpty());
    const QString damaged = MediaShapes::writeDamagedThroughout(path(QStringLiteral("hall.mov")));
    ASSERT_FALSE(damaged.isEmpty());
    const QString small = colourClip(QStringLiteral("red.mp4"), Qt::red, Qt::red);
    QList<ClipCompositor::ClipSpan> starts;
    for (int k = 0; k < 6; ++k) {
        const QString copy = path(QStringLiteral("large-%1.mp4").arg(k));
        ASSERT_TRUE(QFile::copy(large, copy));
        // With the path alone, the span keeps its default start and end.
        starts.append({copy});
    }
    // The damaged clip stands among the large ones and the small one comes last, so results given
    // in the order the looks finish, not the order asked, could put the damage at a wrong index.
    starts.insert(3, {damaged});
    starts.append({small});

    (void)MediaReadProcess::takeMostPictureRunsAtOnce();
    const std::vector<std::optional<QString>> lost = ClipCompositor::lostToDamage(starts);
    // 4:2:0 has 1.5 samples to a pixel, and 10 bits take two bytes a sample: 3840 × 2160 × 1.5 × 2
    // = 24883200 bytes a picture.
    const qint64 picture = qint64(3840) * 2160 * 3 / 2 * 2;
    const qint64 look = FrameBudget::clipDecoderBytes(picture, FrameBudget::kLeastReaderThreads);
    // The looks' share of memory divided by what one look holds gives the number of readers. Where
    // that comes to 0 or 1, two are still allowed, so the test also holds on a machine with few
    // cores.
    const qint64 most = std::max<qint64>(2, FrameBudget::looksShare(picture, Tasks::cores()) / look);
    EXPECT_LE(MediaReadProcess::takeMostPictureRunsAtOnce(), most);
    ASSERT_EQ(lost.size(), size_t(starts.size()));
    for (qsizetype k = 0; k < starts.size(); ++k)
        EXPECT_EQ(lost[size_t(k)].has_value(), starts[k].path == damaged) << k;
}

TEST_F(ClipCompositorTest, aHeldFrameIsTheStoredPictureAtEvenSidesAndOneThatCannotBeGrabbedFails)
{
    const QString turned = colourClip(QStringLiteral("turned.mp4"), Qt::red, Qt::blue, {.rotation = 90});
    // 4:2:0 planes halve both sides, so the sides must be even: 159 × 89 becomes 160 × 90.
    const auto held = FreezeFrameClip::source(turned, 1.0, QSize(159, 89));
    EXPECT_EQ(held->frameSize(), QSize(160, 90));
    const auto image = held->picture(0, nullptr);
    ASSERT_TRUE(image);
    // The clip's turn is applied when the film is composed, so a picture turned here as well would
    // be turned twice.
    ASSERT_EQ(image->image.size(), QSize(160, 90));  // as stored, not turned
    EXPECT_TRUE(near(FilmProbe::meanColor(image->image, QRect(10, 10, 60, 70)), Qt::red));
    EXPECT_TRUE(near(FilmProbe::meanColor(image->image, QRect(90, 10, 60, 70)), Qt::blue));
    // The planes are made for a film of 90 × 160, yet the converted frame keeps its own 160 × 90.
    const MediaCompositionPlanes planes(QSize(90, 160));
    const auto converted = held->picture(0.5, &planes);
    ASSERT_TRUE(converted && converted->planes);
    EXPECT_EQ(converted->planes->size(), QSize(160, 90));

    // At 30 frames a second 0.01 s is 0.3 of a frame and gives 1, 0.05 s is 1.5 frames and gives
    // 2, and a hold of 0 still gives one frame.
    const struct {
        double seconds;
        int frames;
    } holds[] = {{0.01, 1}, {0.05, 2}, {1, 30}, {0, 1}};
    for (const auto& h : holds)
        EXPECT_EQ(FreezeFrameClip::frameCount(h.seconds), h.frames) << h.seconds;

    // source() gives back an object even for a file that does not exist; the failure comes when
    // its picture is asked for.
    const auto missing = FreezeFrameClip::source(path(QStringLiteral("gone.mp4")), 0, kSize)->picture(0, nullptr);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().detail.startsWith(QStringLiteral("could not grab the freeze frame: ")));
}

}  // namespace
