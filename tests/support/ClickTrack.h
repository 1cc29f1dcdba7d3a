#pragma once

#include <QString>

// A WAV file of short clicks at a steady tempo, for tests of beat finding.
namespace ClickTrack {

struct Options {
    double bpm = 120;         // 0: digital silence
    double seconds = 30;
    double firstClick = 0;    // seconds from the start to the first click
    int sampleRate = 44100;
    int channels = 1;
    // Above 0: 32-bit float samples, every this many of them no number, or infinite (+ and −
    // in turn), as a damaged float recording holds them.
    int notFiniteEvery = 0;
};

// 16-bit PCM, unless float samples are asked for. Returns the path, or an empty string when the file cannot be written.
QString write(const QString& path, const Options& options = {});

}  // namespace ClickTrack
