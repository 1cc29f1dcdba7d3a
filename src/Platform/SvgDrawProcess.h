#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <expected>

// Draws a checked SVG document in the drawing program (quintara-svg-draw), a process of its
// own with bounds on its processor time and address space, killed past them or past a deadline.
// The counts SvgImage checks bound what a document asks of the renderer; they cannot bound the
// filling of shapes, which grows with their area (thousands of large stroked circles took eight
// seconds), nor the renderer's next fault. Any thread; draws run side by side.
namespace SvgDrawProcess {

inline constexpr int kProcessorSeconds = 2;
// The drawing program takes about 90 MB of address space at rest; this leaves the renderer
// four times that, beside the image.
inline constexpr qint64 kAddressSpaceBytes = qint64(512) << 20;
inline constexpr int kDeadlineMs = 10'000;

// The drawing program beside the application's, unless another was named (the tests' programs
// lie elsewhere).
QString program();
void useProgram(const QString& path);

// The document stretched over a transparent image of that size and format, or why not; never
// part of an image.
std::expected<QImage, ImageError> draw(const QByteArray& document, QSize size, QImage::Format format);

}  // namespace SvgDrawProcess
