#include "Services/Composition/Ririv/RirivGrading.h"

#include "Services/Composition/MediaTools/WhiteShift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace RirivGrading {

namespace {

constexpr double kNoChange = 0.005;
constexpr double kNeutralKelvin = 6500;

using Vec3 = WhiteShift::Vec3;
using Mat3 = WhiteShift::Mat3;

double decode(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// The grade runs in fixed point: floating-point rounding and clamping per channel would cost
// more than everything else a pixel needs.
using Fixed = std::int64_t;
constexpr int kFraction = 12;                     // fractional bits of a level
constexpr double kLevelOne = 1 << kFraction;      // one 8-bit level
constexpr int kIndexFraction = 8;                 // fractional bits of a linear-light index
constexpr int kStepsPerUnit = 16384;              // linear-light table steps from black to white
constexpr int kControlFraction = 16;              // fractional bits of the controls after a shift

// Contrast and saturation are held to this: far beyond any grade a film uses (a contrast of 1000
// already drives every 8-bit level to black or white), and it keeps the fixed-point sums in range.
constexpr double kLargestControl = 1000;

Fixed fixed(double value)
{
    return Fixed(std::llround(value));
}

using Curve = std::array<double, 256>;

// A 3 × 3 matrix applied to 8-bit inputs through a curve: each output is the sum of one table
// entry per input channel, so a pixel costs nine look-ups and additions.
struct LevelMatrix {
    std::array<std::array<std::array<Fixed, 256>, 3>, 3> weights{};

    LevelMatrix(const Mat3& matrix, const Curve& curve, double scale)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int level = 0; level < 256; ++level)
                    weights[r][c][level] = fixed(matrix[r][c] * curve[level] * scale);
    }

    Fixed row(int r, QRgb pixel) const
    {
        return weights[r][0][qRed(pixel)] + weights[r][1][qGreen(pixel)] + weights[r][2][qBlue(pixel)];
    }
};

Curve levelsCurve()
{
    Curve curve{};
    for (int i = 0; i < 256; ++i)
        curve[i] = i;
    return curve;
}

Curve decodedCurve()
{
    Curve curve{};
    for (int i = 0; i < 256; ++i)
        curve[i] = decode(i / 255.0);
    return curve;
}

// The sum of a matrix row's entries of one sign: how far inputs from 0 to 1 can take it.
double reach(const Mat3& matrix, bool positive)
{
    double extreme = 0;
    for (const Vec3& row : matrix) {
        double sum = 0;
        for (double v : row)
            sum += positive ? std::max(v, 0.0) : std::min(v, 0.0);
        extreme = positive ? std::max(extreme, sum) : std::min(extreme, sum);
    }
    return extreme;
}

// sRGB encoding of the linear-light values a matrix can make, as levels, by a table fine enough
// that no 8-bit result differs from the exact curve's by more than rounding. Below 0 the curve is the
// straight line it starts with.
class Encoder {
public:
    explicit Encoder(const Mat3& matrix)
        : m_lowest(int(std::floor(reach(matrix, false) * kStepsPerUnit))),
          m_highest(int(std::ceil(reach(matrix, true) * kStepsPerUnit)))
    {
        m_table.resize(m_highest - m_lowest + 1);
        for (int i = m_lowest; i <= m_highest; ++i)
            m_table[i - m_lowest] = std::int32_t(fixed(encode(double(i) / kStepsPerUnit) * 255 * kLevelOne));
    }

    // From a linear-light index with its fractional bits, between the table's steps by a straight
    // line.
    Fixed operator()(Fixed index) const
    {
        const Fixed clamped = std::clamp<Fixed>(index, Fixed(m_lowest) << kIndexFraction,
                                                Fixed(m_highest) << kIndexFraction);
        const Fixed step = (clamped >> kIndexFraction) - m_lowest;
        const Fixed part = clamped & ((Fixed(1) << kIndexFraction) - 1);
        const Fixed below = m_table[step];
        const Fixed above = m_table[std::min<Fixed>(step + 1, Fixed(m_table.size()) - 1)];
        return below + (((above - below) * part) >> kIndexFraction);
    }

private:
    int m_lowest = 0;
    int m_highest = 0;
    std::vector<std::int32_t> m_table;  // levels with their fractional bits: small enough to stay in cache
};

