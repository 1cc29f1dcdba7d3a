/*
 * Copies a preset's styles, music and formats onto a listing, replacing what was there, and its
 * voice settings where it has them.
 */
#include "Models/Presets/Preset.h"
#include "Models/Listing/Project.h"

void Project::applyPreset(const Preset& preset)
{
    horizontalStyle = preset.horizontalStyle;
    verticalStyle = preset.verticalStyle;
    horizontalMusicTrackPath = preset.horizontalMusicTrackPath;
    verticalMusicTrackPath = preset.verticalMusicTrackPath;
    renderFormats = preset.renderFormats;
    // Without a voice in the preset, both lanes keep theirs.
    if (preset.voiceoverVoiceID) {
        horizontalVoiceover.voiceID = *preset.voiceoverVoiceID;
        verticalVoiceover.voiceID = *preset.voiceoverVoiceID;
    }
    if (preset.voiceoverTone) {
        horizontalVoiceover.tone = *preset.voiceoverTone;
        verticalVoiceover.tone = *preset.voiceoverTone;
    }
}
