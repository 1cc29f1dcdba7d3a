#pragma once

#include "Platform/EnumTable.h"

#include <QList>
#include <QString>

// The frame shape and film style of one film. Stored as its case name.
enum class RenderFormat { horizontal16x9, vertical9x16, portrait4x5, ririv9x16, ping9x16 };

// The edit lanes that formats share; compared and hashed, never stored.
enum class RenderFormatLane { horizontal, vertical, ririv, ping };

template <>
struct EnumTraits<RenderFormat> {
    static constexpr EnumEntry<RenderFormat> entries[] = {
        {RenderFormat::horizontal16x9, "horizontal16x9", "16:9"},
        {RenderFormat::vertical9x16, "vertical9x16", "9:16"},
        {RenderFormat::portrait4x5, "portrait4x5", "4:5"},
        {RenderFormat::ririv9x16, "ririv9x16", "9:16"},
        {RenderFormat::ping9x16, "ping9x16", "9:16"},
    };
};

template <>
struct EnumTraits<RenderFormatLane> {
    static constexpr EnumEntry<RenderFormatLane> entries[] = {
        {RenderFormatLane::horizontal, "horizontal", "Cinema"},
        {RenderFormatLane::vertical, "vertical", "Reel"},
        {RenderFormatLane::ririv, "ririv", "Ririv"},
        {RenderFormatLane::ping, "ping", "Ping"},
    };
};

// 4:5 has no lane of its own: it shares everything of the vertical lane with 9:16.
RenderFormatLane laneOf(RenderFormat format);

// The beat montage and the text teaser draw every still on the device: their lanes have no
// clip engine to choose, whatever a still asks for.
bool laneHasClipEngine(RenderFormat format);

// The aspect ratio asked of the image-to-video service for this format's AI clips.
QString aiRatio(RenderFormat format);

// The short tag files and log lines name a format by: "16x9", "4x5", else "9x16".
QString formatTag(RenderFormat format);

// The three film formats that are neither the beat montage nor the text teaser.
QList<RenderFormat> activeRenderFormats();
