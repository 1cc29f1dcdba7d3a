/*
 * Maps the format being edited to the project field that holds its settings. Styles go through the
 * project's own accessors, music tracks through one shared switch and voice-overs through a test
 * for 16:9; nothing is cached, so a read sees the latest write.
 */
#include "Features/Inspector/Style/LaneBinding.h"

namespace LaneBinding {

namespace {

// P is deduced as Project or const Project, so one switch serves both the reader and the writer
// and the two can't disagree about a lane's field.
template <class P>
auto& trackField(P& project, RenderFormat format)
{
    switch (format) {
    case RenderFormat::horizontal16x9: return project.horizontalMusicTrackPath;
    case RenderFormat::vertical9x16:
    case RenderFormat::portrait4x5: return project.verticalMusicTrackPath;
    case RenderFormat::ririv9x16: return project.ririvMusicTrackPath;
    case RenderFormat::ping9x16: return project.pingMusicTrackPath;
    }
    // A value the switch does not list ends up on the 16:9 track.
    return project.horizontalMusicTrackPath;
}

}  // namespace

FormatStyle style(const Project& project, RenderFormat format) { return project.style(format); }

void setStyle(Project& project, RenderFormat format, const FormatStyle& style) { project.setStyle(style, format); }

void resetStyle(Project& project, RenderFormat format) { project.setStyle(FormatStyle::defaultFor(format), format); }

bool isBuiltIn(const Project& project, RenderFormat format)
{
    // The shared vertical style is compared with the default of the format asked about, so 9:16
    // and 4:5 can give different answers for the same record.
    return project.style(format) == FormatStyle::defaultFor(format);
}

std::optional<QString> musicTrack(const Project& project, RenderFormat format)
{
    return trackField(project, format);
}

void setMusicTrack(Project& project, RenderFormat format, const std::optional<QString>& path)
{
    trackField(project, format) = path;
}

std::optional<QString> chosenTrack(const Project& project, RenderFormat format)
{
    std::optional<QString> path = musicTrack(project, format);
    // A stored empty path counts as no track here, whereas musicTrack passes it on unchanged.
    if (path && path->isEmpty())
        return std::nullopt;
    return path;
}

const VoiceoverConfig& voiceover(const Project& project, RenderFormat format)
{
    // The result refers into the project itself, so it must not outlive it.
    return format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover;
}

void setVoiceover(Project& project, RenderFormat format, const VoiceoverConfig& config)
{
    (format == RenderFormat::horizontal16x9 ? project.horizontalVoiceover : project.verticalVoiceover) = config;
}

}  // namespace LaneBinding
