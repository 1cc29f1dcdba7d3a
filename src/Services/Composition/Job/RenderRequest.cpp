/*
 * Answers from the presets' formats and the generator's presence, without starting anything.
 */
#include "Services/Composition/Job/RenderRequest.h"

#include <algorithm>

bool RenderRequest::mayGenerateAI() const
{
    return klingGenerator
           && std::ranges::any_of(presets, [this](const SharePreset& preset) { return project.cutUsesAI(preset.format); });
}
