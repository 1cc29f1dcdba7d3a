/*
 * Tests how a set of photos and clips is judged portrait, landscape, mixed or unknown. The verdict
 * and the even sampling are checked on plain values first; then real JPEGs and clips are generated
 * in a temporary root and measured in their displayed shape. The last tests run the whole path
 * from sample to measurement to verdict, together with what happens to items that are missing,
 * broken, without a picture or blocking. Measuring and judging stay apart: an item without a size
 * simply adds nothing to the verdict.
 */
#include "Platform/SecurityScope.h"
#include "Support/MediaInspector.h"
#include "support/MediaFixtures.h"
#include "support/NamedPipe.h"
#include "support/TempAppRoot.h"

#include <gtest/gtest.h>

namespace {

using MediaInspector::Orientation;

// Expands counted groups into a flat list: {{6, tall}, {4, wide}} becomes ten entries. The
// elements are optional because verdict also takes items that could not be measured.
QList<std::optional<QSizeF>> sizes(std::initializer_list<std::pair<int, QSizeF>> groups)
{
    QList<std::optional<QSizeF>> out;
    for (const auto& [count, size] : groups)
        for (int i = 0; i < count; ++i)
            out.append(size);
    return out;
}

// Both have a ratio of 1.6 between their sides, well past the 1.1 that separates a clear shape
// from a near-square one.
const QSizeF wide(1600, 1000);
const QSizeF tall(1000, 1600);

TEST(MediaInspectorVerdictTest, sharesAndThresholds)
{
    // Shares are taken among the clearly shaped items only. In the near-square case three of five
    // sizes have a ratio of 1.08 or less and drop out, so the two tall ones are 2 of 2 and not 2
    // of 5. Six of ten is enough for a verdict, five of ten is not. The 1.1 limit is exclusive:
    // 1100 by 1000 does not count, 1101 does. A size with a zero or negative side is treated like
    // an unmeasured one.
    const struct {
        const char* name;
        QList<std::optional<QSizeF>> sizes;
        Orientation expected;
    } cases[] = {
        {"ten landscape", sizes({{10, wide}}), Orientation::landscape},
        {"six of ten portrait", sizes({{6, tall}, {4, wide}}), Orientation::portrait},
        {"five and five", sizes({{5, tall}, {5, wide}}), Orientation::mixed},
        {"near-square counts for neither", sizes({{1, {1000, 1080}}, {2, {1080, 1080}}, {2, tall}}), Orientation::portrait},
        {"only near-square", sizes({{3, {1080, 1080}}, {1, {1000, 1080}}}), Orientation::unknown},
        {"exactly 1.1 is not portrait", sizes({{1, {1000, 1100}}}), Orientation::unknown},
        {"just over 1.1 is portrait", sizes({{1, {1000, 1101}}}), Orientation::portrait},
        {"unmeasured and empty count for nothing", {std::nullopt, QSizeF(0, 100), QSizeF(100, -1)}, Orientation::unknown},
        {"nothing", {}, Orientation::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaInspector::verdict(c.sizes), c.expected) << c.name;
}

TEST(MediaInspectorSampleTest, evenlySpread)
{
    const QList<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // The step is 20 ÷ 4 = 5, starting at the first item, so the end of the list is not itself a
    // fixed sample point.
    EXPECT_EQ(MediaInspector::evenSample(items, 4), (QList<int>{0, 5, 10, 15}));
    // A broken step is rounded down after multiplying: 7 ÷ 3 gives positions 0, 2.33 and 4.67,
    // hence 0, 2 and 4.
    EXPECT_EQ(MediaInspector::evenSample(items.mid(0, 7), 3), (QList<int>{0, 2, 4}));
    // Asking for more than there is returns the whole list in order, without repeats.
    EXPECT_EQ(MediaInspector::evenSample(items.mid(0, 3), 10), items.mid(0, 3));
    EXPECT_TRUE(MediaInspector::evenSample(items, 0).isEmpty());
    // The step n ÷ count is taken first, as a real, and then multiplied: 30 ÷ 22 × 11 falls just
    // short of 15.
    QList<int> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.append(i);
    // Whole-number arithmetic, 30 × 11 ÷ 22, would give exactly 15 and pick another item.
    EXPECT_EQ(MediaInspector::evenSample(thirty, 22).at(11), 14);
}

class MediaInspectorFilesTest : public ::testing::Test {
protected:
    QString at(const QString& name) const { return m_root.filePath(name); }
    // An orientation of 0 leaves the stored shape as the displayed one; the tests below rely on it
    // for upright pictures.
    MediaInspector::Item still(const QString& name, QSize size, int orientation = 0)
    {
        return {MediaFixtures::writeJpeg(at(name), size, orientation), MediaKind::still};
    }
    MediaInspector::Item clip(const QString& name, QSize size, int rotation = 0)
    {
        MediaFixtures::ClipOptions options;
        options.size = size;
        options.rotation = rotation;
        options.seconds = 0.3;
        return {MediaFixtures::writeClip(at(name), options), MediaKind::video};
    }

    // GoogleTest builds a new fixture for each test, so tests can reuse file names without meeting
    // each other's files.
    TempAppRoot m_root;
};

TEST_F(MediaInspectorFilesTest, orientedSizesOfStillsAndClips)
{
    // EXIF orientation 6 is a quarter turn and swaps the sides, 400 × 300 to 300 × 400;
    // orientation 3 is a half turn and keeps them.
    EXPECT_EQ(MediaInspector::orientedSize(still(QStringLiteral("o6.jpg"), QSize(400, 300), 6)), QSizeF(300, 400));
    EXPECT_EQ(MediaInspector::orientedSize(still(QStringLiteral("o3.jpg"), QSize(400, 300), 3)), QSizeF(400, 300));
    EXPECT_EQ(MediaInspector::orientedSize(clip(QStringLiteral("phone.mp4"), QSize(64, 48), 90)), QSizeF(48, 64));

    MediaFixtures::ClipOptions voice;
    // An invalid size asks the fixture for a clip without a picture.
    voice.size = QSize();
    const QString audioOnly = MediaFixtures::writeClip(at(QStringLiteral("voice.mp4")), voice);
    // orderedSize gives the same empty answer for a clip without a picture and for a missing file;
    // measuredSize and survey are what tell them apart.
    EXPECT_FALSE(MediaInspector::orientedSize({audioOnly, MediaKind::video}));
    EXPECT_FALSE(MediaInspector::orientedSize({at(QStringLiteral("gone.jpg")), MediaKind::still}));
}

TEST_F(MediaInspectorFilesTest, namedPipesHaveNoSizeAndAreNeverWaitedOn)
{
    // Opening a named pipe for reading normally blocks until someone opens it for writing, and
    // nobody does here. The time limit turns such a hang into a failed check.
    const NamedPipe movie(at(QStringLiteral("x.mp4")));
    const NamedPipe still(at(QStringLiteral("x.jpg")));
    ASSERT_TRUE(movie.made() && still.made());
    std::optional<QSizeF> movieSize, stillSize;
    EXPECT_TRUE(movie.returnsWithin(std::chrono::seconds(5), [&] { movieSize = MediaInspector::orientedSize({movie.path(), MediaKind::video}); }));
    EXPECT_TRUE(still.returnsWithin(std::chrono::seconds(5), [&] { stillSize = MediaInspector::orientedSize({still.path(), MediaKind::still}); }));
    // Both optionals start out empty, so these two checks mean something only together with the
    // ones above that the calls returned.
    EXPECT_FALSE(movieSize);
    EXPECT_FALSE(stillSize);
}

TEST_F(MediaInspectorFilesTest, dominantOrientationMeasuresTheSampleUnderScopedAccess)
{
    // As displayed, the first three are portrait: 300 × 400, 48 × 64 and 30 × 40. One is landscape
    // and the missing one has no size, so portrait has 3 of the 4 measured.
    QList<MediaInspector::Item> items{
        still(QStringLiteral("p1.jpg"), QSize(400, 300), 6),
        clip(QStringLiteral("p2.mp4"), QSize(64, 48), 90),
        still(QStringLiteral("p3.jpg"), QSize(30, 40)),
        still(QStringLiteral("l1.jpg"), QSize(40, 30)),
        {at(QStringLiteral("missing.jpg")), MediaKind::still},
    };
    const FileRef folder = FileRef::make(m_root.path());
    EXPECT_EQ(MediaInspector::dominantOrientation(items, folder, 10), Orientation::portrait);
    // Access to the folder is opened for the measuring and must be balanced by the time the call
    // returns.
    EXPECT_EQ(SecurityScope::openAccessCount(folder.url()), 0);
    // From position 3 on there are just the landscape still and the missing file, so a single
    // measured item decides.
    EXPECT_EQ(MediaInspector::dominantOrientation(items.mid(3), std::nullopt, 10), Orientation::landscape);
    // A sample of zero measures nothing, which gives unknown even though the items have a clear
    // majority.
    EXPECT_EQ(MediaInspector::dominantOrientation(items, folder, 0), Orientation::unknown);
    EXPECT_EQ(MediaInspector::dominantOrientation({items.last()}, std::nullopt, 10), Orientation::unknown);

    // The overload for project photos has to reach the same verdicts from the same paths and
    // kinds.
    QList<ProjectPhoto> photos;
    for (const auto& item : items)
        photos.append(ProjectPhoto::make(item.path, item.kind));
    EXPECT_EQ(MediaInspector::dominantOrientation(photos, folder, 10), Orientation::portrait);
    EXPECT_EQ(MediaInspector::dominantOrientation(photos.mid(3), folder, 10), Orientation::landscape);
}

// An item that cannot be read counts for nothing and is named with why, apart from a clip that
// holds no picture, which is no failure.
TEST_F(MediaInspectorFilesTest, aSurveyNamesWhatItCouldNotRead)
{
    MediaFixtures::ClipOptions voice;
    voice.size = QSize();
    // This file exists and can be opened but is no clip, a different failure from the missing
    // still further down.
    const QString broken = m_root.writeFile(QStringLiteral("broken.mp4"), QByteArray(4096, 'x'));
    const QList<MediaInspector::Item> items{
        clip(QStringLiteral("p1.mp4"), QSize(64, 48), 90),
        {broken, MediaKind::video},
        {MediaFixtures::writeClip(at(QStringLiteral("voice.mp4")), voice), MediaKind::video},
        {at(QStringLiteral("missing.jpg")), MediaKind::still},
    };
    const MediaInspector::Survey found = MediaInspector::survey(items, std::nullopt, 10);
    EXPECT_EQ(found.orientation, Orientation::portrait);
    // The clip without a picture is absent from the two, and the order follows the items: broken
    // first, then missing.
    ASSERT_EQ(found.unread.size(), 2);
    EXPECT_EQ(found.unread.at(0).path, broken);
    EXPECT_EQ(found.unread.at(1).path, at(QStringLiteral("missing.jpg")));
    for (const MediaInspector::Unread& unread : found.unread)
        EXPECT_FALSE(unread.reason.isEmpty()) << unread.path.toStdString();
    // The result is nested: the outer part says whether reading worked, the inner one whether
    // there is a picture. The fallback is a real size, so a failed read would fail this check; it
    // passes only for a successful read that found no picture.
    EXPECT_FALSE(MediaInspector::measuredSize(items.at(2)).value_or(QSizeF(1, 1)));

    std::stop_source stopped;
    stopped.request_stop();
    // The one item passed is the missing still, which would otherwise be listed as unread. With
    // the stop requested beforehand it is not reported as a failure.
    EXPECT_TRUE(MediaInspector::survey(items.mid(3), std::nullopt, 10, stopped.get_token()).unread.isEmpty());
}

}  // namespace
