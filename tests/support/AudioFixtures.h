#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// Small sound files made at run time, and what a test reads back of a written film.
namespace AudioFixtures {

struct Tone {
    enum class Shape {
        level,   // `amplitude` throughout: a gain shows as the sample value itself
        sine,    // `frequency` Hz at `amplitude`
        rising,  // from 0 up to `amplitude` over the whole file: a position shows as a value
    };

    double seconds = 1;
    int sampleRate = 48000;
    int channels = 2;
    Shape shape = Shape::level;
    double amplitude = 0.5;
    double frequency = 440;
};

// Interleaved samples of the tone.
std::vector<float> samples(const Tone& tone);
// A 16-bit PCM WAV, so its length is exact to the sample. Empty on failure.
QString writeWav(const QString& path, const Tone& tone = {});
// AAC in an MP4 without picture, written by the media writer. Empty on failure.
QString writeAac(const QString& path, const Tone& tone = {});

// One packet of a film's first video stream: its bytes, key flag and times in seconds.
struct VideoPacket {
    QByteArray data;
    bool key = false;
    double pts = 0;
    double dts = 0;

    bool operator==(const VideoPacket&) const = default;
};

// A film's first video stream as stored: its decoder set-up, colour tags and every packet in
// file order. Empty when the file cannot be read.
struct VideoStreamDump {
    QByteArray extradata;
    int primaries = 0;
    int transfer = 0;
    int matrix = 0;
    QList<VideoPacket> packets;

    bool operator==(const VideoStreamDump&) const = default;
};

VideoStreamDump videoStream(const QString& path);

// Root mean square of the decoded sound from `start` for `length` seconds; -1 when the file
// has no sound or cannot be decoded.
double rms(const QString& path, double start, double length);

}  // namespace AudioFixtures
