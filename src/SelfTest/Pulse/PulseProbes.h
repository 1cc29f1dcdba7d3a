#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <expected>
#include <optional>

// How the montage self-test measures the films it renders, and the one way it renders them.
// The probes never fail: what cannot be read gives a neutral value (0 seconds, the zero size, no
// sample, −1), which the calling check then rejects. Called on the main thread; each blocks it
// while the worker pool does the media work.
namespace SelfTest::Pulse {

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The mean of each colour over the image reduced to 8 × 8, 0…1.
Rgb meanRGB(const QImage& image);

// The hit look of the checks: dark ink, gold trim, the drifting gradient, no font of its own.
BrandingTheme hitTheme();

// Seconds of the film; 0 when it cannot be read.
double videoSeconds(const QString& path);

// The first video track's size in its stored orientation; the zero size when there is none.
QSizeF trackSize(const QString& path);

// The frame near `seconds` reduced to 8 × 8, 256 bytes of premultiplied RGBA; none without a frame.
std::optional<QByteArray> tinySample(const QString& path, double seconds);

// The mean of (R + G + B) / 765 over a band of rows; `from` and `to` are fractions of the height
// counted up from the bottom edge. −1 when the band holds no row.
double bandLuma(const QImage& image, double from, double to);

// Writes "f-<ss.ss>s.png" frames of the film into the folder: every tenth of a second of the first
// four, then twelve steps across the whole (at least a second apart). Writes what it can.
void extractFrames(const QString& film, const QString& folder);

// The film the pipeline writes for the job, with no generator: its first file.
std::expected<QString, QString> renderFilm(const RenderJob& job, RenderFormat format);

}  // namespace SelfTest::Pulse
