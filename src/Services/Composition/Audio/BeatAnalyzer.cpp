#include "Services/Composition/Audio/BeatAnalyzer.h"

#include "Platform/Log.h"
#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaProbe.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace BeatAnalyzer {

namespace {

constexpr double kLongestSeconds = 180;
// Three minutes of 192 kHz stereo: what costs a second or so to bring down to the analysis rate.
// A small file can hold minutes of 384 kHz and eight channels of silence, which would cost ten.
constexpr double kMostTrackSamplesRead = kLongestSeconds * 192000 * 2;
constexpr double kFewestSecondsRead = 10;
constexpr qsizetype kFewestSamples = 8192;  // this many or fewer: no analysis
constexpr int kFrame = 1024;
constexpr qsizetype kFewestFrames = 86;     // this many or fewer smoothed frames: no analysis
constexpr int kShortestLag = 13;
constexpr int kShortestWinner = 14;         // about 185 beats per minute
constexpr int kLongestWinner = 43;          // about 60 beats per minute
constexpr int kHalvableLag = 28;            // a winner this long may be two beats
constexpr double kFramePeriod = double(hop) / sampleRate;

// How much louder each frame is than the one before: beats are where the sound rises.
std::vector<double> onsetEnvelope(std::span<const float> samples)
{
    std::vector<double> envelope;
    double previous = 0;
    for (size_t start = 0; start + kFrame <= samples.size(); start += hop) {
        double sum = 0;
        // A sample that is no number or infinite is no loudness: it counts as silence, or one
        // would make every level after it no number.
        for (size_t i = start; i < start + kFrame; ++i)
            if (std::isfinite(samples[i]))
                sum += double(samples[i]) * samples[i];
        const double level = std::sqrt(sum / kFrame);
        envelope.push_back(std::max(level - previous, 0.0));
        previous = level;
    }
    return envelope;
}

// The divisor stays the kernel's full weight at the edges, so the ends are damped rather than
// renormalised.
std::vector<double> smoothed(const std::vector<double>& e)
{
    constexpr double kernel[] = {0.25, 0.5, 1.0, 0.5, 0.25};
    constexpr double weight = 2.5;
    const auto n = qsizetype(e.size());
    std::vector<double> out(e.size());
    for (qsizetype i = 0; i < n; ++i) {
        double sum = 0;
        for (int k = -2; k <= 2; ++k)
            if (i + k >= 0 && i + k < n)
                sum += kernel[k + 2] * e[size_t(i + k)];
        out[size_t(i)] = sum / weight;
    }
    return out;
}

QList<double> correlations(const std::vector<double>& s)
{
    const auto n = qsizetype(s.size());
    QList<double> c(longestLag + 1, 0.0);
    for (int lag = kShortestLag; lag <= longestLag; ++lag) {
        double sum = 0;
        for (qsizetype j = 0; j + lag < n; ++j)
            sum += s[size_t(j)] * s[size_t(j + lag)];
        c[lag] = sum / double(n - lag);
    }
    return c;
}

void printCandidates(const QList<double>& c)
{
    std::vector<int> lags(kLongestWinner - kShortestWinner + 1);
    std::iota(lags.begin(), lags.end(), kShortestWinner);
    std::stable_sort(lags.begin(), lags.end(), [&](int a, int b) { return c[a] > c[b]; });
    for (size_t i = 0; i < 6 && i < lags.size(); ++i) {
        const double seconds = lags[i] * kFramePeriod;
        std::fprintf(stdout, "lag %.3fs (%.1f BPM) score %.4f\n", seconds, 60 / seconds, c[lags[i]]);
    }
    std::fflush(stdout);
}

// Which offset within one beat lines the grid up with the strongest rises.
int bestPhase(const std::vector<double>& s, double lag)
{
    const long beatFrames = std::lround(lag);
    const auto n = long(s.size());
    int best = 0;
    double bestSum = -1;
    for (long k = 0; k < beatFrames; ++k) {
        double sum = 0;
        for (long m = 0;; ++m) {
            const long frame = std::lround(double(k) + double(m) * lag);
            if (frame >= n)
                break;
            sum += s[size_t(frame)];
        }
        if (sum > bestSum) {
            bestSum = sum;
            best = int(k);
        }
    }
    return best;
}

}  // namespace

