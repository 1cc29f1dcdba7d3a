#pragma once

#include "Platform/ImageError.h"

#include <QByteArray>

#include <expected>
#include <optional>

// Turns a logo in any format the image readers know, SVG included (compressed or not), into PNG
// bytes of a set size. Logos come from web pages, so the input is capped in bytes and pixels,
// and an SVG that points at anything outside itself (a file, a web address) is refused rather
// than drawn; one that is drawn is read and drawn in the drawing program (SvgImage). Any thread.
namespace LogoRasterizer {

inline constexpr qsizetype maxInputBytes = 8 * 1024 * 1024;
inline constexpr int maxSide = 8192;      // of the PNG made
inline constexpr int maxSourceSide = 16384;  // of a raster logo as read

// Scale = maxPixel over the longer side, at most 1 unless allowUpscale, never above 8; each side
// is the scaled size rounded, at least 1. None when the bytes are no drawable image.
std::optional<QByteArray> pngData(const QByteArray& bytes, double maxPixel, bool allowUpscale);
// As pngData, with the reason when there is none.
std::expected<QByteArray, ImageError> rasterized(const QByteArray& bytes, double maxPixel, bool allowUpscale);

}  // namespace LogoRasterizer
