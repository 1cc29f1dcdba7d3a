#pragma once

// Internal to the media layer: the picture size a sample of a codec declares in its own frame
// header, read from the sample's bytes alone, for the codecs whose FFmpeg parser reports no size.
// Each reads a bounded prefix of its header (MPEG-4 and MJPEG walk their markers once) and none
// decodes a picture. Each answers the largest size the sample declares, or none when the sample
// declares none it could read.

#include <QSize>

#include <cstdint>
#include <optional>

namespace MediaPictureHeaders {

// A ProRes frame: its frame header's width and height, which every frame carries.
std::optional<QSize> proresSize(const uint8_t* data, int size);
// JPEG pictures one after another (an interlaced clip stores a picture a field): the largest of
// their start-of-frame headers, which every picture carries.
std::optional<QSize> mjpegSize(const uint8_t* data, int size);
// VP9 frames, alone or in a superframe: the largest size a key, intra-only or inter frame states
// outright; a frame that takes its size from a reference states none.
std::optional<QSize> vp9Size(const uint8_t* data, int size);
// MPEG-4 Part 2: the largest size of the video object layer headers the sample carries; most
// samples carry none.
std::optional<QSize> mpeg4Size(const uint8_t* data, int size);
// MPEG-1 and MPEG-2 video: the largest size of the sequence headers the sample carries, with
// their sequence extensions' upper bits; samples without a sequence header carry none.
std::optional<QSize> mpeg2Size(const uint8_t* data, int size);

}  // namespace MediaPictureHeaders
