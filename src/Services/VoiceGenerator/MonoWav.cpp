/*
 * Writes 16-bit samples as a mono WAV file: sample turns a value into an integer, and encode puts
 * the 44-byte header before the data.
 */
#include "Services/VoiceGenerator/MonoWav.h"

#include <QtEndian>

#include <algorithm>

namespace MonoWav {

namespace {

void append32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void append16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

}  // namespace

qint16 sample(double value, double scale)
{
    // Clamping first keeps the cast in range for scales up to 32767: at that scale 1.5 gives 32767
    // and 0.5 gives 16383.
    return static_cast<qint16>(std::clamp(value, -1.0, 1.0) * scale);
}

QByteArray encode(const std::vector<qint16>& samples)
{
    const quint32 dataLength = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + qsizetype(dataLength));
    out.append("RIFF", 4);
    // This size excludes the file's first 8 bytes: three samples make 6 data bytes and 42 here.
    append32(out, dataLength + 36);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    append32(out, 16);
    append16(out, 1);  // PCM
    append16(out, 1);  // mono
    append32(out, sampleRate);
    append32(out, sampleRate * 2);
    append16(out, 2);
    append16(out, 16);
    out.append("data", 4);
    append32(out, dataLength);
    for (qint16 value : samples)
        append16(out, static_cast<quint16>(value));
    return out;
}

}  // namespace MonoWav
