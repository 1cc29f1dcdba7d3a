#pragma once

#include "Services/Composition/Compositor/PlacedClip.h"

#include <QList>

// Clips of the given lengths (seconds) laid one after another on alternating tracks, each
// overlapping the one before by `fade` seconds, with no freeze tails.
QList<PlacedClip> laidOutClips(const QList<double>& lengths, double fade);
