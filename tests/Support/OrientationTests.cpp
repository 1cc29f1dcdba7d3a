/*
 * Pins the four media types with their order, labels and raw values, and the landscape test that
 * sorts photos and videos into them. Pictures and clips are generated with a stored size plus an
 * orientation or rotation, and the classifier must go by the shape as displayed. A square picture,
 * an unreadable file and a missing one all count as landscape.
 */
#include "Support/MediaClassifier.h"
#include "Support/MediaType.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(OrientationMediaTypeTest, rawValuesLabelsAndOrder)
{
    EXPECT_EQ(enumAllCases<MediaType>(), (QList<MediaType>{MediaType::horizontalPhoto, MediaType::verticalPhoto,
                                                           MediaType::horizontalVideo, MediaType::verticalVideo}));
    EXPECT_EQ(enumLabel(MediaType::horizontalPhoto), QStringLiteral("Horizontal photos"));
    EXPECT_EQ(enumLabel(MediaType::verticalVideo), QStringLiteral("Vertical video"));
    // Raw values match by exact case, and an empty one matches no type.
    EXPECT_EQ(mediaTypeFromRawValue(u"verticalPhoto"), MediaType::verticalPhoto);
    EXPECT_FALSE(mediaTypeFromRawValue(u"VerticalPhoto"));
    EXPECT_FALSE(mediaTypeFromRawValue(u""));
    // The first argument says video, the second landscape, so swapping them would still compile
    // but turn a vertical video into a horizontal photo.
    EXPECT_EQ(mediaTypeFor(true, false), MediaType::verticalVideo);
    EXPECT_EQ(mediaTypeFor(false, true), MediaType::horizontalPhoto);
}

class OrientationFilesTest : public ::testing::Test {
protected:
    QString at(const QString& name) const { return m_root.filePath(name); }
    TempAppRoot m_root;
};

TEST_F(OrientationFilesTest, photosByTheirDisplayedShape)
{
    // EXIF orientations 5 to 8 swap width and height, the lower ones do not. So 400 × 300 with 6
    // is shown as 300 × 400, portrait, and 300 × 400 with 5 becomes landscape, while 3 leaves 300
    // × 400 upright. 50 × 50 falls on the landscape side.
    const struct {
        QSize stored;
        int orientation;
        bool landscape;
    } cases[] = {
        {{400, 300}, 6, false}, {{400, 300}, 1, true}, {{400, 300}, 0, true}, {{300, 400}, 8, true},
        {{300, 400}, 0, false}, {{50, 50}, 0, true},   {{300, 400}, 3, false}, {{300, 400}, 5, true},
    };
    // Gives each case a file of its own: 0.jpg, 1.jpg and so on.
    int n = 0;
    for (const auto& c : cases) {
        const QString file = MediaFixtures::writeJpeg(at(QStringLiteral("%1.jpg").arg(n++)), c.stored, c.orientation);
        EXPECT_EQ(MediaClassifier::photoIsLandscape(file), c.landscape)
            << c.stored.width() << "x" << c.stored.height() << " orientation " << c.orientation;
    }
    QFile text(at(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("words");
    text.close();
    // Landscape is the fallback as well as a measured answer, so the result alone does not tell a
    // caller whether the file could be read.
    EXPECT_TRUE(MediaClassifier::photoIsLandscape(text.fileName()));
    EXPECT_TRUE(MediaClassifier::photoIsLandscape(at(QStringLiteral("missing.jpg"))));
}

TEST_F(OrientationFilesTest, videosByTheirDisplayedShape)
{
    // A rotation of 90 turns 64 × 48 into 48 × 64, portrait; 180 keeps the sides as they are.
    const struct {
        QSize stored;
        int rotation;
        bool landscape;
    } cases[] = {{{64, 48}, 90, false}, {{48, 64}, 0, false}, {{64, 48}, 180, true}, {{48, 48}, 0, true}};
    int n = 0;
    for (const auto& c : cases) {
        MediaFixtures::ClipOptions options;
        options.size = c.stored;
        options.rotation = c.rotation;
        options.seconds = 0.3;
        options.audioSampleRate = 0;
        const QString file = MediaFixtures::writeClip(at(QStringLiteral("%1.mp4").arg(n++)), options);
        EXPECT_EQ(MediaClassifier::videoIsLandscape(file), c.landscape) << c.stored.width() << " " << c.rotation;
    }
    MediaFixtures::ClipOptions voice;
    // Without a picture there is no shape to measure, so the fallback applies, as it does for the
    // missing clip below.
    voice.size = QSize();
    EXPECT_TRUE(MediaClassifier::videoIsLandscape(MediaFixtures::writeClip(at(QStringLiteral("voice.mp4")), voice)));
    EXPECT_TRUE(MediaClassifier::videoIsLandscape(at(QStringLiteral("missing.mp4"))));
}

}  // namespace
