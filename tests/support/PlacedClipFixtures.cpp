/*
 * Lays clips end to end in integer ticks, pulling each start back by the fade.
 */
#include "support/PlacedClipFixtures.h"

// Lengths {4, 3, 5} with a fade of 1 start at 0, 3 and 5 seconds on tracks 0, 1 and 0. An empty
// list gives an empty result.
QList<PlacedClip> laidOutClips(const QList<double>& lengths, double fade)
{
    QList<PlacedClip> placed;
    qint64 cursor = 0;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        PlacedClip clip;
        clip.track = int(i % 2);
        clip.timeRange = {cursor, MediaTimeRange::ticks(lengths[i])};
        clip.motionRange = clip.timeRange;
        placed.append(clip);
        // Length and fade are turned into ticks separately, so the cursor stays a whole number and
        // rounding does not build up as a running sum of doubles would.
        cursor += MediaTimeRange::ticks(lengths[i]) - MediaTimeRange::ticks(fade);
    }
    return placed;
}
