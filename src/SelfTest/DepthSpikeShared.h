#pragma once

#include "SelfTest/DepthSpike.h"

#include "Services/Composition/Depth/ParallaxRenderer.h"
#include "Services/Composition/Job/FrameSource.h"

#include <QList>

#include <expected>

// What the developer commands share: reading their arguments, decoding photos, printing
// failures, writing pictures and single-segment clips. Used by the DepthSpike sources alone.
namespace DepthSpike::Shared {

// The arguments after the first occurrence of a flag: the required ones, then each optional
// slot that exists and does not begin with "--", else its default.
struct Arguments {
    QStringList required;
    QStringList optional;
};
std::optional<Arguments> read(const QStringList& arguments, const QString& flag, int required,
                              const QStringList& defaults);

// Prints the usage line and answers 2.
int usage(const Context& context, const QString& line);
// Prints "FAILED: " and the text on one line and answers 1.
int failed(const Context& context, const QString& text);

// The photo's first picture, its orientation applied; none when it cannot be decoded.
std::optional<QImage> decode(const QString& path);

// Silent on failure.
void writePng(const QImage& image, const QString& path);
// Values 0…1 as 8-bit grey, near bright and far dark.
void writeGray(const QList<float>& values, int width, int height, const QString& path);

// The model path given, else the configured one; empty when neither.
QString modelPath(const Context& context, const QString& given);
// The normalised depth of a photo through the model at `model`.
std::expected<DepthMap, DepthError> depthOf(const Context& context, const QImage& image, const QString& model);

// The film pipeline's renderer of a photo for the context's frame size.
ParallaxRenderer renderer(const Context& context, const QImage& image, const DepthMap& depth,
                          double parallaxAmp = 0.1);

// One segment of `seconds` drawn by `source`, written at the context's frame size and 30 fps.
std::expected<void, KenBurnsVideoWriter::WriterError> writeClip(const Context& context, const FrameSource& source,
                                                                double seconds, const QString& path);

QString folderFile(const QString& folder, const QString& name);

}  // namespace DepthSpike::Shared
