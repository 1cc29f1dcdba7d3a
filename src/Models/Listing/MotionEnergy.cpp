/*
 * Turns a motion energy into its multiplier; unlisted values get 1.0, no scaling.
 */
#include "Models/Listing/MotionEnergy.h"

double energyFactor(MotionEnergy energy)
{
    switch (energy) {
    case MotionEnergy::calm: return 1.0;
    case MotionEnergy::moderate: return 1.3;
    case MotionEnergy::energetic: return 1.6;
    }
    return 1.0;
}
