#pragma once

// Internal to the image layer: HEIC and HEIF through libheif.

#include "Platform/ImageError.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <expected>

class OpenedFile;

// Both read the opened file's descriptor only, and only while the call lasts.
namespace ImageHeif {

// True when the first bytes of a file are a HEIF brand libheif can read.
bool recognises(const QByteArray& head);

// The size as displayed: libheif applies the file's rotation and mirroring itself.
std::expected<QSize, ImageError> displaySize(const OpenedFile& file);

// The whole picture, upright, after checking its size against the bounds.
std::expected<QImage, ImageError> decode(const OpenedFile& file);

}  // namespace ImageHeif