// The colour controls as one affine map of encoded values: saturation pulls each channel towards
// the Rec. 709 luma, contrast pushes the result away from mid-grey.
Mat3 controlsMatrix(const Filters::ColorControls& controls)
{
    constexpr Vec3 luma{0.2125, 0.7154, 0.0721};
    const double contrast = std::clamp(controls.contrast, -kLargestControl, kLargestControl);
    const double saturation = std::clamp(controls.saturation, -kLargestControl, kLargestControl);
    Mat3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = contrast * ((r == c ? saturation : 0) + (1 - saturation) * luma[c]);
    return m;
}

// A level with `bits` fractional bits, rounded and held to 0 … 255.
template <int Bits>
int toLevel(Fixed value)
{
    return int(std::clamp<Fixed>((value + (Fixed(1) << (Bits - 1))) >> Bits, 0, 255));
}

// A grade as tables, applied in one pass. With a white shift: the decoded levels through its
// matrix, sRGB encoding, then the controls' matrix; without one, the controls' matrix reads the
// levels directly.
class Kernel {
public:
    Kernel(const std::optional<Mat3>& shift, const std::optional<Filters::ColorControls>& controls)
        : m_controls(controls ? controlsMatrix(*controls) : kIdentity),
          m_first(shift ? LevelMatrix(*shift, decodedCurve(), kStepsPerUnit * double(1 << kIndexFraction))
                        : LevelMatrix(m_controls, levelsCurve(), kLevelOne))
    {
        const double contrast = controls ? std::clamp(controls->contrast, -kLargestControl, kLargestControl) : 1;
        m_offset = 0.5 * (1 - contrast) * 255;  // levels
        if (shift)
            m_encoder.emplace(*shift);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_after[r][c] = fixed(m_controls[r][c] * double(1 << kControlFraction));
    }

    void run(const QImage& from, QImage& to) const
    {
        if (!m_encoder)
            rows<false, false>(from, to);
        else if (m_controls != kIdentity)
            rows<true, true>(from, to);
        else
            rows<true, false>(from, to);
    }

private:
    static constexpr Mat3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    // Rows of 32-bit pixels into rows of the same format; alpha is copied.
    template <bool Shifted, bool ControlsAfter>
    void rows(const QImage& from, QImage& to) const
    {
        constexpr int bits = ControlsAfter ? kFraction + kControlFraction : kFraction;
        const Fixed offset = fixed(m_offset * double(Fixed(1) << bits));
        const int width = from.width();
        for (int y = 0; y < from.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(to.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = in[x];
                Fixed c[3] = {m_first.row(0, pixel), m_first.row(1, pixel), m_first.row(2, pixel)};
                if constexpr (Shifted) {
                    for (Fixed& v : c)
                        v = (*m_encoder)(v);
                }
                if constexpr (ControlsAfter) {
                    const Fixed r = c[0], g = c[1], b = c[2];
                    for (int i = 0; i < 3; ++i)
                        c[i] = m_after[i][0] * r + m_after[i][1] * g + m_after[i][2] * b;
                }
                out[x] = qRgba(toLevel<bits>(c[0] + offset), toLevel<bits>(c[1] + offset),
                               toLevel<bits>(c[2] + offset), qAlpha(pixel));
            }
        }
    }

    Mat3 m_controls;
    LevelMatrix m_first;
    std::optional<Encoder> m_encoder;
    std::array<std::array<Fixed, 3>, 3> m_after{};  // the controls after a shift
    double m_offset = 0;
};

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

    const std::optional<Mat3> shift =
        plan.targetNeutralKelvin ? std::optional(WhiteShift::matrix({kNeutralKelvin, 0}, {*plan.targetNeutralKelvin, 0})) : std::nullopt;
    QImage out(work.size(), work.format());
    if (out.isNull())
        return image;
    Kernel(shift, controls).run(work, out);
    QImage result = out.convertToFormat(kept);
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
