#pragma once

#include "Platform/Defaults.h"
#include "Services/Composition/Depth/DepthCache.h"
#include "Services/Composition/Depth/DepthEstimator.h"
#include "Services/Composition/Depth/DepthModel.h"

#include <QImage>

#include <mutex>

// The application's estimator: the depth model is a file the settings name (none ships with the
// application and none is downloaded), loaded on first need and then kept until the settings name another. A cached map is keyed
// by the model that made it, so without a model file every still reports the model missing,
// even one the depth cache holds; with one, a cached map is answered without loading it.
class ModelDepthEstimator final : public DepthEstimator {
public:
    // The setting that names the application's model file.
    static inline const QString modelPathKey = QStringLiteral("depth.modelPath");

    // `loader` reads a model file; none: ONNX files through OpenCV. The depth cache is held to
    // `cacheCapBytes`.
    explicit ModelDepthEstimator(DepthModelLoader loader = {}, qint64 cacheCapBytes = DepthCache::kDefaultCapBytes);

    // The cache is asked first for this image and model (the override, else the configured
    // one); a miss decodes the file (its orientation applied, so the map lines up with the
    // still the renderers draw, turned or mirrored), estimates and stores the map.
    std::expected<DepthMap, DepthError> cachedDepth(const QString& path,
                                                    const std::optional<QString>& modelOverride = std::nullopt) override;

    // The normalised map of a decoded still. The application's model is loaded once and kept
    // while the settings name the same file; a model given by `modelOverride` is loaded for this
    // call alone and never replaces it.
    std::expected<DepthMap, DepthError> depth(const QImage& image, const std::optional<QString>& modelOverride = std::nullopt);

    // The model file the settings name, when there is such a file.
    static std::optional<QString> configuredModelPath(const Defaults& defaults = Defaults::standard());

    // A model's raw output scaled so its smallest value is 0 and its largest 1; a map flatter
    // than 0.0001 keeps its values below 1 (a perfectly flat one is all zeros).
    static DepthMap normalized(DepthMap raw);

private:
    // `application`: the settings' model, kept for later calls; else one loaded for this call.
    std::expected<DepthMap, DepthError> depthWith(const QImage& image, const QString& modelPath, bool application);
    std::expected<std::shared_ptr<const DepthModel>, DepthError> model(const QString& path, bool application);

    DepthModelLoader m_loader;
    qint64 m_cacheCapBytes;
    // Held for the whole of a load, so concurrent first calls load the model once.
    std::mutex m_lock;
    std::shared_ptr<const DepthModel> m_cached;
    QString m_cachedPath;
};
