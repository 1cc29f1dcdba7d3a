#pragma once

#include "Models/Listing/WordTiming.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// OverlayIntroChecks.cpp; the floating-intro film is removed once measured.
int coldOpenAndEstimate();
int floatingIntroFilm();
int introBackdrop();
int voiceoverStartShot();
int outroEstimates();

// OverlayStillsRules.cpp: the rules the stills film and the frame writer keep, measured on a
// short film and on the stills film's plan; their files are removed once measured.
int blurDissolve();
int voClipIndex();
int outroReadFloor();
int outroExtension();

// OverlayWriterChecks.cpp; the stub bed is analysed from a file removed once measured.
int musicReference();
int scriptWriter(const std::function<int(double)>& wordBudget);

// OverlayShelfChecks.cpp; the shelf is made on disk and removed once scanned.
int archiveShelf();
int fairHousingScreen();
int coverPatterns();
int referenceCard(const QStringList& shortcutKeys, const std::function<QString(int)>& roomTabKeys);

// OverlayPingChecks.cpp
int cardIngest();
int pingBeatsAndFactory();
int pingHook();
int cinemaLaneOrder();

}  // namespace SelfTest::Overlay
