/*
 * Translates places named by still into places named by scene clip. A still is first held to the
 * valid range, then matched to the last scene whose lead is not after it, which relies on the
 * leads rising. The layout and the voice placement are left to CompositedTimeline and differ only
 * in these translated places and in having no overlap.
 */
#include "Services/Composition/Walkthrough/WalkthroughTimeline.h"

#include <algorithm>

namespace WalkthroughTimeline {

namespace {

int clipCount(const Scenes& scenes) { return int(scenes.leadIndex.size()); }

// The last scene whose lead is at or before `shot`, else the first.
int sceneAt(const Scenes& scenes, int shot)
{
    int unit = 0;
    for (int k = 0; k < clipCount(scenes); ++k)
        if (scenes.leadIndex[k] <= shot)
            unit = k;
    return unit;
}

// The inner max keeps the upper bound at 0 when there are no stills, as std::clamp needs bounds in
// order.
int heldToStills(const Scenes& scenes, int shot) { return std::clamp(shot, 0, std::max(scenes.stillCount - 1, 0)); }

}  // namespace

int sourceIndex(const Scenes& scenes, int unit)
{
    // Every scene has its clip; only a place beyond them needs holding.
    if (clipCount(scenes) == 0)
        return std::min(unit, 0);
    return std::clamp(unit, 0, clipCount(scenes) - 1);
}

int clipOfShot(const Scenes& scenes, int shot)
{
    return sourceIndex(scenes, sceneAt(scenes, heldToStills(scenes, shot)));
}

int introInsertionIndex(const Scenes& scenes, int introAfterShot)
{
    // A scene ends where the next one's lead stands, the last one at the still count. With leads
    // 0, 2, 3 and 5 stills the ends are 2, 3, 5: an intro after still 3 goes to slot 2, and one
    // after still 1 to slot 0, since it never splits a pair.
    int ended = 0;
    for (int k = 0; k < clipCount(scenes); ++k) {
        const int end = k + 1 < clipCount(scenes) ? scenes.leadIndex[k + 1] : scenes.stillCount;
        if (end <= introAfterShot)
            ++ended;
    }
    const int slot = ended > 0 ? sourceIndex(scenes, ended - 1) + 1 : 0;
    return std::min(slot, clipCount(scenes));
}

int titleClip(const Scenes& scenes, int introAfterShot)
{
    if (clipCount(scenes) == 0)
        return 0;
    return std::min(clipOfShot(scenes, introAfterShot), clipCount(scenes) - 1);
}

CompositedTimeline::Layout layout(const RenderJob& job, RenderFormat format, const Scenes& scenes,
                                  double introLength)
{
    CompositedTimeline::Layout layout = CompositedTimeline::Layout::of(job, format, clipCount(scenes), introLength);
    // These replace what Layout::of worked out, since it is given the number of clips but not
    // which stills they cover.
    layout.insertionIndex = introInsertionIndex(scenes, job.introAfterShot);
    layout.introClipIndex = titleClip(scenes, job.introAfterShot);
    layout.overlap = 0;
    return layout;
}

CompositedTimeline::VoicePlacement voicePlacement(const RenderJob& job, const CompositedTimeline::Layout& layout,
                                                  const Scenes& scenes, const QList<double>& durations)
{
    // The places the job names by still, named by clip instead; the rest is a composed film's.
    RenderJob byClip = job;
    if (byClip.voStartShot)
        byClip.voStartShot = clipOfShot(scenes, *byClip.voStartShot);
    for (RenderJob::VOTrack& section : byClip.voSections)
        section.startShot = clipOfShot(scenes, section.startShot);
    return CompositedTimeline::voicePlacement(byClip, layout, durations);
}

}  // namespace WalkthroughTimeline
