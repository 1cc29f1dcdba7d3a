#pragma once

#include "Services/Composition/Depth/DepthError.h"
#include "Services/Composition/Depth/DepthMap.h"

#include <QString>

#include <expected>
#include <memory>
#include <optional>

// Gives a still photograph its depth map. The application uses one estimator for the whole
// process; tests put a fake in its place.
class DepthEstimator {
public:
    virtual ~DepthEstimator() = default;

    // The depth map of the image file at `path`: from the depth cache when the file was analysed
    // before, else computed (with the model at `modelOverride` when one is given) and stored.
    // Blocks the calling thread; any thread may call it, several at once.
    virtual std::expected<DepthMap, DepthError> cachedDepth(const QString& path,
                                                            const std::optional<QString>& modelOverride = std::nullopt) = 0;

    // The process-wide estimator, made on first use: the built-in one unless another was set.
    static DepthEstimator& shared();
    // Replaces the process-wide estimator; none puts the built-in one back on next use.
    static void setShared(std::shared_ptr<DepthEstimator> estimator);
};
