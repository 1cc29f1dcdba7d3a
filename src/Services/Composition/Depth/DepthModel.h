#pragma once

#include "Services/Composition/Depth/DepthError.h"
#include "Services/Composition/Depth/DepthMap.h"

#include <QImage>
#include <QString>

#include <expected>
#include <functional>
#include <memory>

// A loaded depth model: a still in, its raw depth out (larger nearer, in the model's own units,
// not yet normalised) on the model's own grid, the whole still stretched onto it.
class DepthModel {
public:
    virtual ~DepthModel() = default;

    // Safe to call from several threads at once.
    virtual std::expected<DepthMap, DepthError> estimate(const QImage& image) const = 0;
};

// Loads the model file at a path.
using DepthModelLoader = std::function<std::expected<std::shared_ptr<const DepthModel>, DepthError>(const QString& path)>;
