#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/TransitionStyle.h"
#include "Models/Listing/WordTiming.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class VideoGenerator;

// The end-to-end render self-test: a sample listing made entirely on this machine (stills, a
// music bed with a known beat, a logo, a voice-over with word timings) rendered in each format,
// the branded films and one unbranded film, into the listing's output folder. Each film is
// launched through the render-launch service and rendered and tagged by the coordinator, as the
// render sheet's films are. With a generator the AI-clip road runs too; no generator reaches a
// paid service. Runs on the main thread, whose event loop it turns while a film renders.
namespace SelfTest {

struct RenderRun {
    VideoGenerator* generator = nullptr;  // none: the local road
    std::optional<QString> suffix;        // added to the sample address
    int photoCount = 6;                   // at most 6
    QList<RenderFormat> formats;
    TransitionStyle transitionStyle = TransitionStyle::crossfade;
    // The films' scale: the run's own films are full size; a test may ask for small ones.
    double renderScale = 1;
};

// The sample inputs of a run, as written into its folder.
struct SampleInputs {
    QStringList photoPaths;
    QString musicPath;
    QString logoPath;
    QString voiceoverPath;
    std::optional<QList<WordTiming>> voiceWords;
};

// The first `count` of the six sample rooms, in order.
QStringList samplePhotoLabels(int count);

// A sample still as a shot that asks for an AI clip, with the motion prompt of its file name.
RenderJob::Photo sampleShot(const QString& path);

// The sample listing's job, every field set.
RenderJob sampleJob(const SampleInputs& inputs, const RenderRun& run);

// The listing the run's requests carry: the job's stills, each asking for an AI clip when the
// run has a generator, as the 16:9 and vertical films.
Project sampleListing(const RenderJob& job, const RenderRun& run);

// Prints its progress and one "OK: <film> (<n> KB)" line per film; answers 0, or 1 after its
// "FAILED: " line. Leaves its folder "QuintaraSelfTest" in the temporary directory.
int run(const RenderRun& run);

}  // namespace SelfTest
