#pragma once

#include "Platform/Media/MediaError.h"
#include "Services/Composition/Audio/AudioMix.h"
#include "Services/Composition/Audio/FilmSound.h"

#include <expected>
#include <optional>

// The one mixer of film sound: lays the music bed (looped from its beginning, cut at the film's
// end) and every voice-over at its film time, with short fades on each voice, fades of the music
// at its start and the film's end, and the music ducked under the voice with swells back up in
// the longer gaps. Only the files' lengths and whether they have sound are read here.
namespace AudioMixBuilder {

// None when nothing can be heard: no music and no voice-over placed. Opening or reading a
// file's length fails the whole mix; a file without sound, or a voice-over starting at or after
// the film's end, is simply left out.
std::expected<std::optional<AudioMix>, MediaError> addAudio(double videoDuration, const FilmSound& sound,
                                                            double musicStart);

}  // namespace AudioMixBuilder
