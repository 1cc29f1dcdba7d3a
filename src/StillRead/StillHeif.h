#pragma once

#include "Platform/ImageError.h"

#include <QImage>
#include <QSize>

#include <expected>
#include <functional>

// HEIC and HEIF through libheif, in the still reader only.
namespace StillHeif {

// Reads up to `count` bytes at `offset`; fewer only at the end, -1 on failure.
using ByteReader = std::function<qint64(qint64 offset, char* data, qint64 count)>;

// The size as displayed: libheif applies the file's rotation and mirroring itself.
std::expected<QSize, ImageError> displaySize(const ByteReader& read, qint64 size);

// The picture, upright, with its longer side at most maxPixelSize (never enlarged), after
// checking its size against the bounds.
std::expected<QImage, ImageError> decode(const ByteReader& read, qint64 size, int maxPixelSize);

}  // namespace StillHeif
