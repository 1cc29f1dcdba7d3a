/*
 * Checks that a preview picture decodes in the background and shows the result of its latest
 * request, even when an older decode finishes later, and that the logo decoder turns down paths
 * that are not local regular files.
 */
#include "Features/Branding/BrandPreviewImage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <semaphore>

namespace BrandPreviewImageTestsCases {

FileRef fileAt(const QString& path) { return FileRef{path, std::nullopt, std::nullopt}; }

TEST(BrandPreviewImage, ASupersededDecodeIsDroppedAndAnUnchangedKeyDecodesNothing)
{
    // Holds the slow decode back until the test releases it, so the fast one finishes first on
    // every run. The image width tells them apart: 2 for slow, 3 for fast.
    const auto slowMayFinish = std::make_shared<std::binary_semaphore>(0);
    BrandPreviewImage picture([slowMayFinish](const QString& path) -> std::optional<QImage> {
        QImage image(path == "/slow.png" ? 2 : 3, 1, QImage::Format_ARGB32_Premultiplied);
        if (path == "/slow.png")
            slowMayFinish->acquire();
        return image;
    });
    QSignalSpy changed(&picture, &BrandPreviewImage::changed);
    picture.follow({fileAt("/slow.png")}, "slow");
    picture.follow({fileAt("/fast.png")}, "fast");
    // Repeats the current key, so the count stays at two decodes.
    picture.follow({fileAt("/fast.png")}, "fast");
    EXPECT_EQ(picture.decodes(), 2);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(picture.image().width(), 3);
    slowMayFinish->release();
    EXPECT_FALSE(changed.wait(300)) << "the slow, superseded result never lands";
    EXPECT_EQ(picture.image().width(), 3);
}

TEST(BrandPreviewImage, TheBoundedDecoderTakesOnlyLocalRegularFiles)
{
    // A relative path, a directory and a device are refused in turn; reading /dev/zero would never
    // reach an end.
    EXPECT_EQ(BrandPreviewImage::decodeLogo("relative/logo.png"), std::nullopt);
    EXPECT_EQ(BrandPreviewImage::decodeLogo("/"), std::nullopt);
    EXPECT_EQ(BrandPreviewImage::decodeLogo("/dev/zero"), std::nullopt);
}

}  // namespace BrandPreviewImageTestsCases
