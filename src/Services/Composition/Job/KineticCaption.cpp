/*
 * Sizes a caption word over time in straight pieces that meet, so it never jumps.
 */
#include "Services/Composition/Job/KineticCaption.h"

double KineticCaption::scale(double t, bool emphasis)
{
    constexpr double rest = 0.6;
    constexpr double rise = 0.08;
    constexpr double settle = 0.16;
    const double peak = emphasis ? 1.18 : 1.12;
    if (t < 0)
        return rest;
    if (t < rise)
        return rest + (t / rise) * (peak - rest);
    // Halfway, at t = 0.12, plain words stand at 1.06.
    if (t < settle)
        return peak - ((t - rise) / (settle - rise)) * (peak - 1);
    return 1.0;
}
