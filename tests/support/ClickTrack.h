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
};

// 16-bit PCM. Returns the path, or an empty string when the file cannot be written.
QString write(const QString& path, const Options& options = {});

}  // namespace ClickTrack
