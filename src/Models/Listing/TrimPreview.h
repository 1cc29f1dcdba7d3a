#pragma once

#include "Models/Listing/ClipExtendMode.h"
#include "Models/Listing/SpeedRamp.h"
#include "Models/Listing/SpeedSection.h"

#include <QList>
#include <QString>

#include <optional>

// The arithmetic of one clip played "edited": its trim window through its speed sections (or
// an older ramp and a constant speed), reversed, held on a freeze tail, or extended by loop or
// ping-pong to a target length. Maps a time on the edited timeline to the source frame shown
// there and back, so the trim window's playhead and labels agree with what plays. Pure values
// and functions: safe from any thread.
namespace TrimPreview {

struct Spec {
    QString path;  // local file of the source clip
    double windowStart = 0;
    double windowEnd = 0;
    std::optional<SpeedRamp> ramp;
    QList<SpeedSection> sections;  // already fitted to the window; empty when all play at 1x
    double speed = 1;
    double freezeSec = 0;
    bool reversed = false;
    ClipExtendMode extend = ClipExtendMode::none;
    double extendTarget = 0;

    bool operator==(const Spec&) const = default;

    // Changes whenever any field changes: tells a finished preview whether it still belongs to
    // the edit on screen.
    QString fingerprint() const;
};

// A stretch [s0, s1) of the time frame shown for onScreen seconds. The time frame is source
// seconds, except for a reversed spec without extension: there 0 is the window's end.
struct Segment {
    double s0 = 0;
    double s1 = 0;
    double onScreen = 0;

    bool operator==(const Segment&) const = default;
};

QList<Segment> segments(double windowStart, double windowEnd, const std::optional<SpeedRamp>& ramp, double speed);
// The pieces of a spec without extension, in the order they play.
QList<Segment> playbackSegments(const Spec& spec);
double editedDuration(const Spec& spec);
double sourceTime(double edited, const Spec& spec);
// The first pass only, for extensions; a source time outside the window is clamped into it.
double editedTime(double source, const Spec& spec);

}  // namespace TrimPreview
