#pragma once

#include "Platform/EnumTable.h"

// A broadcast lower-third pill, or a big scene caption for feeds watched without sound.
enum class CaptionStyle { lowerThird, sceneCaption };

template <>
struct EnumTraits<CaptionStyle> {
    static constexpr EnumEntry<CaptionStyle> entries[] = {
        {CaptionStyle::lowerThird, "lowerThird", "Lower-third pill"},
        {CaptionStyle::sceneCaption, "sceneCaption", "Scene caption (big — for muted feed)"},
    };
};
