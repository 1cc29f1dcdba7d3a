#pragma once

#include "Platform/Media/MediaError.h"

#include <QList>
#include <QString>

#include <expected>
#include <stop_token>
#include <utility>

// One container tag by FFmpeg's generic key. In an MPEG-4 file the keys the muxer writes as
// iTunes items include "title" (©nam), "artist" (©ART), "comment" (©cmt), "copyright" (cprt)
// and "encoding_tool" (©too, which readers report as "encoder").
using ContainerTag = std::pair<QString, QString>;

namespace Media {

// Writes `destination` as an Apple M4V (MPEG-4) copy of the film at `source`: its video and
// audio streams copied packet for packet, never decoded, with their display matrices and
// languages, and `tags` as its only container tags. The index goes at the front. A source
// without a video stream, or with a picture or sound the container cannot hold, is refused
// rather than copied without it. On any error or a stop (a cancelled error) `destination` is
// removed, so nothing half written stays behind.
std::expected<void, MediaError> copyWithTags(const QString& source, const QString& destination,
                                             const QList<ContainerTag>& tags, std::stop_token stop = {});

}  // namespace Media
