#pragma once

#include "Platform/EnumTable.h"

#include <optional>

// The media grid's four filter classes: still or clip, by the shape the file is shown in.
enum class MediaType { horizontalPhoto, verticalPhoto, horizontalVideo, verticalVideo };

template <>
struct EnumTraits<MediaType> {
    static constexpr EnumEntry<MediaType> entries[] = {
        {MediaType::horizontalPhoto, "horizontalPhoto", "Horizontal photos"},
        {MediaType::verticalPhoto, "verticalPhoto", "Vertical photos"},
        {MediaType::horizontalVideo, "horizontalVideo", "Horizontal video"},
        {MediaType::verticalVideo, "verticalVideo", "Vertical video"},
    };
};

// Landscape and square files are horizontal.
constexpr MediaType mediaTypeFor(bool isVideo, bool isLandscape)
{
    if (isVideo)
        return isLandscape ? MediaType::horizontalVideo : MediaType::verticalVideo;
    return isLandscape ? MediaType::horizontalPhoto : MediaType::verticalPhoto;
}

// Exactly the stored texts, case-sensitive.
inline std::optional<MediaType> mediaTypeFromRawValue(QStringView text)
{
    return enumFromStored<MediaType>(text);
}
