/*
 * Answers a request for a depth map from the cache or by running a model. cachedDepth settles the
 * file and the model path before it looks in the cache, since both form the key, and decodes the
 * still only on a miss. It and depth both go through depthWith, which takes a loaded model from
 * model, runs it, checks the grid and scales the result with normalized. The settings' model is
 * shared between calls under m_lock, but the estimate itself runs outside that lock.
 */
#include "Services/Composition/Depth/ModelDepthEstimator.h"

#include "Platform/Stills/ImageFile.h"
#include "Services/Composition/Depth/DepthCache.h"
#include "Services/Composition/Depth/OnnxDepthModel.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Depth models see a still at about 500 pixels, so a still is decoded no larger than twice that.
constexpr int kDecodeSide = 1036;

}  // namespace

ModelDepthEstimator::ModelDepthEstimator(DepthModelLoader loader, qint64 cacheCapBytes)
    : m_loader(loader ? std::move(loader) : DepthModelLoader(&OnnxDepthModel::load)), m_cacheCapBytes(cacheCapBytes)
{
}

std::expected<DepthMap, DepthError> ModelDepthEstimator::cachedDepth(const QString& path,
                                                                     const std::optional<QString>& modelOverride)
{
    // Checked ahead of the model, so an unreadable file reports fileFailed even when no model is
    // configured.
    if (const auto attributes = DepthCache::baseKey(path); !attributes)
        return std::unexpected(DepthError::fileFailed(attributes.error()));
    // The entry belongs to the model that would compute it, so the model must be known first.
    const std::optional<QString> modelPath = modelOverride ? modelOverride : configuredModelPath();
    if (!modelPath)
        return std::unexpected(DepthError::modelMissing());
    const auto key = DepthCache::key(path, DepthCache::modelID(*modelPath));
    if (!key)
        return std::unexpected(DepthError::fileFailed(key.error()));
    if (auto cached = DepthCache::read(*key))
        return *cached;
    const auto image = ImageFile::load(path, kDecodeSide);
    if (!image || image->isNull())
        return std::unexpected(DepthError::noDepth());
    // The model that computes the map is the one its key names, whatever the setting says by now.
    auto map = depthWith(*image, *modelPath, !modelOverride);
    // Failures are not stored, so the next call for the same still tries again.
    if (map)
        DepthCache::write(*key, *map, m_cacheCapBytes);
    return map;
}

// Bypasses the depth cache both ways: a decoded image has no path to build a key from.
std::expected<DepthMap, DepthError> ModelDepthEstimator::depth(const QImage& image,
                                                               const std::optional<QString>& modelOverride)
{
    const std::optional<QString> path = modelOverride ? modelOverride : configuredModelPath();
    if (!path)
        return std::unexpected(DepthError::modelMissing());
    return depthWith(image, *path, !modelOverride);
}

std::expected<DepthMap, DepthError> ModelDepthEstimator::depthWith(const QImage& image, const QString& modelPath,
                                                                   bool application)
{
    const auto loaded = model(modelPath, application);
    if (!loaded)
        return std::unexpected(loaded.error());
    auto raw = (*loaded)->estimate(image);
    if (!raw)
        return std::unexpected(raw.error());
    // Later code indexes values by width and height, so the count must match exactly; the product
    // is widened first to keep it from overflowing int.
    if (raw->width < 1 || raw->height < 1 || raw->values.size() != qsizetype(raw->width) * raw->height)
        return std::unexpected(DepthError::noDepth());
    return normalized(std::move(*raw));
}

std::optional<QString> ModelDepthEstimator::configuredModelPath(const Defaults& defaults)
{
    const QString path = defaults.stringValue(modelPathKey).value_or(QString()).trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

DepthMap ModelDepthEstimator::normalized(DepthMap raw)
{
    float minimum = std::numeric_limits<float>::max();
    // The lowest float is -max(); min() is the smallest positive one and would be wrong for an
    // all-negative map.
    float maximum = -std::numeric_limits<float>::max();
    for (const float v : std::as_const(raw.values)) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    // Raw values 2, 4, 6 have range 4 and become 0, 0.5, 1. The floor prevents division by zero on
    // a flat map.
    const float range = std::max(maximum - minimum, 0.0001f);
    for (float& v : raw.values)
        v = (v - minimum) / range;
    return raw;
}

std::expected<std::shared_ptr<const DepthModel>, DepthError> ModelDepthEstimator::model(const QString& path,
                                                                                      bool application)
{
    // The loader runs under this non-recursive lock, so it must not call back into this estimator.
    std::lock_guard lock(m_lock);
    if (application && m_cached && m_cachedPath == path)
        return m_cached;
    auto loaded = m_loader(path);
    if (!loaded)
        return std::unexpected(loaded.error());
    // Another model named in the settings takes the place of the one kept.
    if (application) {
        // Reached only after a successful load, so a failed one leaves the kept model in place.
        // Callers still estimating with the old model hold their own shared pointer to it.
        m_cached = *loaded;
        m_cachedPath = path;
    }
    return *loaded;
}
