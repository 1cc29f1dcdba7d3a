/*
 * Checks how film shots get their small pictures and how long narration tracks last, first through
 * static calls on one file and then through the loader's own passes. The files are generated in a
 * temporary folder, and a frame's grey level serves as its clock. A pass is started by a load call
 * and reports its end by a signal, so a test sets up its spy before the load and waits on it
 * before reading results. Pictures are kept per file and trim, which lets a later pass skip what
 * it already has.
 */
#include "Features/FilmStrip/FilmMediaLoader.h"
#include "support/AudioFixtures.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"
#include "support/PatternClips.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

ProjectPhoto loaderItem(const QString& path, MediaKind kind, double trimStart = 0)
{
    ProjectPhoto photo = ProjectPhoto::make(path, kind);
    photo.clip.trimStart = trimStart;
    return photo;
}

// A clip of 8 seconds at 10 frames a second whose frame i is grey 3 × i, so a picture tells the
// frame it came from.
QString timedClip(const QString& path)
{
    // The greys run from 0 to 3 × 79 = 237, within a byte. Steps of 3 let the encoder shift a
    // level by one without turning a frame into its neighbour.
    return PatternClips::write(path, QSize(32, 32), 10, 80, [](int i) {
        QImage frame(32, 32, QImage::Format_RGB32);
        frame.fill(QColor(3 * i, 3 * i, 3 * i));
        return frame;
    });
}

double frameSeconds(const QImage& picture)
{
    // Dividing by 3 gives the frame and by 10 the seconds: grey 150 is frame 50, so 5.0 s, and
    // grey 151 still rounds to frame 50.
    return std::round(qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) / 3.0) / 10.0;
}

class FilmMediaLoaderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(FilmMediaLoaderTest, picturesAreUprightAndAtMost220PixelsASide)
{
    const std::optional<QImage> large =
        FilmMediaLoader::picture(loaderItem(MediaFixtures::writeJpeg(path(QStringLiteral("big.jpg")), QSize(4000, 3000)), MediaKind::still));
    ASSERT_TRUE(large);
    // The longer side shrinks to 220 and the other follows: 3000 × 220 / 4000 = 165. The small
    // pictures below keep their own size, so nothing is enlarged.
    EXPECT_EQ(large->size(), QSize(220, 165));

    const std::optional<QImage> turned = FilmMediaLoader::picture(
        loaderItem(MediaFixtures::writeJpeg(path(QStringLiteral("turned.jpg")), QSize(40, 30), 6), MediaKind::still));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->size(), QSize(30, 40)) << "the orientation tag is applied";

    MediaFixtures::ClipOptions portrait;
    portrait.size = QSize(64, 48);
    portrait.rotation = 90;
    portrait.audioSampleRate = 0;
    const std::optional<QImage> upright =
        FilmMediaLoader::picture(loaderItem(MediaFixtures::writeClip(path(QStringLiteral("portrait.mp4")), portrait), MediaKind::video));
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), QSize(48, 64)) << "footage recorded on its side shows upright";
}

TEST_F(FilmMediaLoaderTest, aClipsPictureComesFromItsTrimStartOrJustAfterItsBeginning)
{
    const QString clip = timedClip(path(QStringLiteral("timed.mp4")));
    ASSERT_FALSE(clip.isEmpty());
    // The windows admit frames 47 to 53 for a trim start of 5 s, and the first five frames for an
    // untrimmed clip.
    const struct {
        double trimStart;
        double earliest;
        double latest;
    } cases[] = {{5, 4.7, 5.3}, {0, 0, 0.4}};
    for (const auto& c : cases) {
        const std::optional<QImage> picture = FilmMediaLoader::picture(loaderItem(clip, MediaKind::video, c.trimStart));
        ASSERT_TRUE(picture) << c.trimStart;
        EXPECT_GE(frameSeconds(*picture), c.earliest) << c.trimStart;
        EXPECT_LE(frameSeconds(*picture), c.latest) << c.trimStart;
    }
}

TEST_F(FilmMediaLoaderTest, aStopEndsThePictureAndLengthOfADamagedClip)
{
    const QString damaged = MediaFixtures::writeDamagedFragmentedClip(path(QStringLiteral("cut.mp4")));
    ASSERT_FALSE(damaged.isEmpty());
    // The damaged clip yields a picture and a length when left to run, which proves that the empty
    // results below come from the stop and not from the damage.
    EXPECT_TRUE(FilmMediaLoader::picture(loaderItem(damaged, MediaKind::video)));
    EXPECT_GT(FilmMediaLoader::trackSeconds(damaged), 0);
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(FilmMediaLoader::picture(loaderItem(damaged, MediaKind::video), stopped.get_token()));
    EXPECT_EQ(FilmMediaLoader::trackSeconds(damaged, stopped.get_token()), 0);
}

