#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>

// The tempo and beat grid of a piece of music, found from the rhythm of its loudness rises.
namespace BeatAnalyzer {

struct Analysis {
    double bpm = 0;              // the beat lasts 60 / bpm seconds
    double firstBeatOffset = 0;  // seconds from the file's start to the first beat of the grid
    double duration = 0;         // seconds of audio analysed

    // The grid's beats from the first one up to, not including, `through`.
    QList<double> beats(double through) const;

    bool operator==(const Analysis&) const = default;
};

// Seconds of a track of `trackRate` and `trackChannels` the analysis reads: three minutes, and
// less of a track that holds more samples a second than hi-res stereo, since resampling it costs
// by the sample; never less than ten seconds. Three minutes when the form is unknown.
double secondsRead(int trackRate, int trackChannels);

// Reads at most the first three minutes of the file's first audio track (secondsRead). None when the file
// cannot be read or is too short to show a rhythm (about 2 s). With `debug` the strongest
// candidate beat lengths are printed to standard output.
std::optional<Analysis> analyze(const QString& path, bool debug = false);

// The same analysis of mono samples at the analysis rate.
std::optional<Analysis> analyzeSamples(std::span<const float> mono, bool debug = false);

// The beat length, in envelope frames, that the correlation of the onset envelope at each lag
// (indexed by lag, at least up to the longest lag correlated) points to: the strongest lag,
// halved when its half is nearly as strong, refined between its neighbours.
double beatLag(const QList<double>& correlationByLag);

inline constexpr int sampleRate = 11025;
inline constexpr int hop = 256;  // samples between envelope frames
inline constexpr int longestLag = 44;

}  // namespace BeatAnalyzer
