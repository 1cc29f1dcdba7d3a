#include "Services/Composition/MediaDisclosure.h"

namespace MediaDisclosure {

Result evaluate(bool containsAIMotion)
{
    // A film brings no edits, sources or chain of its own, so its content level is A and only
    // generative motion can raise it; a level of A is not reported, as it is unverified.
    if (containsAIMotion)
        return Result{true, SealLevel::D, QStringLiteral("M3")};
    return Result{false, std::nullopt, QStringLiteral("M2")};
}

}  // namespace MediaDisclosure
