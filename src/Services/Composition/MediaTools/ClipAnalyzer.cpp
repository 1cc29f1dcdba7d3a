/*
 * Scores small grey samples of a clip to find where a trim window should start, and turns probe
 * results into plain numbers with neutral fallbacks. bestInPoint reads samples at a fixed rate,
 * greySample packs each one, and bestWindowStart derives sharpness, brightness and motion per
 * sample before scoring each possible window. estimateShift and gradientEnergy do the pixel work
 * on unpadded grey bytes. No state is kept between calls, and a sample's place in the list is its
 * only record of time.
 */
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include "Platform/FrameBudget.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Platform/Media/MediaProbe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ClipAnalyzer {

namespace {

// Scoring frames are this small: whole-pixel offsets of one pixel or more count as motion.
constexpr int kSampleSide = 64;
constexpr double kSampleTolerance = 0.15;
constexpr double kFrameTolerance = 0.3;

// QImage pads its scan lines to a multiple of four bytes, while the scoring reads byte y × width +
// x. Rows are therefore copied one by one; a single copy of the whole buffer would skew a picture
// 63 pixels wide.
Sample greySample(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // An empty image still gets one byte but keeps width and height 0, and it is those sizes that
    // make the scoring pass over it.
    Sample sample{QByteArray(std::max(qsizetype(grey.width()) * grey.height(), qsizetype(1)), '\0'), grey.width(),
                  grey.height()};
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(sample.grey.data() + qsizetype(y) * grey.width(), grey.constScanLine(y), size_t(grey.width()));
    return sample;
}

double meanGrey(const Sample& sample)
{
    const qsizetype count = qsizetype(sample.width) * sample.height;
    if (count <= 0)
        return 0;
    double sum = 0;
    // The uchar cast matters because char may be signed: a grey of 200 would otherwise add -56.
    for (qsizetype i = 0; i < count; ++i)
        sum += uchar(sample.grey[i]);
    return sum / double(count) / 255.0;
}

// The offset d for which b shifted by d matches a best; the most negative wins a tie.
int bestOffset(const std::vector<double>& a, const std::vector<double>& b)
{
    const int n = int(a.size());
    // The search stays within a quarter of a short profile and within 10 pixels of a longer one,
    // so much of both profiles overlaps: 36 entries try ±9, 64 entries try ±10.
    const int range = n < 40 ? n / 4 : 10;
    double bestMean = std::numeric_limits<double>::infinity();
    int best = 0;
    for (int d = -range; d <= range; ++d) {
        double sum = 0;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const int j = i + d;
            if (j < 0 || j >= int(b.size()))
                continue;
            const double diff = a[i] - b[j];
            sum += diff * diff;
            ++count;
        }
        // The sum is averaged over the overlap, as a large offset compares fewer entries and would
        // otherwise win merely by having less to add. With no overlap the divisor is 1, which
        // avoids 0 / 0.
        const double mean = sum / (count < 2 ? 1 : count);
        if (mean < bestMean) {
            bestMean = mean;
            best = d;
        }
    }
    return best;
}

// Motion from one sample to the next, in pixels of the small frame; difference is the mean
// absolute grey change, 0 to 255. All zeros also stands for a pair that could not be compared.
struct Pair {
    double dx = 0;
    double dy = 0;
    double shift = 0;
    double difference = 0;
};

Pair comparePair(const Sample& a, const Sample& b)
{
    // An unread sample has width 0 and ends here. Equal sizes also keep the loop below inside both
    // buffers.
    if (a.width != b.width || a.height != b.height || a.width < 1 || a.height < 1)
        return {};
    const auto offset = estimateShift(a.grey, b.grey, a.width, a.height);
    if (!offset)
        return {};
    const qsizetype count = qsizetype(a.width) * a.height;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += std::abs(int(uchar(a.grey[i])) - int(uchar(b.grey[i])));
    const double dx = offset->x(), dy = offset->y();
    return {dx, dy, std::sqrt(dx * dx + dy * dy), sum / double(count)};
}

// Reduces a failed probe and a NaN, infinite or negative length to 0, so callers can compare and
// subtract without checks.
double durationOf(const std::expected<MediaInfo, MediaError>& info)
{
    if (!info || !std::isfinite(info->durationSeconds))
        return 0;
    return std::max(info->durationSeconds, 0.0);
}

}  // namespace

double duration(const QString& path, std::stop_token stop)
{
    return durationOf(Media::probe(path, std::move(stop)));
}

QList<double> durations(const QList<QString>& paths, std::stop_token stop)
{
    QList<double> seconds;
    // A file that fails is appended as 0 and not left out, so the results stay in step with the
    // paths.
    for (const auto& info : Media::probeAll(paths, std::move(stop)))
        seconds.append(durationOf(info));
    return seconds;
}

double frameRate(const QString& path, std::stop_token stop)
{
    const auto info = Media::probe(path, std::move(stop));
    if (!info)
        return 30;
    const MediaStreamInfo* video = info->firstVideo();
    // The negated comparison also turns away NaN, which a plain `<= 0` would let through.
    if (!video || !(video->frameRate > 0) || !std::isfinite(video->frameRate))
        return 30;
    return video->frameRate;
}

