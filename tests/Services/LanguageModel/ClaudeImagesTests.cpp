/*
 * Checks how photos and clips become the small JPEGs a language model is shown: which moment of a
 * clip is taken, how pictures are turned and scaled, which items drop out and how a long listing
 * is sampled. Tests that need media write it into the fixture's folder, run it through
 * ClaudeImages and decode the returned bytes to measure them. The last test goes through
 * ClaudeOrderer::candidates instead, to pin the tolerance used there.
 */
#include "Platform/SecurityScope.h"
#include "Services/LanguageModel/ClaudeImages.h"
#include "Services/LanguageModel/ClaudeOrderer.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

ProjectPhoto item(const QString& path, MediaKind kind = MediaKind::still)
{
    return ProjectPhoto::make(path, kind);
}

QImage decoded(const QByteArray& jpeg)
{
    return QImage::fromData(jpeg, "JPG");
}

constexpr double imagesTolerance = ClaudeImages::standardTolerance;

class ClaudeImagesTest : public MediaFixtures::ClipFolderTest {
protected:
    // A clip looked at 1.3 s in, 0.4 s past its last frame (0.9 s): close enough only for a
    // tolerance of more than 0.4 s.
    ProjectPhoto lateLookedClip()
    {
        MediaFixtures::ClipOptions options;
        options.audioSampleRate = 0;
        ProjectPhoto late = item(clip("late.mp4", options), MediaKind::video);
        // With no trim length the still is taken 0.7 s after the trim start, so 0.6 + 0.7 gives
        // the 1.3 s.
        late.clip.trimStart = 0.6;
        return late;
    }
};

}  // namespace

TEST(ClaudeImages, AClipIsLookedAtInsideItsWindow)
{
    // The expected times fit 35 % of the trim length, but at least 0.3 s, added to the trim start:
    // 10 s gives 2 + 3.5 = 5.5, while 0.5 s would give only 0.175 and is raised to 0.3. Without a
    // length the offset is 0.7 s. A negative result is held at 0, as with -5 + 0.7.
    const struct {
        double trimStart;
        std::optional<double> trimLength;
        double seconds;
    } cases[] = {
        {2, std::nullopt, 2.7}, {2, 10, 5.5}, {2, 0.5, 2.3}, {0, 0, 0.3}, {-5, std::nullopt, 0}, {-5, 2, 0},
    };
    for (const auto& c : cases) {
        ProjectPhoto photo = item(QStringLiteral("/clip.mov"), MediaKind::video);
        photo.clip.trimStart = c.trimStart;
        photo.clip.trimLength = c.trimLength;
        EXPECT_DOUBLE_EQ(ClaudeImages::videoStillSeconds(photo), c.seconds) << c.trimStart;
    }
}

TEST_F(ClaudeImagesTest, StillsAndClipsBecomeUprightThumbnailsAndUnreadableItemsAreLeftOut)
{
    const QString turned = MediaFixtures::writeJpeg(path("turned.jpg"), QSize(400, 200), 6);
    QFile broken(path("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    broken.close();
    MediaFixtures::ClipOptions options;
    options.rotation = 90;
    options.audioSampleRate = 0;
    ProjectPhoto video = item(clip("turned.mp4", options), MediaKind::video);
    video.clip.trimStart = 0.1;
    video.clip.trimLength = 0.4;  // looked at 0.3 s into the window: frame 4
    ProjectPhoto past = item(clip("short.mp4", options), MediaKind::video);
    past.clip.trimStart = 5;  // past the clip's end: no still near it
    // Readable and unreadable items alternate, so the checks below also show that the entries keep
    // the listing's order and that one failure does not stop the items after it.
    const QList<ProjectPhoto> photos{item(turned),          item(path("broken.jpg")), video,
                                     item(path("gone.jpg")), past,                     item(path("gone.mp4"), MediaKind::video)};

    const QList<ImageEntry> entries =
        ClaudeImages::prepare(photos, FileRef::make(m_dir.path()), 12, 100, imagesTolerance);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].photo, photos[0]);
    // The 400x200 picture is turned to 200x400 before its longer side is cut to 100, hence 50x100.
    EXPECT_EQ(decoded(entries[0].jpeg).size(), QSize(50, 100));
    EXPECT_EQ(entries[1].photo, video);
    const QImage still = decoded(entries[1].jpeg);
    EXPECT_EQ(still.size(), QSize(48, 64));
    // Row 50 exists only in the upright 48x64 still, not in a 64x48 one. The margin of 12 grey
    // levels allows for lossy video and JPEG coding.
    EXPECT_NEAR(qGray(still.pixel(30, 50)), MediaFixtures::frameGrey(4), 12);
    EXPECT_EQ(SecurityScope::openAccessCount(m_dir.path()), 0);
}

