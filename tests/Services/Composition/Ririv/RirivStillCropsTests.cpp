#include "Services/Composition/Ririv/RirivStillCrops.h"

#include "Services/Composition/Job/RenderPipelineError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A still whose crops cannot be made says why in the pictures that show them, as a film's
// refusal of it then does: never a refusal without its reason.
TEST(RirivStillCropsTest, aStillThatCannotBeReadSaysWhyInItsPictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("room.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const auto crops = std::make_shared<RirivStillCrops>(path, 1200, QSize(1200, 900), RirivGrade{},
                                                         QList<RirivFrames::Cut>{RirivFrames::Cut{QRect(0, 0, 600, 900), {}}}, 720);
    const auto picture = RirivStillCrops::picture(crops, 0);
    EXPECT_TRUE(picture->image().isNull());
    EXPECT_TRUE(picture->failed());
    EXPECT_FALSE(picture->failure().isEmpty());
    EXPECT_NE(picture->failure(), RenderPipelineError::noPictureReason()) << "the reader's reason was dropped";
}