std::optional<QImage> frame(const QString& path, double seconds, int maxPixelSize, std::stop_token stop)
{
    MediaFrameRequest request;
    request.seconds = std::max(seconds, 0.0);
    request.tolerance = kFrameTolerance;
    // Zero or a negative size sets no limit and leaves the request's own default.
    if (maxPixelSize > 0)
        request.maxSize = QSize(maxPixelSize, maxPixelSize);
    auto image = Media::grabFrame(path, request, std::move(stop));
    if (!image || image->isNull())
        return std::nullopt;
    return *image;
}

double gradientEnergy(const QByteArray& grey, int width, int height)
{
    if (width < 2 || height < 2 || grey.size() < qsizetype(width) * height)
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(grey.constData());
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = p[qsizetype(y) * width + x];
            if (x + 1 < width) {
                const int d = p[qsizetype(y) * width + x + 1] - v;
                sum += double(d) * d;
            }
            if (y + 1 < height) {
                const int d = p[qsizetype(y + 1) * width + x] - v;
                sum += double(d) * d;
            }
        }
    // The divisor is the number of adjacent pairs, (w - 1) × h + w × (h - 1). A 2 × 2 picture with
    // rows 0, 10 and 0, 10 sums to 200 over 4 pairs, giving 50.
    return sum / double(2.0 * width * height - width - height);
}

QList<double> normalized(const QList<double>& values)
{
    if (values.isEmpty())
        return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double minimum = *low, maximum = *high;
    QList<double> result(values.size(), 0.0);
    // Equal values skip the division by a zero range and keep their zeros. Otherwise 2, 4, 6
    // becomes 0, 0.5, 1.
    if (maximum > minimum)
        for (qsizetype i = 0; i < values.size(); ++i)
            result[i] = (values[i] - minimum) / (maximum - minimum);
    return result;
}

std::optional<QPoint> estimateShift(const QByteArray& a, const QByteArray& b, int width, int height)
{
    if (width <= 8 || height <= 8 || a.size() != qsizetype(width) * height || b.size() != a.size())
        return std::nullopt;
    // Averages each column and each row, which replaces a search over all x and y offsets with two
    // searches along a line. Dividing by the other side keeps both profiles in grey levels.
    const auto profiles = [&](const QByteArray& frame) {
        std::vector<double> columns(width, 0.0), rows(height, 0.0);
        const auto* p = reinterpret_cast<const uchar*>(frame.constData());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double v = p[qsizetype(y) * width + x];
                columns[x] += v;
                rows[y] += v;
            }
        for (double& c : columns)
            c /= height;
        for (double& r : rows)
            r /= width;
        return std::pair{columns, rows};
    };
    const auto [columnsA, rowsA] = profiles(a);
    const auto [columnsB, rowsB] = profiles(b);
    // b[i + d] matching a[i] means the content moved by d between the frames.
    return QPoint(bestOffset(columnsA, columnsB), bestOffset(rowsA, rowsB));
}

