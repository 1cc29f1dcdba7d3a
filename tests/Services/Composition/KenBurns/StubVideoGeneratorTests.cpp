/*
 * Has the generator turn a small JPEG into a clip, then probes the returned bytes as a film. The
 * fixture's helper does the round trip from request to bytes to file to probe, so its tests only
 * compare the facts read back. The other two tests need no fixture: one pins how ratio text
 * becomes a frame size, the other what error comes back for bytes that are no image.
 */
#include "Services/Composition/KenBurns/StubVideoGenerator.h"

#include "Platform/Media/MediaProbe.h"
#include "Support/AppPaths.h"
#include "support/MediaFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class StubVideoGeneratorTest : public testing::Test {
protected:
    // Gives nothing when generating or probing fails, having already recorded the failure. The
    // checks are EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one; callers must therefore assert the result before reading it.
    std::optional<MediaInfo> generate(const QString& ratio, int duration)
    {
        ClipRequest request;
        request.imageJPEGData = MediaFixtures::jpegBytes(QSize(320, 240));
        request.duration = duration;
        request.ratio = ratio;
        const auto bytes = generator.generate(request, {});
        EXPECT_TRUE(bytes) << bytes.error().description().toStdString();
        if (!bytes)
            return std::nullopt;
        // Each call reuses this name. WriteOnly empties the file first, so a shorter second clip
        // keeps no bytes of the first.
        const QString path = root.filePath(QStringLiteral("out.mp4"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*bytes);
        // Closing flushes the buffered bytes; a probe before this could see a cut-off film.
        file.close();
        auto info = Media::probe(path);
        EXPECT_TRUE(info);
        return info ? std::optional(*info) : std::nullopt;
    }

    TempAppRoot root;
    const StubVideoGenerator generator{QStringLiteral("stub"), QStringLiteral("local-zoom-1")};
};

TEST_F(StubVideoGeneratorTest, WritesAClipOfTheRequestedSizeAndLength)
{
    EXPECT_EQ(generator.providerID(), QStringLiteral("stub"));
    EXPECT_EQ(generator.modelVersion(), QStringLiteral("local-zoom-1"));

    const auto wide = generate(QStringLiteral("1280:720"), 5);
    ASSERT_TRUE(wide);
    ASSERT_TRUE(wide->firstVideo());
    EXPECT_EQ(wide->displaySize(), QSize(1280, 720));
    EXPECT_NEAR(wide->durationSeconds, 5.0, 0.1);
    EXPECT_NEAR(wide->firstVideo()->frameRate, 30.0, 0.01);

    const auto tall = generate(QStringLiteral("720:1280"), 1);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->displaySize(), QSize(720, 1280));

    // Each call's temporary file is gone once its bytes are read.
    const QStringList left = QDir(AppPaths::temporaryFolder()).entryList({QStringLiteral("stub-clip-*")});
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST(StubVideoGenerator, RatiosOtherThanTwoNumbersGiveTheWideFrame)
{
    // Only the parts that are numbers count, and there must be exactly two: "640:x:480" drops the
    // x and gives 640 × 480, while "1:2:3" keeps three and falls back to 1280 × 720. The small
    // pairs 9:16 and 16:9 give full-sized frames, not frames of 9 × 16 pixels.
    const struct {
        QString ratio;
        QSize size;
    } cases[] = {
        {QStringLiteral("720:1280"), QSize(720, 1280)},
        {QStringLiteral("9:16"), QSize(720, 1280)},
        {QStringLiteral("16:9"), QSize(1280, 720)},
        {QStringLiteral("::640::480:"), QSize(640, 480)},
        {QStringLiteral("640:x:480"), QSize(640, 480)},
        {QString(), QSize(1280, 720)},
        {QStringLiteral("wide"), QSize(1280, 720)},
        {QStringLiteral("1:2:3"), QSize(1280, 720)},
        {QStringLiteral("640"), QSize(1280, 720)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StubVideoGenerator::frameSize(c.ratio), c.size) << c.ratio.toStdString();
}

TEST(StubVideoGenerator, BytesThatAreNoImageAreABadResponse)
{
    const StubVideoGenerator generator(QStringLiteral("stub"), QStringLiteral("local-zoom-1"));
    ClipRequest request;
    request.imageJPEGData = "not a picture";
    request.duration = 1;
    const auto bytes = generator.generate(request, {});
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().kind, VideoGeneratorError::Kind::badResponse);
    // The whole text is compared, so a change of wording in the error fails here too.
    EXPECT_EQ(bytes.error().description(), QStringLiteral("Unexpected AI video response: stub could not decode image"));
}

}  // namespace
