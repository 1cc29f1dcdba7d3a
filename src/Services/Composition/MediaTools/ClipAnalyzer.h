#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <optional>
#include <stop_token>

// Facts about a media file, found without the user's help: its length, its frame rate, one frame,
// and the start at which a window of the clip looks sharpest, is well exposed and moves steadily
// one way. Nothing here fails: what cannot be read gives a neutral answer and the caller goes on.
// A stop ends the reading of the file and gives that neutral answer.
namespace ClipAnalyzer {

// Seconds of media in the file; 0 when it cannot be read as media.
double duration(const QString& path, std::stop_token stop = {});
// The durations of several files, read at once, in the order given.
QList<double> durations(const QList<QString>& paths, std::stop_token stop = {});

// Frames per second of the first video track; 30 when there is none or it is unknown.
double frameRate(const QString& path, std::stop_token stop = {});

// The frame shown near `seconds` (held at 0 or later, within 0.3 s either way), upright, at
// most `maxPixelSize` on its longer side; none when it cannot be read.
std::optional<QImage> frame(const QString& path, double seconds, int maxPixelSize, std::stop_token stop = {});

// The best start in seconds for a window of `length` seconds, sampling `sampleFPS` tiny grey
// frames per second: 0 … max(duration − length, 0), and 0 when nothing better can be said. A
// stop ends the scan and answers 0.
double bestInPoint(const QString& path, double length, double sampleFPS, std::stop_token stop = {});

// The parts of the scoring, open for tests. Grey frames are one byte per pixel, rows from the
// top without padding.

// Mean squared difference of every horizontally and vertically adjacent pair; 0 below 2 × 2.
double gradientEnergy(const QByteArray& grey, int width, int height);
// Rescaled to 0…1 by the list's own minimum and maximum; all zeros when they are equal.
QList<double> normalized(const QList<double>& values);
// How far the picture moved from `a` to `b` in whole pixels, found by matching column and row
// profiles; none unless both are width × height with both sides above 8.
std::optional<QPoint> estimateShift(const QByteArray& a, const QByteArray& b, int width, int height);

// One sampled moment; no frame when it could not be read.
struct Sample {
    QByteArray grey;
    int width = 0;
    int height = 0;
};
// The best window start over samples taken `sampleFPS` per second, as an index; 0 when the window
// holds every sample.
int bestWindowStart(const QList<Sample>& samples, double length, double sampleFPS);

}  // namespace ClipAnalyzer
