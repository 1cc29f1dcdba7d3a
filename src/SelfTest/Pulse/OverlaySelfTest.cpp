#include "SelfTest/Pulse/OverlaySelfTest.h"

#include "SelfTest/Pulse/OverlaySections.h"
#include "SelfTest/SelfTestFrame.h"

namespace SelfTest {

int runOverlaySpans()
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
    // Intros, voice-over placement, estimates, music reference, script writer, archive shelf,
    // covers, reference card, card ingest, Ping texts and the lane order come here once built.
    print(QStringLiteral("Overlay-span self-test passed."));
    return 0;
}

}  // namespace SelfTest
