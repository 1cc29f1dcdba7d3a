#pragma once

#include "Services/Composition/Depth/DepthModel.h"

#include <memory>

// A depth model in an ONNX file (a Depth Anything V2 export, or any model that takes an
// ImageNet-normalised RGB picture as 1 × 3 × 392 × 518 and gives one depth value per pixel,
// larger nearer), run on the processor through OpenCV's DNN module.
class OnnxDepthModel final : public DepthModel {
public:
    // The grid a still is stretched onto, and so the grid of its map.
    static constexpr int kInputWidth = 518;
    static constexpr int kInputHeight = 392;

    static std::expected<std::shared_ptr<const DepthModel>, DepthError> load(const QString& path);

    ~OnnxDepthModel() override;
    std::expected<DepthMap, DepthError> estimate(const QImage& image) const override;

private:
    struct Network;
    explicit OnnxDepthModel(std::unique_ptr<Network> network);
    std::unique_ptr<Network> m_network;
};
