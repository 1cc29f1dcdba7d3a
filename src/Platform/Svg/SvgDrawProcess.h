#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <expected>

// Reads and draws a checked SVG document in the drawing program (quintara-svg-draw), a process
// of its own run by LimitedProcess, so no outside document reaches Qt's renderer in the
// program's own process. The counts SvgCheck takes bound what a document asks of the renderer;
// they cannot bound the decoding of the pictures inside it, its style matching, the filling of
// shapes, which grows with their area (thousands of large stroked circles took eight seconds),
// nor the renderer's next fault. Each run is bounded, each document's runs share one budget
// (SvgDrawCosts), and each drawing is kept by its document and size (SvgDrawnCache). Any
// thread; runs go side by side.
namespace SvgDrawProcess {

inline constexpr int kProcessorSeconds = 2;
// All the runs on one document while the program runs.
inline constexpr double kBudgetSeconds = 4.0;
// The drawing program takes about 90 MB of address space at rest; this leaves the renderer
// four times that, beside the image.
inline constexpr qint64 kAddressSpaceBytes = qint64(512) << 20;
inline constexpr int kDeadlineMs = 10'000;

// The drawing program beside the application's, unless another was named (the tests' programs
// lie elsewhere).
QString program();
void useProgram(const QString& path);

// The size the document asks for (its width and height, else its view box's; empty when it
// asks none), or why not: notAnImage when the renderer does not take it.
std::expected<QSizeF, ImageError> read(const QByteArray& document);

// The document stretched over a transparent image of that size and format, or why not; never
// part of an image.
std::expected<QImage, ImageError> draw(const QByteArray& document, QSize size, QImage::Format format);

}  // namespace SvgDrawProcess
