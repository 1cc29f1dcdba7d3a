/*
 * Computes a track's volume at a film time from the latest ramp begun.
 */
#include "Services/Composition/Audio/AudioMix.h"

float AudioMix::Ramp::at(double t) const
{
    // Tested first so a zero-length ramp yields `to` and never divides by zero.
    if (t >= end || end <= start)
        return to;
    if (t <= start)
        return from;
    return from + (to - from) * float((t - start) / (end - start));
}

float AudioMix::Track::level(double t) const
{
    float current = 1;
    for (const Ramp& ramp : ramps) {
        if (t < ramp.start)
            break;
        current = ramp.at(t);
    }
    return current;
}
