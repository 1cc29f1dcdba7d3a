/*
 * Drives ModelDepthEstimator with scripted models, so that loads and runs can be counted without
 * real inference. The settings name a model file, the estimator hands its path to the loader, and
 * the loaded model's raw map comes back scaled to 0 through 1. Stills given by path also go
 * through DepthCache, whose entries outlive an estimator. The loader and the models it makes refer
 * back to ScriptedDepthModels, so that object is declared before the estimator and outlives it.
 */
#include "Services/Composition/Depth/ModelDepthEstimator.h"

#include "Services/Composition/Depth/DepthCache.h"
#include "support/MediaFixtures.h"
#include "support/StillFixtures.h"
#include "support/TempAppRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A model that answers every still with one raw map, or one error, and counts its runs.
class ScriptedDepthModel final : public DepthModel {
public:
    // Keeps a reference to the counter, not a copy, so the counter must outlive the model.
    ScriptedDepthModel(std::expected<DepthMap, DepthError> answer, std::atomic<int>& runs)
        : m_answer(std::move(answer)), m_runs(runs)
    {
    }
    // A null image is counted as a run before it fails, so a run count of 0 proves that the
    // estimator never reached the model.
    std::expected<DepthMap, DepthError> estimate(const QImage& image) const override
    {
        ++m_runs;
        if (image.isNull())
            return std::unexpected(DepthError::noDepth());
        return m_answer;
    }

private:
    std::expected<DepthMap, DepthError> m_answer;
    std::atomic<int>& m_runs;
};

// Loads a scripted model per file: "far.onnx" gives a rising map, anything else a falling one.
struct ScriptedDepthModels {
    // Counts attempts, failed ones included.
    std::atomic<int> loads = 0;
    // Shared by all models this object's loader makes, so a total covers the configured model and
    // overrides alike.
    std::atomic<int> runs = 0;
    // File names only, in load order. The mutex guards appending; the tests read the list after
    // their calls have returned.
    QStringList loadedPaths;
    std::mutex mutex;

    // Scaled by (v - 10) / 40 this becomes 0, 0.25, 0.5, 1.
    static DepthMap rising() { return {{10, 20, 30, 50}, 2, 2}; }
    // Scaled by v / 4 this becomes 1, 0.75, 0.5, 0. The grid differs from the rising map's as
    // well, so the two cannot be mistaken for each other.
    static DepthMap falling() { return {{4, 3, 2, 0}, 4, 1}; }

    // The returned function captures this, so it must not be called after the object is gone.
    DepthModelLoader loader()
    {
        return [this](const QString& path) -> std::expected<std::shared_ptr<const DepthModel>, DepthError> {
            ++loads;
            {
                // Loads may come from several threads and QStringList does not lock itself; the
                // inner block releases the mutex before the model is made.
                std::lock_guard lock(mutex);
                loadedPaths.append(QFileInfo(path).fileName());
            }
            if (path.endsWith(QStringLiteral("broken.onnx")))
                return std::unexpected(DepthError::modelFailed(QStringLiteral("unreadable")));
            return std::make_shared<ScriptedDepthModel>(path.endsWith(QStringLiteral("far.onnx")) ? rising() : falling(),
                                                        runs);
        };
    }
};

// Writes a model file and names it in the settings. The content is the same for each name, so what
// sets two configured models apart is their path, which the scripted loader also goes by.
QString configureDepthModel(TempAppRoot& root, const QString& name)
{
    const QString path = root.writeFile(QStringLiteral("models/") + name, "model");
    root.defaults().setString(ModelDepthEstimator::modelPathKey, path);
    return path;
}

// Returns an empty path when the still cannot be written. The folder is created first because
// names such as "photos/hall.png" carry one.
QString writeDepthTestStill(TempAppRoot& root, const QString& name)
{
    const QString path = root.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return StillFixtures::writeStill(path, "PNG", 40, 30) ? path : QString();
}

// The cache entry of a still for the configured model.
QString depthTestKey(const QString& still)
{
    // The setting is read at the time of the call, so the same still gives another key once
    // another model is configured. With no model or no readable file the result is empty.
    return DepthCache::key(still, DepthCache::modelID(ModelDepthEstimator::configuredModelPath().value_or(QString())))
        .value_or(QString());
}

// The content is of no importance: the scripted models look only at whether the image is null.
QImage depthTestImage()
{
    QImage image(16, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    return image;
}

}  // namespace

