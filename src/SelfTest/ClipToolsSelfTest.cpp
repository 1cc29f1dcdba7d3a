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
    return fourKGate();
}

}  // namespace SelfTest
