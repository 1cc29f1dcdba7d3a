#pragma once

#include <QByteArray>

#include <vector>

// The offline speech and music generators' audio: a canonical WAV file of 16-bit signed mono
// PCM at 44100 Hz, every integer little-endian, with nothing but the "fmt " and "data" chunks.
namespace MonoWav {

inline constexpr int sampleRate = 44100;

// A value clamped to −1 … 1, scaled, and truncated toward zero.
qint16 sample(double value, double scale);
QByteArray encode(const std::vector<qint16>& samples);

}  // namespace MonoWav
