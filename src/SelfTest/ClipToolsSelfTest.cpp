#include "SelfTest/ClipToolsSelfTest.h"

#include "SelfTest/ClipToolsSections.h"

namespace SelfTest {

int runClipTools(const ClipToolsInputs& inputs)
{
    using namespace ClipTools;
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
    // Blueprints, caption finishing and the style-memory recorder come here once they are built.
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
    // Copy verification comes here once it is built.
    if (const int status = visionIdentifierMapping())
        return status;
    // The listing tag write side comes here once it is built.
    if (const int status = duplicateDropsPairPointer())
        return status;
    return pairWithNextMigratesOnce();
}

}  // namespace SelfTest
