#pragma once

#include "Services/Composition/Job/RenderJob.h"

#include <QString>

#include <optional>

// The sections of the montage self-test, grouped by the files that hold them. Each answers 0
// after its last "OK: " line, else 1 after its "FAILED: " line. Main thread.
namespace SelfTest::Pulse {

// What the films of the later sections start from: the sample job and the folder it writes in.
struct SampleFilm {
    QString workFolder;
    RenderJob job;
};

// PulseLaneChecks.cpp
int beatGrid();
int laneRules();

// PulseStyleChecks.cpp; the style-pack folder is removed before it answers, whatever happens.
int styleSlate();
int holdsAndCaps();

// PulseFrameChecks.cpp
int frameSampling();
int gradingAndSting();

// PulseHitChecks.cpp; the hit samples stay in the private scratch folder "ririv-hits".
int hitTreatments();
int kineticCaptions();

// PulseFilms.cpp; the films and the frame dump stay for a person to look at.
int endToEndFilms(std::optional<SampleFilm>& sample);

// PulsePackages.cpp
int packages(const SampleFilm& sample, std::optional<RenderJob>& loopJob);
int pingLane(const SampleFilm& sample);
int tourAndLoopFallback(const SampleFilm& sample);

// PulseLoopFilms.cpp
int loopAndFourK(const RenderJob& loopJob);

}  // namespace SelfTest::Pulse
