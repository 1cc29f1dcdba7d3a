/*
 * Synthesises the clicks once in a mono 16-bit buffer, then builds the whole WAV file in memory
 * behind a 44-byte header and writes it in one go. Each mono sample is repeated for every channel,
 * as an integer or converted to float. Numbers are stored little-endian whatever the host's byte
 * order.
 */
#include "support/ClickTrack.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace ClickTrack {

namespace {

// At 44100 Hz a click is 529 frames (529.2 cut down), and holds 18 cycles of the tone.
constexpr double kClickSeconds = 0.012;
constexpr double kClickHz = 1500;
constexpr double kClickLevel = 0.8;

template <typename T>
void appendLittleEndian(QByteArray& bytes, T value)
{
    const T le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

}  // namespace

QString write(const QString& path, const Options& options)
{
    const auto frames = qsizetype(std::llround(options.seconds * options.sampleRate));
    std::vector<qint16> mono(size_t(frames), 0);
    if (options.bpm > 0) {
        const double interval = 60 / options.bpm;
        const auto clickFrames = qsizetype(kClickSeconds * options.sampleRate);
        // At 120 bpm the interval is 0.5 s, so 30 seconds hold 60 clicks, from 0 to 29.5; one due
        // exactly at the end is left out.
        for (double at = options.firstClick; at < options.seconds; at += interval) {
            const auto start = qsizetype(std::llround(at * options.sampleRate));
            // The second bound cuts short a click that would run past the last frame.
            for (qsizetype i = 0; i < clickFrames && start + i < frames; ++i) {
                const double t = double(i) / options.sampleRate;
                // Falls in a straight line from 1 towards 0, so the click fades out instead of
                // stopping abruptly. With the level of 0.8, samples stay within about 26213 and
                // fit 16 bits.
                const double decay = 1 - double(i) / clickFrames;
                mono[size_t(start + i)] =
                    qint16(32767 * kClickLevel * decay * std::sin(2 * std::numbers::pi * kClickHz * t));
            }
        }
    }

    const bool floating = options.notFiniteEvery > 0;
    const int sampleBytes = floating ? 4 : 2;
    const quint32 dataBytes = quint32(frames * options.channels * sampleBytes);
    QByteArray bytes;
    bytes.append("RIFF");
    // The RIFF size leaves out its own first eight bytes: 44 of header less 8, plus the samples.
    appendLittleEndian<quint32>(bytes, 36 + dataBytes);
    bytes.append("WAVEfmt ");
    appendLittleEndian<quint32>(bytes, 16);
    appendLittleEndian<quint16>(bytes, floating ? 3 : 1);  // float or integer PCM
    appendLittleEndian<quint16>(bytes, quint16(options.channels));
    appendLittleEndian<quint32>(bytes, quint32(options.sampleRate));
    appendLittleEndian<quint32>(bytes, quint32(options.sampleRate * options.channels * sampleBytes));
    appendLittleEndian<quint16>(bytes, quint16(options.channels * sampleBytes));
    appendLittleEndian<quint16>(bytes, quint16(sampleBytes * 8));
    bytes.append("data");
    appendLittleEndian<quint32>(bytes, dataBytes);
    const qsizetype header = bytes.size();
    bytes.resize(header + qsizetype(dataBytes));
    // Taken after the resize, which may move the buffer.
    auto* out = reinterpret_cast<uchar*>(bytes.data() + header);
    if (floating) {
        const float damaged[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
        qsizetype written = 0;
        for (qint16 sample : mono)
            for (int c = 0; c < options.channels; ++c, out += 4, ++written) {
                // Counts samples across channels, not frames. With notFiniteEvery at 3, samples 2,
                // 5 and 8 become NaN, plus infinity and minus infinity, and sample 11 is NaN
                // again.
                const bool lost = written % options.notFiniteEvery == options.notFiniteEvery - 1;
                const float value = lost ? damaged[(written / options.notFiniteEvery) % 3] : float(sample) / 32768;
                qToLittleEndian(value, out);
            }
    } else {
        for (qint16 sample : mono)
            for (int c = 0; c < options.channels; ++c, out += 2)
                qToLittleEndian(sample, out);
    }

    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace ClickTrack