TEST_F(FilmMediaLoaderTest, onlyLocalRegularFilesAreReadAndAnythingElseGivesNoPictureAndNoLength)
{
    AudioFixtures::Tone tone;
    tone.seconds = 1.5;
    const QString narration = AudioFixtures::writeAac(path(QStringLiteral("vo.m4a")), tone);
    ASSERT_FALSE(narration.isEmpty());
    EXPECT_NEAR(FilmMediaLoader::trackSeconds(narration), 1.5, 0.1);

    QFile text(path(QStringLiteral("notes.m4a")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not sound");
    text.close();
    const QString jpeg = MediaFixtures::writeJpeg(path(QStringLiteral("a.jpg")), QSize(8, 8));
    // The prefixed entries built on `narration` contain the path of a recording that was just
    // measured, so it is the form of the path that is refused and not the content. The bare a.jpg
    // names a picture that was written, but without its folder.
    const QString refused[] = {
        text.fileName(),
        path(QStringLiteral("missing.m4a")),
        QStringLiteral("concat:") + narration + u'|' + narration,
        QStringLiteral("http://127.0.0.1:9/vo.m4a"),
        QStringLiteral("file:") + narration,
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-16.png"),
        QStringLiteral("a.jpg"),
    };
    for (const QString& p : refused) {
        EXPECT_EQ(FilmMediaLoader::trackSeconds(p), 0) << p.toStdString();
        EXPECT_FALSE(FilmMediaLoader::picture(loaderItem(p, MediaKind::still))) << p.toStdString();
        EXPECT_FALSE(FilmMediaLoader::picture(loaderItem(p, MediaKind::video))) << p.toStdString();
    }

    const NamedPipe pipe(path(QStringLiteral("fifo.m4a")));
    ASSERT_TRUE(pipe.made());
    // Opening a pipe for reading can wait for a writer without end, so the calls run under a 5 s
    // limit. The starting values are wrong answers on purpose: unless the calls run and overwrite
    // them, the checks below fail.
    double seconds = -1;
    bool pictured = true;
    EXPECT_TRUE(pipe.returnsWithin(5s, [&] {
        seconds = FilmMediaLoader::trackSeconds(pipe.path());
        pictured = FilmMediaLoader::picture(loaderItem(pipe.path(), MediaKind::video)).has_value() ||
                   FilmMediaLoader::picture(loaderItem(pipe.path(), MediaKind::still)).has_value();
    }));
    EXPECT_EQ(seconds, 0);
    EXPECT_FALSE(pictured);
}

TEST_F(FilmMediaLoaderTest, aPassMakesMissingPicturesOnlyAndANewFileOrTrimShowsAnew)
{
    FilmMediaLoader loader;
    QSignalSpy ended(&loader, &FilmMediaLoader::thumbPassEnded);
    QSignalSpy changed(&loader, &FilmMediaLoader::thumbsChanged);
    ProjectPhoto still = loaderItem(MediaFixtures::writeJpeg(path(QStringLiteral("s.jpg")), QSize(40, 30)), MediaKind::still);
    ProjectPhoto gone = loaderItem(path(QStringLiteral("gone.jpg")), MediaKind::still);
    ProjectPhoto clip = loaderItem(timedClip(path(QStringLiteral("c.mp4"))), MediaKind::video, 5);

    loader.loadThumbs({still, gone, clip});
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_TRUE(loader.thumb(still));
    EXPECT_FALSE(loader.thumb(gone));
    ASSERT_TRUE(loader.thumb(clip));
    // The 0.31 s allows three frames of drift plus a little for rounding.
    EXPECT_NEAR(frameSeconds(*loader.thumb(clip)), 5, 0.31);
    EXPECT_TRUE(loader.isMissing(gone));
    EXPECT_FALSE(loader.isMissing(still));
    EXPECT_EQ(changed.count(), 3) << "the missing file is told, then each picture";

    loader.loadThumbs({clip, still, gone}, true);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(changed.count(), 3) << "a moved shot decodes nothing again";

    // Pictures are looked up by trim start as well as by file, so a changed trim hides the old
    // picture at once, before a pass has run. The next pass also tries the missing file again,
    // which exists by then.
    clip.clip.trimStart = 2;
    EXPECT_FALSE(loader.thumb(clip)) << "a new trim does not show the old picture";
    MediaFixtures::writeJpeg(gone.path, QSize(20, 20));
    loader.loadThumbs({clip, still, gone});
    ASSERT_TRUE(ended.wait(20000));
    ASSERT_TRUE(loader.thumb(clip));
    EXPECT_NEAR(frameSeconds(*loader.thumb(clip)), 2, 0.31);
    EXPECT_TRUE(loader.thumb(gone)) << "a file that came back is pictured by the next pass";
    EXPECT_FALSE(loader.isMissing(gone));
}

TEST_F(FilmMediaLoaderTest, onlyTheNarrationPassForTheCurrentPathsPublishes)
{
    AudioFixtures::Tone tone;
    tone.seconds = 1;
    const QString first = AudioFixtures::writeAac(path(QStringLiteral("a.m4a")), tone);
    const QString second = AudioFixtures::writeAac(path(QStringLiteral("b.m4a")), tone);
    FilmMediaLoader loader;
    QSignalSpy ended(&loader, &FilmMediaLoader::durationPassEnded);

    loader.loadDurations({first});
    // This call replaces the first pass. Its list names one path twice and adds a missing one, so
    // the table ends with two keys: the duplicate folds into one, and the missing file is recorded
    // as 0 s.
    loader.loadDurations({second, second, path(QStringLiteral("missing.m4a"))});
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(loader.voDurations().keys().size(), 2);
    EXPECT_NEAR(loader.voDurations().value(second), 1, 0.1);
    // The default of -1 separates a track recorded with length 0 from one that has no entry.
    EXPECT_EQ(loader.voDurations().value(path(QStringLiteral("missing.m4a")), -1), 0);
    EXPECT_FALSE(loader.voDurations().contains(first)) << "the stopped pass did not publish";

    // An empty list still runs to its end signal, and it clears the table.
    loader.loadDurations({});
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_TRUE(loader.voDurations().isEmpty());
}