TEST_F(ClaudeImagesTest, HeicStillsAreReadToo)
{
    const QString heic = MediaFixtures::writeHeic(path("h.heic"), QSize(64, 48));
    if (heic.isEmpty())
        GTEST_SKIP() << "no HEVC encoder to make the fixture";
    const auto jpeg = ClaudeImages::downsampledJPEG(heic, 32, 0.6);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(decoded(*jpeg).size(), QSize(32, 24));
    EXPECT_EQ(ClaudeImages::downsampledJPEG(path("missing.heic"), 32, 0.6), std::nullopt);
}

TEST_F(ClaudeImagesTest, ASampleIsSpreadOverTheWholeListing)
{
    QList<ProjectPhoto> photos;
    for (int i = 0; i < 10; ++i)
        photos.append(item(MediaFixtures::writeJpeg(path(QStringLiteral("%1.jpg").arg(i)), QSize(8, 8))));
    QList<ProjectPhoto> taken;
    for (const ImageEntry& entry : ClaudeImages::prepare(photos, std::nullopt, 4, 64, imagesTolerance))
        taken.append(entry.photo);
    // Four out of ten steps by 2.5 and cuts the fraction: 0, 2.5, 5 and 7.5 become photos 0, 2, 5
    // and 7. Taking the first four would hide the end of the listing from the model.
    EXPECT_EQ(taken, (QList<ProjectPhoto>{photos[0], photos[2], photos[5], photos[7]}));
    EXPECT_EQ(ClaudeImages::prepare(photos, std::nullopt, 10, 64, imagesTolerance).size(), 10);
    EXPECT_TRUE(ClaudeImages::prepare(photos, std::nullopt, 0, 64, imagesTolerance).isEmpty());

    // A folder that cannot be opened still lets the files be read where they are.
    EXPECT_EQ(ClaudeImages::prepare(photos, FileRef::make(path("no-such-folder")), 2, 64, imagesTolerance).size(),
              2);
    EXPECT_EQ(SecurityScope::openAccessCount(path("no-such-folder")), 0);

    // The stop is requested before the call, so the empty result comes from the token alone; the
    // same ten photos all came through above.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(ClaudeImages::prepare(photos, std::nullopt, 10, 64, imagesTolerance, stop.get_token()).isEmpty());
}

TEST_F(ClaudeImagesTest, AClipsStillIsTakenWithinTheToleranceAsked)
{
    const QList<ProjectPhoto> photos{lateLookedClip()};
    EXPECT_TRUE(ClaudeImages::prepare(photos, std::nullopt, 1, 64, 0.3).isEmpty());
    EXPECT_EQ(ClaudeImages::prepare(photos, std::nullopt, 1, 64, 0.5).size(), 1);
    EXPECT_FALSE(ClaudeImages::frameJPEG(photos[0].path, 1.3, 64, 0.3));
    const auto frame = ClaudeImages::frameJPEG(photos[0].path, 1.3, 64, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(decoded(*frame).size(), QSize(64, 48));
}

// The walkthrough orderer's pictures serve the move suggester and the tagger too: half a second
// either side of a clip's time.
TEST_F(ClaudeImagesTest, TheOrderersCandidatesTakeAClipsStillWithinHalfASecond)
{
    Project project = Project::make(QStringLiteral("Elm"), QString());
    project.photos.append(lateLookedClip());
    const QList<ImageEntry> entries = ClaudeOrderer::candidates(project);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(decoded(entries[0].jpeg).size(), QSize(64, 48));
}
