#include "Platform/Media/MediaColorConversion.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace MediaColorConversion {

namespace {

// BT.709 at studio range (Y 16…235, chroma 16…240) in 15-bit fixed point: each factor is the
// matrix entry times 219/255 (luma) or 224/255 (chroma) times 32768.
constexpr int kYR = 5983, kYG = 20127, kYB = 2032;
constexpr int kUR = -3298, kUG = -11094, kUB = 14392;
constexpr int kVR = 14392, kVG = -13073, kVB = -1320;
constexpr int kYBias = (16 << 15) + (1 << 14);
// Chroma is worked out from sums of four samples: two more bits, shifted out with the fixed point.
constexpr int kCBias = (128 << 17) + (1 << 16);

inline std::uint8_t luma(const std::uint8_t* p)
{
    return std::uint8_t((kYR * p[2] + kYG * p[1] + kYB * p[0] + kYBias) >> 15);
}

// The chroma pair of the 2 × 2 block whose top-left pixel is `a` and bottom-left `b`.
inline void chroma(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t& u, std::uint8_t& v)
{
    const int r = a[2] + a[6] + b[2] + b[6];
    const int g = a[1] + a[5] + b[1] + b[5];
    const int bl = a[0] + a[4] + b[0] + b[4];
    u = std::uint8_t((kUR * r + kUG * g + kUB * bl + kCBias) >> 17);
    v = std::uint8_t((kVR * r + kVG * g + kVB * bl + kCBias) >> 17);
}

#if defined(__SSE2__)

// Every x86-64 processor has SSE2, so this needs no check at run time; the compiler does not
// vectorise the plain loops well without the wider instruction sets, and at the shipped build's
// optimisation level hardly at all.

// Four sums of products, one per pixel, from two registers of two pixels' 16-bit B, G, R, A
// multiplied by `factors` (B, G, R, 0 twice): pmaddwd leaves B·b + G·g and R·r per pixel.
inline __m128i perPixel(__m128i twoPixelsA, __m128i twoPixelsB, __m128i factors)
{
    const __m128 a = _mm_castsi128_ps(_mm_madd_epi16(twoPixelsA, factors));
    const __m128 b = _mm_castsi128_ps(_mm_madd_epi16(twoPixelsB, factors));
    const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(even, odd);
}

// The luma of four pixels as 32-bit values.
inline __m128i luma4(__m128i pixels, __m128i factors, __m128i bias)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sum = perPixel(_mm_unpacklo_epi8(pixels, zero), _mm_unpackhi_epi8(pixels, zero), factors);
    return _mm_srai_epi32(_mm_add_epi32(sum, bias), 15);
}

// Eight luma samples from eight pixels, stored as bytes.
inline void luma8(const std::uint8_t* in, std::uint8_t* out, __m128i factors, __m128i bias)
{
    const __m128i low = luma4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), factors, bias);
    const __m128i high = luma4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)), factors, bias);
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

// The 16-bit B, G, R, A sums of the 2 × 2 blocks of four pixels across two rows: two blocks.
inline __m128i blockSums(__m128i top, __m128i bottom)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
    const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
    // Each of low and high holds the two columns of one block.
    return _mm_add_epi16(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
}

// Four chroma samples of one plane from the sums of four blocks, stored as bytes.
inline void chroma4(__m128i blocks01, __m128i blocks23, __m128i factors, __m128i bias, std::uint8_t* out)
{
    const __m128i values = _mm_srai_epi32(_mm_add_epi32(perPixel(blocks01, blocks23, factors), bias), 17);
    const __m128i words = _mm_packs_epi32(values, values);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    __builtin_memcpy(out, &bytes, 4);
}

#endif

}  // namespace

void bgraToBt709I420(const std::uint8_t* bgra, int bgraStride, int width, int height, std::uint8_t* y, int yStride,
                     std::uint8_t* u, int uStride, std::uint8_t* v, int vStride)
{
#if defined(__SSE2__)
    const __m128i yFactors = _mm_setr_epi16(kYB, kYG, kYR, 0, kYB, kYG, kYR, 0);
    const __m128i uFactors = _mm_setr_epi16(kUB, kUG, kUR, 0, kUB, kUG, kUR, 0);
    const __m128i vFactors = _mm_setr_epi16(kVB, kVG, kVR, 0, kVB, kVG, kVR, 0);
    const __m128i yBias = _mm_set1_epi32(kYBias);
    const __m128i cBias = _mm_set1_epi32(kCBias);
    const int wide = width & ~7;
#else
    const int wide = 0;
#endif
    for (int row = 0; row + 1 < height; row += 2) {
        const std::uint8_t* top = bgra + std::ptrdiff_t(row) * bgraStride;
        const std::uint8_t* bottom = top + bgraStride;
        std::uint8_t* yTop = y + std::ptrdiff_t(row) * yStride;
        std::uint8_t* yBottom = yTop + yStride;
        std::uint8_t* uRow = u + std::ptrdiff_t(row / 2) * uStride;
        std::uint8_t* vRow = v + std::ptrdiff_t(row / 2) * vStride;
#if defined(__SSE2__)
        for (int x = 0; x < wide; x += 8) {
            const std::uint8_t* a = top + 4 * x;
            const std::uint8_t* b = bottom + 4 * x;
            luma8(a, yTop + x, yFactors, yBias);
            luma8(b, yBottom + x, yFactors, yBias);
            const __m128i blocks01 = blockSums(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
            const __m128i blocks23 = blockSums(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16)));
            chroma4(blocks01, blocks23, uFactors, cBias, uRow + x / 2);
            chroma4(blocks01, blocks23, vFactors, cBias, vRow + x / 2);
        }
#endif
        for (int x = wide; x < width; ++x) {
            yTop[x] = luma(top + 4 * x);
            yBottom[x] = luma(bottom + 4 * x);
        }
        for (int x = wide / 2; x < width / 2; ++x)
            chroma(top + 8 * x, bottom + 8 * x, uRow[x], vRow[x]);
    }
}

}  // namespace MediaColorConversion
