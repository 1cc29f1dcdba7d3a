#pragma once

#include <QByteArray>

// Tiny ONNX models written byte by byte, so the model-loading path can be run without shipping
// or downloading a real model.
namespace OnnxFixtures {

// Takes a 1 × 3 × height × width picture and gives 1 × 1 × height × width: the mean of its three
// channels (a 1 × 1 convolution), so a brighter pixel reads as a nearer one.
QByteArray channelMeanModel(int width, int height);

}  // namespace OnnxFixtures
