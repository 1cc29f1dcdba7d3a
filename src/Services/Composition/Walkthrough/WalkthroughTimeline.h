#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/Composition/Composited/CompositedTimeline.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QList>

// Where things fall in a walkthrough film, whose clips are its scenes joined by cuts. The job
// names places by still (the intro after the n-th still, a voice part from a still on); this
// maps them to the scene clips those stills are shown in. A scene stands at its lead still's
// place and covers the stills up to the next scene's lead. Pure.
namespace WalkthroughTimeline {

// `leadIndex`: each scene's lead position among the `stillCount` walkthrough stills, rising.
struct Scenes {
    QList<int> leadIndex;
    int stillCount = 0;
};

// The clip of a scene: its own, or the nearest there is.
int sourceIndex(const Scenes& scenes, int unit);

// The clip that shows the still at `shot` (held to the stills): that of the last scene starting
// at or before it.
int clipOfShot(const Scenes& scenes, int shot);

// Where the intro card goes among the scene clips: after every scene that ends at or before
// the job's intro-after still.
int introInsertionIndex(const Scenes& scenes, int introAfterShot);

// The scene clip an intro laid over a clip lies over.
int titleClip(const Scenes& scenes, int introAfterShot);

// The film's intro layout: joined by cuts, the card after the scenes above, the floating intro
// over the title clip.
CompositedTimeline::Layout layout(const RenderJob& job, RenderFormat format, const Scenes& scenes,
                                  double introLength);

// When the voice-over and its parts start. `durations`: the timeline durations, the intro card
// (if any) among them.
CompositedTimeline::VoicePlacement voicePlacement(const RenderJob& job, const CompositedTimeline::Layout& layout,
                                                  const Scenes& scenes, const QList<double>& durations);

}  // namespace WalkthroughTimeline
