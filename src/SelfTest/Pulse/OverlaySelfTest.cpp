/*
 * Runs the overlay sections one after another in a fixed order and stops at the first that answers
 * nonzero, handing that status straight back. Most sections stand alone, but the caption-timing
 * check fills in the audio path that the pipeline caption check later puts into its job, so the
 * first must run before the second. The script-writer and reference-card sections also take values
 * from the caller's inputs.
 */
#include "SelfTest/Pulse/OverlaySelfTest.h"

#include "SelfTest/Pulse/OverlaySections.h"
#include "SelfTest/SelfTestFrame.h"

namespace SelfTest {

int runOverlaySpans(const OverlayInputs& inputs)
{
    using namespace Overlay;
    if (const int status = labelSpans())
        return status;
    QString captionsAudio;
    if (const int status = spokenCaptionTiming(captionsAudio))
        return status;
    for (int (*section)() : {voiceCache, bakeGate, stubVoice, spokenCaptionImage})
        if (const int status = section())
            return status;
    if (const int status = pipelineCaptionSpans(captionsAudio))
        return status;
    for (int (*section)() : {coldOpenAndEstimate, floatingIntroFilm, introBackdrop, blurDissolve, voiceoverStartShot, voClipIndex,
                             outroReadFloor, outroEstimates, musicReference})
        if (const int status = section())
            return status;
    if (const int status = scriptWriter(inputs.wordBudget))
        return status;
    for (int (*section)() : {archiveShelf, fairHousingScreen, coverPatterns})
        if (const int status = section())
            return status;
    if (const int status = referenceCard(inputs.shortcutKeys, inputs.roomTabKeys))
        return status;
    for (int (*section)() : {cardIngest, outroExtension, pingBeatsAndFactory, pingHook, cinemaLaneOrder})
        if (const int status = section())
            return status;
    // Reached only when each section above answered 0, so this line is printed at most once and
    // never after a failure.
    print(QStringLiteral("Overlay-span self-test passed."));
    return 0;
}

}  // namespace SelfTest