TEST(ModelDepthEstimatorTest, withoutAConfiguredModelFileTheModelIsMissing)
{
    TempAppRoot root;
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    // Nothing has been set at all here, unlike the loop below, which stores unusable values.
    const auto noModel = estimator.depth(depthTestImage());
    ASSERT_FALSE(noModel);
    EXPECT_EQ(noModel.error().kind, DepthError::Kind::modelMissing);
    EXPECT_EQ(noModel.error().description(), QStringLiteral("The depth model isn't available in this build."));

    // Empty, blank, a file that does not exist and a folder all count as no model.
    for (const QString& setting : {QString(), QStringLiteral("   "), root.filePath(QStringLiteral("nowhere.onnx")), root.path()}) {
        root.defaults().setString(ModelDepthEstimator::modelPathKey, setting);
        EXPECT_FALSE(ModelDepthEstimator::configuredModelPath()) << setting.toStdString();
        EXPECT_EQ(estimator.depth(depthTestImage()).error().kind, DepthError::Kind::modelMissing);
    }
    // An unusable setting is turned down before the loader is asked.
    EXPECT_EQ(models.loads, 0);

    // A model given for the call works without one configured.
    EXPECT_TRUE(estimator.depth(depthTestImage(), root.writeFile(QStringLiteral("far.onnx"), "m")));
}

TEST(ModelDepthEstimatorTest, theConfiguredModelIsLoadedOnceAndAnOverrideNeverReplacesIt)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    // Written without touching the settings, so "near.onnx" stays the configured model throughout.
    const QString far = root.writeFile(QStringLiteral("far.onnx"), "m");
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());

    const DepthMap fallingNormalised{{1.0f, 0.75f, 0.5f, 0.0f}, 4, 1};
    EXPECT_EQ(estimator.depth(depthTestImage()), fallingNormalised);
    EXPECT_EQ(estimator.depth(depthTestImage()), fallingNormalised);
    EXPECT_EQ(estimator.depth(depthTestImage(), far), (DepthMap{{0.0f, 0.25f, 0.5f, 1.0f}, 2, 2}));
    EXPECT_EQ(estimator.depth(depthTestImage(), far), (DepthMap{{0.0f, 0.25f, 0.5f, 1.0f}, 2, 2}));
    // Comes after the overrides on purpose: had one replaced the configured model, the rising map
    // would appear here.
    EXPECT_EQ(estimator.depth(depthTestImage()), fallingNormalised);
    // The override is loaded afresh on each call; the configured model once.
    EXPECT_EQ(models.loadedPaths, (QStringList{QStringLiteral("near.onnx"), QStringLiteral("far.onnx"), QStringLiteral("far.onnx")}));
    // One run for each of the five calls: images passed in memory are not looked up in the cache.
    EXPECT_EQ(models.runs, 5);
}

TEST(ModelDepthEstimatorTest, anotherModelNamedInTheSettingsIsLoadedAndItsMapsStoredUnderItsOwnKey)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    const QString still = writeDepthTestStill(root, QStringLiteral("photos/hall.png"));
    ASSERT_FALSE(still.isEmpty());
    const DepthMap fallingNormalised{{1.0f, 0.75f, 0.5f, 0.0f}, 4, 1};
    const DepthMap risingNormalised{{0.0f, 0.25f, 0.5f, 1.0f}, 2, 2};
    // Loads the near model and stores its map, so an entry for this still exists before the
    // setting changes.
    EXPECT_EQ(estimator.cachedDepth(still), fallingNormalised);

    // The user names another model while the program runs.
    configureDepthModel(root, QStringLiteral("far.onnx"));
    // The estimator has to notice the changed setting by itself. Reusing the loaded model or the
    // first entry would give the falling map.
    EXPECT_EQ(estimator.cachedDepth(still), risingNormalised);
    // Read straight from disk, because a far map stored under the near model's key would not show
    // in the returned value.
    EXPECT_EQ(DepthCache::read(depthTestKey(still)), risingNormalised) << "the far model's entry holds its own map";
    EXPECT_EQ(estimator.depth(depthTestImage()), risingNormalised);
    // Two calls used the far model, one through the cache and one in memory, yet it appears once.
    // The list is compared before the setting changes back.
    EXPECT_EQ(models.loadedPaths, (QStringList{QStringLiteral("near.onnx"), QStringLiteral("far.onnx")}))
        << "the new model is loaded once, then kept";

    configureDepthModel(root, QStringLiteral("near.onnx"));
    EXPECT_EQ(estimator.cachedDepth(still), fallingNormalised) << "the first model's entry is still its own";
    EXPECT_EQ(estimator.depth(depthTestImage()), fallingNormalised);
}

