#include "Platform/MediaColorConversion.h"

#include <cstddef>

namespace MediaColorConversion {

namespace {

// BT.709 at studio range (Y 16…235, chroma 16…240) in 15-bit fixed point: each factor is the
// matrix entry times 219/255 (luma) or 224/255 (chroma) times 32768.
constexpr int kYR = 5983, kYG = 20127, kYB = 2032;
constexpr int kUR = -3298, kUG = -11094, kUB = 14392;
constexpr int kVR = 14392, kVG = -13073, kVB = -1320;

inline std::uint8_t luma(const std::uint8_t* p)
{
    return std::uint8_t((kYR * p[2] + kYG * p[1] + kYB * p[0] + (16 << 15) + (1 << 14)) >> 15);
}

}  // namespace

// Plain loops the compiler vectorises: some four times faster than the general scaler for this
// one conversion, which every frame of every film goes through.
void bgraToBt709I420(const std::uint8_t* bgra, int bgraStride, int width, int height, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride)
{
    for (int row = 0; row + 1 < height; row += 2) {
        const std::uint8_t* top = bgra + std::ptrdiff_t(row) * bgraStride;
        const std::uint8_t* bottom = top + bgraStride;
        std::uint8_t* yTop = y + std::ptrdiff_t(row) * yStride;
        std::uint8_t* yBottom = yTop + yStride;
        std::uint8_t* uRow = u + std::ptrdiff_t(row / 2) * uStride;
        std::uint8_t* vRow = v + std::ptrdiff_t(row / 2) * vStride;
        for (int x = 0; x < width; ++x) {
            yTop[x] = luma(top + 4 * x);
            yBottom[x] = luma(bottom + 4 * x);
        }
        for (int x = 0; x < width / 2; ++x) {
            const std::uint8_t* a = top + 8 * x;
            const std::uint8_t* b = bottom + 8 * x;
            // Sums of four samples: two more bits, shifted out with the fixed point.
            const int r = a[2] + a[6] + b[2] + b[6];
            const int g = a[1] + a[5] + b[1] + b[5];
            const int bl = a[0] + a[4] + b[0] + b[4];
            uRow[x] = std::uint8_t((kUR * r + kUG * g + kUB * bl + (128 << 17) + (1 << 16)) >> 17);
            vRow[x] = std::uint8_t((kVR * r + kVG * g + kVB * bl + (128 << 17) + (1 << 16)) >> 17);
        }
    }
}

}  // namespace MediaColorConversion
