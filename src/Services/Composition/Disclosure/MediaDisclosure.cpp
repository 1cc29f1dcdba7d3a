#include "Services/Composition/Disclosure/MediaDisclosure.h"

#include "Services/Composition/Disclosure/SealClassifier.h"

namespace MediaDisclosure {

Result evaluate(bool containsAIMotion)
{
    // A film brings no edits, sources or chain of its own, so only generative motion raises
    // its level; a level of A is not reported, since nothing has attested the stills' origin.
    const SealLevel content = SealClassifier::contentLevel({}, {}, std::nullopt);
    const SealLevel level = max({content, containsAIMotion ? std::optional(SealLevel::D) : std::nullopt});
    Result result;
    result.containsAIMotion = containsAIMotion;
    if (level != SealLevel::A)
        result.level = level;
    result.motion = containsAIMotion ? QStringLiteral("M3") : QStringLiteral("M2");
    return result;
}

QString automaticWording(const Result& result)
{
    return result.containsAIMotion ? QStringLiteral("AI-generated motion · Quintara")
                                   : QStringLiteral("Animated from supplied photos · Quintara");
}

}  // namespace MediaDisclosure