QList<double> Analysis::beats(double through) const
{
    QList<double> times;
    if (!(bpm > 0) || !(firstBeatOffset < through))
        return times;
    const double interval = 60 / bpm;
    // Repeated addition, not multiplication: callers line cuts up with these exact values.
    for (double t = firstBeatOffset; t < through; t += interval)
        times.append(t);
    return times;
}

double beatLag(const QList<double>& c)
{
    int winner = kShortestWinner;
    for (int lag = kShortestWinner + 1; lag <= kLongestWinner; ++lag)
        if (c[lag] > c[winner])
            winner = lag;
    // A strong correlation at a long lag is often two beats; prefer the beat when it is nearly as
    // strong.
    if (winner >= kHalvableLag && 0.8 * c[winner] < c[winner / 2])
        winner /= 2;

    const double before = c[winner - 1];
    const double at = c[winner];
    const double after = c[winner + 1];
    const double denominator = before - 2 * at + after;
    if (std::abs(denominator) > 1e-12) {
        const double shift = (before - after) * 0.5 / denominator;
        if (std::abs(shift) < 1)
            return winner + shift;
    }
    return winner;
}

std::optional<Analysis> analyzeSamples(std::span<const float> mono, bool debug)
{
    if (qsizetype(mono.size()) <= kFewestSamples)
        return std::nullopt;
    const std::vector<double> s = smoothed(onsetEnvelope(mono));
    if (qsizetype(s.size()) <= kFewestFrames)
        return std::nullopt;

    const QList<double> c = correlations(s);
    if (debug)
        printCandidates(c);
    const double lag = beatLag(c);
    const int phase = bestPhase(s, lag);

    Analysis analysis;
    analysis.bpm = 60 / (lag * kFramePeriod);
    analysis.firstBeatOffset = phase * kFramePeriod;
    analysis.duration = double(mono.size()) / sampleRate;
    return analysis;
}

double secondsRead(int trackRate, int trackChannels)
{
    const double perSecond = double(std::max(trackRate, 0)) * std::max(trackChannels, 0);
    if (perSecond <= 0)
        return kLongestSeconds;
    return std::clamp(kMostTrackSamplesRead / perSecond, kFewestSecondsRead, kLongestSeconds);
}

std::optional<Analysis> analyze(const QString& path, bool debug)
{
    MediaAudioRequest request;
    request.sampleRate = sampleRate;
    request.channels = 1;
    request.lengthSeconds = kLongestSeconds;
    // What the file holds is known from its admission; a file that cannot be probed fails below.
    if (const auto facts = Media::probe(path); facts && facts->firstAudio())
        request.lengthSeconds = secondsRead(facts->firstAudio()->sampleRate, facts->firstAudio()->channels);
    const auto audio = Media::decodeAudio(path, request);
    if (!audio || audio->samples.empty())
        return std::nullopt;
    // Samples that are no number or infinite come as silence: a few leave the beat as it is,
    // and a track of little else has no beat to find, only the tempo silence gives.
    if (audio->silencedSamples > 0) {
        const QString name = QFileInfo(path).fileName();
        if (audio->silencedSamples * 2 > audio->decodedSamples) {
            Log::warning(QStringLiteral("Quintara: the beat of %1 is not analysed: most of its samples are no number or "
                                        "infinite.").arg(name));
            return std::nullopt;
        }
        Log::warning(QStringLiteral("Quintara: %1 of the samples of %2 are no number or infinite; they are analysed as "
                                    "silence.").arg(audio->silencedSamples).arg(name));
    }
    return analyzeSamples(audio->samples, debug);
}

}  // namespace BeatAnalyzer
