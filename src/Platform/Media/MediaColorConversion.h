#pragma once

// Internal to the media layer: the one colour conversion of drawn frames into encoder pictures.

#include <cstdint>

namespace MediaColorConversion {

// Premultiplied BGRA (QImage's ARGB32 in memory), taken as opaque over black, into planar
// YUV 4:2:0 with BT.709 coefficients at studio range; each chroma sample is the mean of its
// 2 × 2 block. `width` and `height` are even.
void bgraToBt709I420(const std::uint8_t* bgra, int bgraStride, int width, int height, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride);

}  // namespace MediaColorConversion
