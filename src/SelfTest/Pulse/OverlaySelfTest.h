#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The overlay self-test ("--selftest-overlays"): caption label spans, spoken-caption timing and
// its sidecar, the voice cache, the clip-effects bake gate, the stub voice, caption images and
// spans, floating intros and their estimates, voice-over placement, the music reference, the
// script writer, the archive shelf, covers, the reference card, card ingest, the Ping texts and
// the Cinema lane order. Answers 0 after "Overlay-span self-test passed.", else 1 after its
// "FAILED: " line. Main thread; media work runs on the worker pool and is waited for.
namespace SelfTest {

// What the application's own layers know and this layer does not see.
struct OverlayInputs {
    std::function<int(double seconds)> wordBudget;  // the words a narration part of that length may use
    QStringList shortcutKeys;                       // the reference card's keys, in its order
    std::function<QString(int tab)> roomTabKeys;     // the keys that open room tab n
};

int runOverlaySpans(const OverlayInputs& inputs);

}  // namespace SelfTest
