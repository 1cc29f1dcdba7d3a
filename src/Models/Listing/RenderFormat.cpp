/*
 * Maps a render format to its lane, clip-engine choice, service ratio and file tag without keeping
 * any state; laneHasClipEngine() works through laneOf(), so a format's lane also settles its
 * engine choice.
 */
#include "Models/Listing/RenderFormat.h"

RenderFormatLane laneOf(RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9: return RenderFormatLane::horizontal;
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5: return RenderFormatLane::vertical;
    case RenderFormat::ririv9x16: return RenderFormatLane::ririv;
    case RenderFormat::ping9x16: return RenderFormatLane::ping;
    }
    return RenderFormatLane::horizontal;
}

bool laneHasClipEngine(RenderFormat format)
{
    const RenderFormatLane lane = laneOf(format);
    // Decided by exclusion: a newly added lane counts as having a clip engine unless it is listed
    // here.
    return lane != RenderFormatLane::ririv && lane != RenderFormatLane::ping;
}

QString aiRatio(RenderFormat format)
{
    // 4:5 also gets 720:1280, which is a 9:16 frame.
    return format == RenderFormat::horizontal16x9 ? QStringLiteral("1280:720") : QStringLiteral("720:1280");
}

QList<RenderFormat> activeRenderFormats()
{
    return {RenderFormat::horizontal16x9, RenderFormat::vertical9x16, RenderFormat::portrait4x5};
}

QString formatTag(RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9: return QStringLiteral("16x9");
    case RenderFormat::portrait4x5: return QStringLiteral("4x5");
    // Three formats share this tag, so it cannot be turned back into a format.
    case RenderFormat::vertical9x16:
    case RenderFormat::ririv9x16:
    case RenderFormat::ping9x16: return QStringLiteral("9x16");
    }
    return QStringLiteral("9x16");
}