TEST(ModelDepthEstimatorTest, aFailedLoadIsPassedOnAndTriedAgainNextTime)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("broken.onnx"));
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    // The second round shows that a failure is not remembered: the loader is asked again, and its
    // text arrives unchanged.
    for (int i = 0; i < 2; ++i) {
        const auto result = estimator.depth(depthTestImage());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, DepthError::Kind::modelFailed);
        EXPECT_EQ(result.error().description(), QStringLiteral("unreadable"));
    }
    EXPECT_EQ(models.loads, 2);
}

TEST(ModelDepthEstimatorTest, concurrentFirstCallsLoadTheModelOnce)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    std::atomic<int> succeeded = 0;
    {
        // The block ends before the counts are checked, because destroying the jthreads joins
        // them. The vector is also the last thing declared, so no thread outlives the estimator or
        // the counter it refers to.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                if (estimator.depth(depthTestImage()))
                    ++succeeded;
            });
    }
    EXPECT_EQ(succeeded, 8);
    // All eight threads may find no model yet; one load must serve them all, with the others
    // waiting for its result.
    EXPECT_EQ(models.loads, 1);
}

TEST(ModelDepthEstimatorTest, rawOutputIsScaledToZeroThroughOne)
{
    // Each value becomes (v - min) / max(range, 0.0001). For -3, 1, -1 the range is 4, giving 0,
    // 1, 0.5. A flat map divides 0 by 0.0001 and gives zeros instead of 0 / 0.
    const struct {
        QList<float> raw, normalised;
    } cases[] = {
        {{2, 4, 6}, {0, 0.5f, 1}},
        {{-3, 1, -1}, {0, 1, 0.5f}},
        {{7, 7, 7}, {0, 0, 0}},
        // Flatter than 0.0001: divided by 0.0001, so below 1.
        {{1, 1.00005f}, {0, (1.00005f - 1) / 0.0001f}},
    };
    for (const auto& c : cases) {
        // A grid one row high and as wide as the list, so the map is well formed for any number of
        // values.
        const DepthMap map = ModelDepthEstimator::normalized(DepthMap{c.raw, int(c.raw.size()), 1});
        ASSERT_EQ(map.values.size(), c.normalised.size());
        for (qsizetype i = 0; i < map.values.size(); ++i)
            EXPECT_FLOAT_EQ(map.values[i], c.normalised[i]) << c.raw[0] << " at " << i;
    }
}

TEST(ModelDepthEstimatorTest, aStillIsAnalysedOnceAndThenReadFromTheCache)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    const QString still = writeDepthTestStill(root, QStringLiteral("photos/kitchen.png"));
    ASSERT_FALSE(still.isEmpty());

    const auto first = estimator.cachedDepth(still);
    ASSERT_TRUE(first);
    EXPECT_EQ(models.runs, 1);
    const QString key = depthTestKey(still);
    // The entry holds the scaled map that was returned, not the model's raw output.
    EXPECT_EQ(DepthCache::read(key), *first);

    // A hit runs nothing: a second estimator (a new launch) reads the same entry.
    ModelDepthEstimator relaunched(models.loader());
    EXPECT_EQ(estimator.cachedDepth(still), *first);
    EXPECT_EQ(relaunched.cachedDepth(still), *first);
    EXPECT_EQ(models.runs, 1);

    // Another model's map is its own entry, and so is a same-named photo in another folder.
    const QString far = root.writeFile(QStringLiteral("far.onnx"), "m");
    EXPECT_EQ(estimator.cachedDepth(still, far), (DepthMap{{0.0f, 0.25f, 0.5f, 1.0f}, 2, 2}));
    EXPECT_EQ(models.runs, 2);
    // Back to the first map with no further run: the override's entry was added beside it, and the
    // count below rises only for the twin.
    EXPECT_EQ(estimator.cachedDepth(still), *first);
    const QString twin = writeDepthTestStill(root, QStringLiteral("elsewhere/kitchen.png"));
    EXPECT_TRUE(estimator.cachedDepth(twin));
    EXPECT_EQ(models.runs, 3);

    // Without a model no entry can be named.
    root.defaults().remove(ModelDepthEstimator::modelPathKey);
    // The entry is still on disk, but its key contains the model's ID, so it cannot be found
    // without a model.
    EXPECT_EQ(estimator.cachedDepth(still).error().kind, DepthError::Kind::modelMissing);
    configureDepthModel(root, QStringLiteral("near.onnx"));

    // A new modification second is a new entry; the old one stays.
    const timespec later[2] = {{1800000000, 0}, {1800000000, 0}};
    // Only the time changes, not the pixels, and that alone is enough to make the estimator run
    // the model again.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(still).constData(), later, 0), 0);
    EXPECT_TRUE(estimator.cachedDepth(still));
    EXPECT_EQ(models.runs, 4);
    EXPECT_TRUE(QFile::exists(DepthCache::filePath(key)));
    EXPECT_NE(depthTestKey(still), key);
}

