#pragma once

#include "Platform/EnumTable.h"

// The property of a layer an animation drives: its opacity, its scale about its centre, its
// vertical offset (upwards) and the width of its bounds, which grows from the left edge.
enum class LayerKeyPath { opacity, scale, translationY, boundsWidth };

template <>
struct EnumTraits<LayerKeyPath> {
    static constexpr EnumEntry<LayerKeyPath> entries[] = {
        {LayerKeyPath::opacity, "opacity", "Opacity"},
        {LayerKeyPath::scale, "transform.scale", "Scale"},
        {LayerKeyPath::translationY, "transform.translation.y", "Vertical offset"},
        {LayerKeyPath::boundsWidth, "bounds.size.width", "Width"},
    };
};
