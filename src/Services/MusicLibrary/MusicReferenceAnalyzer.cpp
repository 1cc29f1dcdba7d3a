/*
 * Turns an audio file into a few descriptive words by measuring its tempo and how its loudness
 * develops. analyze() first takes the tempo from the beat analyzer, then decodes the opening of
 * the file, reduces it to one loudness figure per half second and derives the mean, the spread and
 * the ratio of second half to first. descriptors() maps those figures to words. The two
 * measurements fail independently: a tempo without loudness still gives an answer with default
 * words, and loudness without a tempo gives "free-tempo".
 */
#include "Services/MusicLibrary/MusicReferenceAnalyzer.h"

#include "Platform/Media/MediaAudio.h"
#include "Platform/Media/MediaProbe.h"
#include "Services/Composition/Audio/BeatAnalyzer.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace MusicReferenceAnalyzer {

namespace {

constexpr double kLongestSeconds = 90;
constexpr double kWindowSeconds = 0.5;
// Four windows are two seconds of sound, which leaves at least two windows in each half.
constexpr qsizetype kFewestWindows = 4;
// Below this a loudness is taken as silence, too small to divide by.
constexpr double kAudible = 0.0001;

const QString kDefaultEnergy = QStringLiteral("moderate");
const QString kDefaultDynamics = QStringLiteral("steady, consistent");

QString tempoWord(std::optional<double> bpm)
{
    if (!bpm || *bpm < 1)
        return QStringLiteral("free-tempo");
    // Each bound belongs to the faster word: 84.9 is "slow and spacious", 85 is "mid-tempo".
    if (*bpm < 85)
        return QStringLiteral("slow and spacious");
    if (*bpm < 110)
        return QStringLiteral("mid-tempo");
    if (*bpm < 130)
        return QStringLiteral("upbeat");
    return QStringLiteral("fast and driving");
}

QString energyWord(double meanRMS)
{
    if (meanRMS < 0.05)
        return QStringLiteral("soft, understated");
    if (meanRMS < 0.14)
        return kDefaultEnergy;
    return QStringLiteral("strong, driving");
}

QString dynamicsWord(double cv, double buildRatio)
{
    // The ratio is tested before the spread because a track that builds or fades strongly also has
    // a large spread, and would otherwise be called "ebbing and swelling".
    if (buildRatio > 1.35)
        return QStringLiteral("gently building");
    if (buildRatio < 0.75)
        return QStringLiteral("settling, tapering");
    if (cv > 0.45)
        return QStringLiteral("dynamic, ebbing and swelling");
    return kDefaultDynamics;
}

double mean(const double* begin, const double* end)
{
    // An empty range gives 0 instead of a division by zero.
    return begin == end ? 0 : std::accumulate(begin, end, 0.0) / double(end - begin);
}

// The opening of the file at its own rate and channel count; none when it cannot be read or
// holds one second or less.
std::optional<MediaAudioBuffer> opening(const QString& path, std::stop_token stop)
{
    const auto info = Media::probe(path);
    const MediaStreamInfo* audio = info ? info->firstAudio() : nullptr;
    if (!audio || audio->sampleRate <= 0 || audio->channels <= 0)
        return std::nullopt;
    MediaAudioRequest request;
    request.sampleRate = audio->sampleRate;
    request.channels = audio->channels;
    request.lengthSeconds = kLongestSeconds;
    auto decoded = Media::decodeAudio(path, request, stop);
    if (!decoded || decoded->frameCount() <= decoded->sampleRate)
        return std::nullopt;
    return std::move(*decoded);
}

// The loudness of each whole half second, the channels averaged to one.
std::vector<double> windowLoudness(const MediaAudioBuffer& audio)
{
    // 44100 frames a second make a window of 22050 frames.
    const auto window = qsizetype(double(audio.sampleRate) * kWindowSeconds);
    std::vector<double> loudness;
    // A rate of 1 would give a window of 0; start would then never advance and the loop below
    // would not end.
    if (window <= 0)
        return loudness;
    const qsizetype channels = audio.channels;
    // A remainder shorter than a window is dropped, so a partial window cannot distort the
    // figures.
    for (qsizetype start = 0; start + window <= audio.frameCount(); start += window) {
        double sum = 0;
        for (qsizetype frame = start; frame < start + window; ++frame) {
            // Samples are interleaved, one per channel for each frame, so a frame starts at its
            // index times the channel count.
            const float* samples = audio.samples.data() + frame * channels;
            double mono = 0;
            for (qsizetype c = 0; c < channels; ++c)
                mono += samples[c];
            // Averaged before squaring, so channels in opposite phase cancel out as they would in
            // a mono mix.
            mono /= double(channels);
            sum += mono * mono;
        }
        loudness.push_back(std::sqrt(sum / double(window)));
    }
    return loudness;
}

MusicReference fromLoudness(std::optional<double> bpm, const std::vector<double>& windows)
{
    if (qsizetype(windows.size()) < kFewestWindows)
        return MusicReference{bpm, tempoWord(bpm), kDefaultEnergy, kDefaultDynamics};
    const double* first = windows.data();
    const double* last = first + windows.size();
    const double m = mean(first, last);
    double cv = 0;
    // For near silence the spread stays 0 rather than being divided by almost nothing.
    if (m > kAudible) {
        double squares = 0;
        for (double value : windows)
            squares += (value - m) * (value - m);
        // Standard deviation relative to the mean, so a quiet and a loud track with the same shape
        // compare alike. Windows of 0.1, 0.1, 0.2 and 0.2 have mean 0.15 and deviation 0.05, hence
        // 0.33; their ratio of halves is 2, which reads as "gently building".
        cv = std::sqrt(squares / double(windows.size())) / m;
    }
    // With an odd count the middle window falls in the second half: five windows split into two
    // and three.
    const double* middle = first + windows.size() / 2;
    const double opening = mean(first, middle);
    // After a silent opening the ratio is neutral, which leaves the choice of word to the spread.
    const double buildRatio = opening > kAudible ? mean(middle, last) / opening : 1;
    return descriptors(bpm, m, cv, buildRatio);
}

}  // namespace

MusicReference descriptors(std::optional<double> bpm, double meanRMS, double cv, double buildRatio)
{
    return MusicReference{bpm, tempoWord(bpm), energyWord(meanRMS), dynamicsWord(cv, buildRatio)};
}

std::optional<MusicReference> analyze(const QString& path, std::stop_token stop)
{
    std::optional<double> bpm;
    if (const auto beats = BeatAnalyzer::analyze(path, false))
        bpm = beats->bpm;
    // The beat analysis is not given the token, so a stop requested during it takes effect here,
    // before the decoding starts.
    if (stop.stop_requested())
        return std::nullopt;
    if (const auto audio = opening(path, stop))
        return fromLoudness(bpm, windowLoudness(*audio));
    if (bpm)
        return MusicReference{bpm, tempoWord(bpm), kDefaultEnergy, kDefaultDynamics};
    return std::nullopt;
}

TaskHandle analyzeInBackground(Tasks& tasks, const QString& path, QObject* receiver,
                               std::function<void(std::optional<MusicReference>)> done)
{
    // The path is captured by value because the worker may run after the caller's string is gone.
    return tasks.run([path](std::stop_token stop) { return analyze(path, stop); }, receiver, std::move(done));
}

}  // namespace MusicReferenceAnalyzer
