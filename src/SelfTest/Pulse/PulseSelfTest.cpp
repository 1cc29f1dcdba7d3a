/*
 * Chains the montage sections and answers with the first status that is not zero, so a failure
 * ends the run there. The later sections work on the jobs that earlier ones fill in.
 */
#include "SelfTest/Pulse/PulseSelfTest.h"

#include "SelfTest/Pulse/PulseSections.h"
#include "SelfTest/SelfTestFrame.h"

namespace SelfTest {

int runPulse()
{
    using namespace Pulse;
    for (int (*section)() : {beatGrid, laneRules, styleSlate, holdsAndCaps, frameSampling, gradingAndSting, hitTreatments,
                             kineticCaptions})
        if (const int status = section())
            return status;
    // Must hold a value once endToEndFilms answers 0, as it is dereferenced below untested.
    std::optional<SampleFilm> sample;
    if (const int status = endToEndFilms(sample))
        return status;
    std::optional<RenderJob> loopJob;
    if (const int status = packages(*sample, loopJob))
        return status;
    if (const int status = pingLane(*sample))
        return status;
    if (const int status = tourAndLoopFallback(*sample))
        return status;
    if (const int status = loopAndFourK(*loopJob))
        return status;
    print(QStringLiteral("Ririv self-test passed."));
    return 0;
}

}  // namespace SelfTest
