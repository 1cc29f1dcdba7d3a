#pragma once

#include "Services/LanguageModel/AIControls.h"

#include <QString>

// What the AI Controls tab says of each AI feature's switch. Pure; any thread.
namespace AiFeatureText {

QString label(AIControls::Feature feature);
// One line on what the feature does and which provider it reaches.
QString explanation(AIControls::Feature feature);

}  // namespace AiFeatureText
