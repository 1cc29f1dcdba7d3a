/*
 * Runs OnnxDepthModel on a small generated model that answers with brightness, so the expected map
 * follows from the picture. The first tests call the model directly for its grid, its errors and
 * use from several threads. The last goes through the shared DepthEstimator, from setting to
 * scaled map.
 */
#include "Services/Composition/Depth/OnnxDepthModel.h"

#include "Services/Composition/Depth/DepthEstimator.h"
#include "Services/Composition/Depth/ModelDepthEstimator.h"
#include "support/FakeDepthEstimator.h"
#include "support/OnnxFixtures.h"
#include "support/TempAppRoot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// Dark on the left, bright on the right.
QImage horizontalRampStill(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At width 256 the level equals x. At width 1 the divisor is held at 1, which avoids 0
            // / 0 and gives black.
            const int level = 255 * x / std::max(width - 1, 1);
            image.setPixel(x, y, qRgb(level, level, level));
        }
    return image;
}

QString writeChannelMeanModel(const TempAppRoot& root)
{
    return root.writeFile(QStringLiteral("models/mean.onnx"),
                          OnnxFixtures::channelMeanModel(OnnxDepthModel::kInputWidth, OnnxDepthModel::kInputHeight));
}

}  // namespace

TEST(OnnxDepthModelTest, anyStillIsStretchedOntoTheModelsGrid)
{
    TempAppRoot root;
    const auto model = OnnxDepthModel::load(writeChannelMeanModel(root));
    ASSERT_TRUE(model) << model.error().description().toStdString();
    // A 4:3 picture, a tall one and a single pixel all fill the same grid; the proportions are not
    // kept.
    for (const QSize size : {QSize(256, 192), QSize(30, 200), QSize(1, 1)}) {
        const auto map = (*model)->estimate(horizontalRampStill(size.width(), size.height()));
        ASSERT_TRUE(map) << map.error().description().toStdString();
        EXPECT_EQ(map->width, 518) << size.width();
        EXPECT_EQ(map->height, 392) << size.width();
        EXPECT_EQ(map->values.size(), 518 * 392) << size.width();
    }
    EXPECT_EQ((*model)->estimate(QImage()).error().kind, DepthError::Kind::noDepth);
    // The picture's left and right come out as the map's (brighter reads nearer with this model).
    const auto ramp = (*model)->estimate(horizontalRampStill(256, 192)).value();
    // Values are stored row by row, so row * 518 + column finds one: here columns 10 and 500 of
    // row 200.
    EXPECT_LT(ramp.values[200 * 518 + 10], ramp.values[200 * 518 + 500]);
    // Rows 0 and 300 agree in column 10 because the ramp changes only across, which shows that
    // rows and columns are not mixed up.
    EXPECT_FLOAT_EQ(ramp.values[10], ramp.values[300 * 518 + 10]);
}

TEST(OnnxDepthModelTest, aFileThatIsNoModelFailsToLoad)
{
    TempAppRoot root;
    for (const QString& path : {root.writeFile(QStringLiteral("junk.onnx"), "not a model"),
                                root.filePath(QStringLiteral("missing.onnx"))}) {
        const auto model = OnnxDepthModel::load(path);
        ASSERT_FALSE(model) << path.toStdString();
        EXPECT_EQ(model.error().kind, DepthError::Kind::modelFailed);
        EXPECT_FALSE(model.error().description().isEmpty());
    }
}

TEST(OnnxDepthModelTest, severalThreadsMayShareOneModel)
{
    TempAppRoot root;
    const auto model = OnnxDepthModel::load(writeChannelMeanModel(root)).value();
    const auto expected = model->estimate(horizontalRampStill(64, 48)).value();
    // Sized before the threads start: each writes only its own element, and the vector never
    // reallocates under them.
    std::vector<DepthMap> maps(4);
    {
        // Leaving this block joins the threads, so the maps are complete when compared. A failed
        // estimate leaves an empty map, which differs from the expected one.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < maps.size(); ++i)
            threads.emplace_back([&, i] { maps[i] = model->estimate(horizontalRampStill(64, 48)).value_or(DepthMap{}); });
    }
    for (const DepthMap& map : maps)
        EXPECT_EQ(map, expected);
}

TEST(OnnxDepthModelTest, theSharedEstimatorUsesTheConfiguredModelFile)
{
    TempAppRoot root;
    SharedDepthEstimatorScope builtIn(nullptr);
    const QString still = root.filePath(QStringLiteral("ramp.png"));
    ASSERT_TRUE(horizontalRampStill(120, 90).save(still));

    const auto missing = DepthEstimator::shared().cachedDepth(still);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, DepthError::Kind::modelMissing);

    // Set after the first call failed, so the shared estimator has to read the setting anew.
    root.defaults().setString(ModelDepthEstimator::modelPathKey, writeChannelMeanModel(root));
    const auto map = DepthEstimator::shared().cachedDepth(still);
    ASSERT_TRUE(map) << map.error().description().toStdString();
    EXPECT_EQ(map->width, 518);
    // Exact equality holds at both ends: the smallest value becomes 0 / range and the largest
    // range / range.
    EXPECT_EQ(*std::ranges::min_element(map->values), 0.0f);
    EXPECT_EQ(*std::ranges::max_element(map->values), 1.0f);
    EXPECT_LT(map->values[100], map->values[500]);
}
