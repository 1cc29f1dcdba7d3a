#pragma once

#include "Platform/EnumTable.h"

#include <QSet>
#include <QString>

// Whether a media item is a photograph or a video clip.
enum class MediaKind { still, video };

template <>
struct EnumTraits<MediaKind> {
    static constexpr EnumEntry<MediaKind> entries[] = {
        {MediaKind::still, "still", "Still"},
        {MediaKind::video, "video", "Video"},
    };
};

namespace MediaKinds {

// Lower-case extensions that make a path a video; everything else is a still.
const QSet<QString>& videoExtensions();

// Judged by the extension of the path's last component alone, in any letter case.
MediaKind forPath(const QString& path);

}  // namespace MediaKinds
