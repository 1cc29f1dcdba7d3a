/*
 * Runs the sections of the clip-tools test one after another and returns the first status that is
 * not 0. The caller's inputs are passed on to the media item section alone.
 */
#include "SelfTest/ClipToolsSelfTest.h"

#include "SelfTest/ClipToolsSections.h"

namespace SelfTest {

int runClipTools(const ClipToolsInputs& inputs)
{
    using namespace ClipTools;
    // Each status lives only inside its own if, so the name can be used again. A new section needs
    // such a call here, or it compiles but never runs.
    if (const int status = clipTiming())
        return status;
    if (const int status = mediaItemRoundTrip(inputs))
        return status;
    if (const int status = duplicateAsSecondShot())
        return status;
    if (const int status = cutListsPerLane())
        return status;
    if (const int status = folderWalk())
        return status;
    if (const int status = filmAdmission())
        return status;
    if (const int status = fourKGate())
        return status;
    if (const int status = blueprints())
        return status;
    if (const int status = rungOne())
        return status;
    if (const int status = qualityLadder())
        return status;
    if (const int status = fabricationPool())
        return status;
    if (const int status = optOutLanesMigrateOnce())
        return status;
    if (const int status = tagFromFileNames())
        return status;
    if (const int status = tagCarriers())
        return status;
    if (const int status = zoneTier())
        return status;
    if (const int status = copiesVisionAndTagWriting())
        return status;
    if (const int status = duplicateDropsPairPointer())
        return status;
    if (const int status = pairWithNextMigratesOnce())
        return status;
    // The renders stay last because they print the closing line for the whole run; a section
    // placed after them would report after it.
    return clipRenders();
}

}  // namespace SelfTest
