#pragma once

#include "Models/Listing/WordTiming.h"

#include <QList>
#include <QString>

// The sections of the overlay self-test, grouped by the files that hold them. Each answers 0
// after its last "OK: " line, else 1 after its "FAILED: " line. Main thread.
namespace SelfTest::Overlay {

// The narration the caption checks share: nine words over 3.4 s, two sentences.
const QList<WordTiming>& narrationWords();

// OverlayCaptionChecks.cpp
int labelSpans();
// Removes the one-byte audio files and sidecars it made; `captionsAudio` keeps the narration's
// path, which the pipeline checks name as the job's voice-over.
int spokenCaptionTiming(QString& captionsAudio);

// OverlayVoiceChecks.cpp; the voice-cache check removes what it stored on every way out.
int voiceCache();
int bakeGate();
int stubVoice();
int spokenCaptionImage();
int pipelineCaptionSpans(const QString& captionsAudio);

}  // namespace SelfTest::Overlay
