#pragma once

#include <QString>

#include <optional>

// How a music track measures up to the cut it is for. A track shorter than the cut by half a
// second or less counts as long enough.
namespace TrackFit {

// The picker's row: the display name, then " — m:ss" once the length is known, then
// "  ⚠︎ short" when the cut needs more than the track gives.
QString rowLabel(const QString& displayName, std::optional<double> trackSeconds, double neededSeconds);

struct Caption {
    QString text;
    bool loops = false;  // shown in orange with a warning sign
};
Caption caption(double trackSeconds, double neededSeconds);

}  // namespace TrackFit
