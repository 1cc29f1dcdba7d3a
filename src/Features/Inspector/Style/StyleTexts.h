#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/FormatStyle.h"

#include <QString>

// The words and numbers the lane style panel shows, worked out from the listing and the lane.
namespace StyleTexts {

// A duration stepper's value: one decimal in the user's locale, then "s" ("3.5s").
QString seconds(double value);

// The note under a card length below 3.5 s; none at 3.5 s and above. The number is always 3.5.
std::optional<QString> outroNote(double cardDuration);

// The last cold-open position the lane allows: shots in the lane, less one for a floating
// intro, which needs a shot after it; never below 0.
int coldOpenMaximum(const Project& project, RenderFormat format);
QString coldOpenLabel(qint64 introAfterShot);
// The intro rows show on the Cinema and Reel lanes only.
bool hasIntroRows(RenderFormat format);

// "m:ss" of the estimated running length, "—" for nothing or less. The Ping lane's estimate
// takes its first switched-on Ping deliverable.
QString estimatedLength(const Project& project, RenderFormat format);

// Whether the listing has at least one still or one video, over all of its media.
bool hasStills(const Project& project);
bool hasVideos(const Project& project);

// The tool sections' texts.
QString cameraMotionNote(bool listingHasVideo);
QString videoClipsNote(double clipDuration, bool hasAnthropicKey);
// "working… 2/7" while a trim runs, else empty.
QString videoClipsSummary(bool trimming, int done, int total);
QString smartTrimLabel(bool smartTrimming, int done, int total);

}  // namespace StyleTexts