TEST(ModelDepthEstimatorTest, aTurnedPhotosMapFollowsItsOrientation)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    std::atomic<int> runs = 0;
    QSize seen;
    std::mutex mutex;
    // A model that reports the size of the picture it was given as its map's grid.
    class SizeModel final : public DepthModel {
    public:
        // The size it sees goes out through this reference; the map it returns is a fixed one, 1
        // wide and 2 high.
        SizeModel(QSize& seen, std::mutex& mutex) : m_seen(seen), m_mutex(mutex) {}
        std::expected<DepthMap, DepthError> estimate(const QImage& image) const override
        {
            std::lock_guard lock(m_mutex);
            m_seen = image.size();
            return DepthMap{{0, 1}, 1, 2};
        }

    private:
        QSize& m_seen;
        std::mutex& m_mutex;
    };
    // Ignores the path and captures locals by reference; they are declared earlier and so outlive
    // the estimator.
    ModelDepthEstimator estimator([&](const QString&) -> std::expected<std::shared_ptr<const DepthModel>, DepthError> {
        ++runs;
        return std::make_shared<SizeModel>(seen, mutex);
    });
    // Stored 60 × 40 with orientation 6: shown 40 wide and 60 high.
    const QString turned = MediaFixtures::writeJpeg(root.filePath(QStringLiteral("turned.jpg")), QSize(60, 40), 6);
    ASSERT_FALSE(turned.isEmpty());
    ASSERT_TRUE(estimator.cachedDepth(turned));
    // The model must be given the picture already turned. With the stored pixels it would see 60 ×
    // 40, and the map would not fit the photo as shown.
    EXPECT_EQ(seen, QSize(40, 60));
}

TEST(ModelDepthEstimatorTest, aBadCacheEntryIsComputedAgainAndOverwritten)
{
    TempAppRoot root;
    configureDepthModel(root, QStringLiteral("near.onnx"));
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    const QString still = writeDepthTestStill(root, QStringLiteral("den.png"));
    const QString key = depthTestKey(still);
    // writeFile takes a path below the root, hence the relative form. The eight bytes are a header
    // of width 0 and height 1 with no values, which reads as a miss.
    root.writeFile(QDir(root.path()).relativeFilePath(DepthCache::filePath(key)), QByteArray::fromHex("0000000001000000"));

    const auto map = estimator.cachedDepth(still);
    ASSERT_TRUE(map);
    EXPECT_EQ(models.runs, 1);
    // The new map replaced the bad entry; otherwise this read would miss again.
    EXPECT_EQ(DepthCache::read(key), *map);
}

TEST(ModelDepthEstimatorTest, whatCannotBeAnalysedIsAnErrorAndNothingIsStored)
{
    TempAppRoot root;
    ScriptedDepthModels models;
    ModelDepthEstimator estimator(models.loader());
    const QString still = writeDepthTestStill(root, QStringLiteral("hall.png"));
    const QString text = root.writeFile(QStringLiteral("notes.jpg"), "not a picture");

    // Without a model.
    EXPECT_EQ(estimator.cachedDepth(still).error().kind, DepthError::Kind::modelMissing);
    // A missing file fails on its attributes, before anything else.
    const auto missing = estimator.cachedDepth(root.filePath(QStringLiteral("gone.jpg")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, DepthError::Kind::fileFailed);
    EXPECT_EQ(missing.error().file->code, ENOENT);
    EXPECT_EQ(missing.error().description(), missing.error().file->description());

    configureDepthModel(root, QStringLiteral("near.onnx"));
    // Named like a photo and with readable attributes, so it gets as far as decoding and fails
    // there.
    const auto notAnImage = estimator.cachedDepth(text);
    ASSERT_FALSE(notAnImage);
    EXPECT_EQ(notAnImage.error().kind, DepthError::Kind::noDepth);
    EXPECT_EQ(notAnImage.error().description(), QStringLiteral("Depth estimation returned no result."));
    // The scripted model counts null images too, so the text file was turned down before any model
    // ran.
    EXPECT_EQ(models.runs, 0);

    configureDepthModel(root, QStringLiteral("broken.onnx"));
    EXPECT_EQ(estimator.cachedDepth(still).error().kind, DepthError::Kind::modelFailed);
    // The folder may exist or not, but it must hold no entry after any of these failures.
    EXPECT_FALSE(QDir(DepthCache::folder()).exists() && !QDir(DepthCache::folder()).isEmpty());
}
