#include "Services/Composition/Ririv/RirivGrading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace RirivGrading {

namespace {

constexpr double kNoChange = 0.005;
constexpr double kNeutralKelvin = 6500;

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 product{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                product[r][c] += a[r][k] * b[k][c];
    return product;
}

Vec3 transformed(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Linear sRGB (D65) to CIE XYZ and back.
constexpr Mat3 kRgbToXyz{{{0.4124564, 0.3575761, 0.1804375},
                          {0.2126729, 0.7151522, 0.0721750},
                          {0.0193339, 0.1191920, 0.9503041}}};
constexpr Mat3 kXyzToRgb{{{3.2404542, -1.5371385, -0.4985314},
                          {-0.9692660, 1.8760108, 0.0415560},
                          {0.0556434, -0.2040259, 1.0572252}}};

// The Bradford cone response, the usual space for moving a white point.
constexpr Mat3 kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
constexpr Mat3 kBradfordInverse{{{0.9869929, -0.1470543, 0.1599627},
                                 {0.4323053, 0.5183603, 0.0492912},
                                 {-0.0085287, 0.0400428, 0.9684867}}};

// The white of a black body at a temperature, as XYZ with Y = 1 (the cubic fit of the Planckian
// locus, 1667 K to 25000 K; temperatures outside are held at its ends).
Vec3 whiteOf(double kelvin)
{
    const double t = std::clamp(kelvin, 1667.0, 25000.0);
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x;
    const double x3 = x2 * x;
    double y = 0;
    if (t <= 2222)
        y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    return {x / y, 1, (1 - x - y) / y};
}

// Linear sRGB to linear sRGB: what is white at `from` becomes the white of `to`.
Mat3 whiteShift(double from, double to)
{
    const Vec3 source = transformed(kBradford, whiteOf(from));
    const Vec3 target = transformed(kBradford, whiteOf(to));
    const Mat3 gains{{{target[0] / source[0], 0, 0}, {0, target[1] / source[1], 0}, {0, 0, target[2] / source[2]}}};
    return multiply(kXyzToRgb, multiply(kBradfordInverse, multiply(gains, multiply(kBradford, kRgbToXyz))));
}

double decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// sRGB coding by table: every 8-bit level decoded, and encoding sampled finely enough that no
// 8-bit result differs from the exact curve's.
struct Coding {
    static constexpr int kSteps = 8192;
    std::array<float, 256> decoded{};
    std::array<float, kSteps + 1> encoded{};

    Coding()
    {
        for (int i = 0; i < 256; ++i)
            decoded[i] = float(decode(i / 255.0));
        for (int i = 0; i <= kSteps; ++i)
            encoded[i] = float(encode(double(i) / kSteps));
    }

    double encodeLinear(double linear) const
    {
        if (linear <= 0 || linear >= 1)
            return encode(linear);  // beyond white the curve continues; the result is clamped later
        const double at = linear * kSteps;
        const int i = int(at);
        const double f = at - i;
        return encoded[i] + f * (encoded[std::min(i + 1, kSteps)] - encoded[i]);
    }
};

const Coding& coding()
{
    static const Coding tables;
    return tables;
}

int toLevel(double value)
{
    return int(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

Filters filters(const RirivGrade& grade)
{
    Filters result;
    if (std::abs(grade.warmth) > kNoChange)
        result.targetNeutralKelvin = kNeutralKelvin - 2500 * grade.warmth;
    if (std::abs(grade.contrast) > kNoChange || std::abs(grade.saturation) > kNoChange)
        result.colorControls = Filters::ColorControls{1 + 0.4 * grade.contrast, std::max(1 + grade.saturation, 0.0)};
    return result;
}

QImage graded(const QImage& image, const RirivGrade& grade)
{
    const Filters plan = filters(grade);
    // A grade that is not a number cannot be applied.
    const auto& controls = plan.colorControls;
    const bool finite = (!plan.targetNeutralKelvin || std::isfinite(*plan.targetNeutralKelvin)) &&
                        (!controls || (std::isfinite(controls->contrast) && std::isfinite(controls->saturation)));
    if (image.isNull() || !finite || (!plan.targetNeutralKelvin && !plan.colorControls))
        return image;

    const QImage::Format kept = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                                    ? image.format()
                                    : QImage::Format_ARGB32_Premultiplied;
    // Colours are graded as seen, so a half-covered pixel is graded as its full colour.
    QImage work = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (work.isNull())
        return image;

    const Coding& tables = coding();
    const std::optional<Mat3> shift =
        plan.targetNeutralKelvin ? std::optional(whiteShift(kNeutralKelvin, *plan.targetNeutralKelvin)) : std::nullopt;
    for (int y = 0; y < work.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(work.scanLine(y));
        for (int x = 0; x < work.width(); ++x) {
            const QRgb pixel = row[x];
            Vec3 c{qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
            if (shift) {
                const Vec3 moved = transformed(*shift, {tables.decoded[qRed(pixel)], tables.decoded[qGreen(pixel)],
                                                  tables.decoded[qBlue(pixel)]});
                for (int i = 0; i < 3; ++i)
                    c[i] = tables.encodeLinear(moved[i]);
            }
            if (plan.colorControls) {
                // Rec. 709 luma is the grey a colour fades to.
                const double grey = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
                for (double& v : c) {
                    v = grey + plan.colorControls->saturation * (v - grey);
                    v = (v - 0.5) * plan.colorControls->contrast + 0.5;
                }
            }
            row[x] = qRgba(toLevel(c[0]), toLevel(c[1]), toLevel(c[2]), qAlpha(pixel));
        }
    }
    QImage result = work.convertToFormat(kept);
    return result.isNull() ? image : result;
}

QList<QImage> grainTiles(const QSizeF& size, qint64 count)
{
    const double width = size.width() * 1.5;
    const double height = size.height() * 1.5;
    constexpr double largest = std::numeric_limits<int>::max();
    if (!(width >= 1 && height >= 1 && width <= largest && height <= largest))
        return {};
    const int w = int(width);
    const int h = int(height);
    QList<QImage> tiles;
    for (qint64 i = 0; i < std::max<qint64>(count, 1); ++i) {
        QImage tile(w, h, QImage::Format_Grayscale8);
        if (tile.isNull())
            continue;
        // Knuth's MMIX generator, wrapping modulo 2^64; each tile has its own start.
        quint64 state = quint64(i) * 40503u + 9973u;
        for (int y = 0; y < h; ++y) {
            uchar* row = tile.scanLine(y);
            for (int x = 0; x < w; ++x) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                row[x] = uchar(((state >> 33) & 255u) % 40u + 108u);
            }
        }
        tiles.append(tile);
    }
    return tiles;
}

}  // namespace RirivGrading