int bestWindowStart(const QList<Sample>& samples, double length, double sampleFPS)
{
    const int n = int(samples.size());
    if (n < 2 || !(sampleFPS > 0))
        return 0;
    // A sample that could not be read keeps brightness 0.5, which lies between the exposure limits
    // below and so costs its window no over- or underexposure.
    QList<double> sharpness(n, 0.0), brightness(n, 0.5), difference(n, 0.0);
    std::vector<Pair> pairs(n);
    for (int k = 0; k < n; ++k) {
        const Sample& s = samples[k];
        if (s.width > 0 && s.height > 0) {
            sharpness[k] = gradientEnergy(s.grey, s.width, s.height);
            brightness[k] = meanGrey(s);
        }
        // pairs[k] describes the step from sample k - 1 to k, so pairs[0] stays zero.
        if (k > 0)
            pairs[k] = comparePair(samples[k - 1], s);
        difference[k] = pairs[k].difference;
    }
    // Sharpness and difference are rescaled over the whole clip, so they rank windows of this clip
    // only. Brightness stays absolute because it is held against fixed limits.
    sharpness = normalized(sharpness);
    difference = normalized(difference);

    // Window length in samples: 3 s at 4 per second is 12. Anything that rounds below 2, including
    // a negative length, scores single samples.
    int m = int(std::round(length * sampleFPS));
    if (m < 2)
        m = 1;
    if (m >= n)
        return 0;

    double bestScore = std::numeric_limits<double>::lowest();
    int best = 0;
    for (int s = 0; s + m <= n; ++s) {
        double meanSharp = 0, meanDiff = 0, meanBright = 0, low = 1, high = 0;
        for (int k = s; k < s + m; ++k) {
            meanSharp += sharpness[k];
            meanDiff += difference[k];
            meanBright += brightness[k];
            low = std::min(low, brightness[k]);
            high = std::max(high, brightness[k]);
        }
        meanSharp /= m;
        meanDiff /= m;
        meanBright /= m;
        // At most one of these is above zero. A mean brightness of 0.9 gives over = 0.05 and takes
        // 0.065 off the score.
        const double over = std::max(meanBright - 0.85, 0.0);
        const double under = std::max(0.22 - meanBright, 0.0);

        // m samples have m - 1 steps between them. The loops start at s + 1 because pairs[s] is
        // the step into the window, not one inside it.
        const int pairCount = m - 1;
        double mu = 0, variance = 0, sumDx = 0, sumDy = 0;
        int moving = 0;
        for (int k = s + 1; k < s + m; ++k) {
            mu += pairs[k].shift;
            sumDx += pairs[k].dx;
            sumDy += pairs[k].dy;
            if (pairs[k].shift > 0.4)
                ++moving;
        }
        if (pairCount > 0) {
            mu /= pairCount;
            for (int k = s + 1; k < s + m; ++k)
                variance += (pairs[k].shift - mu) * (pairs[k].shift - mu);
            variance /= pairCount;
        }
        const double movingFraction = double(moving) / std::max(pairCount, 1);
        // Reversals are counted along the axis with the larger net travel; a tie counts as
        // horizontal.
        const bool horizontal = std::abs(sumDy) <= std::abs(sumDx);
        int reversals = 0;
        // Starts at s + 2 so that both steps compared lie inside the window. Steps of half a pixel
        // or less are ignored, so a pause between two moves is not a reversal.
        for (int k = s + 2; k < s + m; ++k) {
            const double a = horizontal ? pairs[k - 1].dx : pairs[k - 1].dy;
            const double b = horizontal ? pairs[k].dx : pairs[k].dy;
            if (std::abs(a) > 0.5 && std::abs(b) > 0.5 && a * b < 0)
                ++reversals;
        }
        const double reversalTerm = pairCount >= 2 ? 1.5 * reversals / pairCount : 0;
        const double motionFactor = std::min(mu / 0.8, 1.0);
        // Full credit up to a mean of 5 pixels per step, falling to none at 10; a mean of 7.5
        // gives 0.5.
        const double speedFactor = mu < 5 ? 1 : std::max(1 - (mu - 5) / 5, 0.0);
        // The spread of the steps relative to their mean. Steps of 1 and 3 give 1 / 2.3, about
        // 0.43. The 0.3 keeps a still window from dividing by zero, and the cap limits the cost to
        // 1.8.
        const double jitter = std::min(std::sqrt(variance) / (mu + 0.3), 1.5);
        const double t = s / sampleFPS;
        // Fades from 0.12 at the very start to 0 at 0.9 s, so a start at 0.45 s costs 0.06.
        const double earlyPenalty = t < 0.9 ? (0.9 - t) * 0.12 / 0.9 : 0;
        const double score = meanSharp + 0.9 * movingFraction * motionFactor * speedFactor - 1.2 * jitter
                             - reversalTerm - 0.25 * meanDiff - 1.3 * (over + under) - 0.8 * (high - low)
                             - earlyPenalty;
        // The strict comparison lets the earliest of equal windows win.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

double bestInPoint(const QString& path, double length, double sampleFPS, std::stop_token stop)
{
    if (!(sampleFPS > 0) || !std::isfinite(length))
        return 0;
    const double clipDuration = duration(path, stop);
    if (clipDuration <= length + 0.05)
        return 0;
    QList<double> times;
    for (double t = 0; t < clipDuration; t += 1 / sampleFPS)
        times.append(t);
    if (times.size() < 2)
        return 0;

    // A clip whose decoder would hold more than the program's bound (8K) is walked in the media
    // reader, which hands back only the small samples.
    auto reader = MediaFrameReader::open(
        path, 1, stop,
        MediaDecodingPlace{QSize(kSampleSide, kSampleSide), FrameBudget::kMostDecoderBytesHere});
    QList<Sample> samples;
    samples.reserve(times.size());
    for (const double t : std::as_const(times)) {
        // A stop gives up here, so a partly read list is never scored.
        if (stop.stop_requested())
            return 0;
        // A failed read still appends an empty sample. Dropping it would shift the later ones, and
        // index / sampleFPS would no longer be their time.
        Sample sample;
        if (reader) {
            MediaFrameRequest request;
            request.seconds = t;
            request.tolerance = kSampleTolerance;
            request.maxSize = QSize(kSampleSide, kSampleSide);
            if (const auto image = (*reader)->frame(request); image && !image->isNull())
                sample = greySample(*image);
        }
        samples.append(sample);
    }
    const int start = bestWindowStart(samples, length, sampleFPS);
    // Keeps the whole window inside the clip when rounding lets the index run late. With 10.1 s, a
    // 3 s window and 4 samples per second, the last index 29 means 7.25 s and is held at 7.1 s.
    return std::min(std::max(clipDuration - length, 0.0), start / sampleFPS);
}

}  // namespace ClipAnalyzer
