#pragma once

// Internal to the media layer: the steps shared by every writer that copies a film's streams
// packet for packet into a new MPEG-4 file, never decoding them. Errors come back as FFmpeg's
// text, for the caller to put into its own MediaError.

#include "Platform/Media/MediaFFmpeg.h"
#include "Platform/Media/MediaMetadata.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace MediaFFmpeg {

// Which of a stream's side data travels with its copy.
enum class CopiedSideData {
    all,
    displayMatrix,  // only the one kind a player acts on
};

// An output of the muxer `format` ("mp4", "ipod") for `url`, allowed to open local files only,
// also for the rewrite that moves the index to the front.
std::expected<OutputPtr, QString> allocateOutput(const char* format, const QByteArray& url);

// The muxer of a film: one that carries descriptive tags is marked Apple M4V ("ipod"), as every
// tagged film has been, one without stays plain MPEG-4 ("mp4").
const char* filmMuxer(const QList<ContainerTag>& tags);

// Sets `tags` as the output's container tags. Without a tool tag among them the muxer is kept
// from naming itself in its place.
void setFilmTags(AVFormatContext* output, const QList<ContainerTag>& tags);

// A new stream of `output` carrying `from`'s packets as they are: codec parameters (the muxer
// picks its own tag), time base, frame rates and side data. The caller sets its disposition.
// Null when it cannot be made.
AVStream* addCopiedStream(AVFormatContext* output, const AVStream* from, CopiedSideData sideData);

// Opens the output's file at `url` and writes the header, with the index to go at the front.
std::expected<void, QString> openWithIndexFirst(AVFormatContext* output, const QByteArray& url);

// Writes `packet`, read from a stream of time base `from`, as a packet of `to`; the output
// takes its data. FFmpeg's error code, or 0.
int writeCopiedPacket(AVFormatContext* output, AVPacket* packet, AVRational from, const AVStream* to);

// Writes the trailer (which moves the index to the front) and closes the file.
std::expected<void, QString> finishOutput(AVFormatContext* output);

}  // namespace MediaFFmpeg
