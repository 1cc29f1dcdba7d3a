#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/FormatStyle.h"

#include <QString>

#include <optional>

// Which of a listing's per-lane records the inspector edits while a format is being edited: the
// lane style, the lane's own music track (no fallback between lanes) and the voice-over. 9:16 and
// 4:5 share the vertical lane's style and track; every format but 16:9 shares the vertical
// voice-over.
namespace LaneBinding {

FormatStyle style(const Project& project, RenderFormat format);
// Replaces the lane's style whole.
void setStyle(Project& project, RenderFormat format, const FormatStyle& style);
// Back to the built-in style of the format itself: editing 4:5 puts the 4:5 default into the
// shared vertical style.
void resetStyle(Project& project, RenderFormat format);
bool isBuiltIn(const Project& project, RenderFormat format);

std::optional<QString> musicTrack(const Project& project, RenderFormat format);
void setMusicTrack(Project& project, RenderFormat format, const std::optional<QString>& path);
// The lane's own track when it is set and not empty.
std::optional<QString> chosenTrack(const Project& project, RenderFormat format);

const VoiceoverConfig& voiceover(const Project& project, RenderFormat format);
void setVoiceover(Project& project, RenderFormat format, const VoiceoverConfig& config);

}  // namespace LaneBinding
