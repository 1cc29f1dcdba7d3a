/*
 * Compares a track's length with the length the cut needs and words the result, as a short mark
 * for a picker row and as a full caption. Both use the same half-second tolerance, so a change to
 * one has to be made in the other.
 */
#include "Features/Inspector/Audio/TrackFit.h"

#include "Services/MusicLibrary/MusicLibrary.h"

namespace TrackFit {

QString rowLabel(const QString& displayName, std::optional<double> trackSeconds, double neededSeconds)
{
    if (!trackSeconds)
        return displayName;
    QString label = displayName + QStringLiteral(" \u2014 ") + MusicLibrary::mmss(*trackSeconds);
    // For a 30 s track, a cut of 30.5 s stays unmarked and one of 30.6 s is marked.
    if (neededSeconds > 0 && neededSeconds > *trackSeconds + 0.5)
        label += QStringLiteral("  \u26A0\uFE0E short");
    return label;
}

Caption caption(double trackSeconds, double neededSeconds)
{
    const QString track = MusicLibrary::mmss(trackSeconds);
    const QString needed = MusicLibrary::mmss(neededSeconds);
    if (neededSeconds > trackSeconds + 0.5)
        return {QStringLiteral("This track is ") + track + QStringLiteral(" \u2014 the cut needs \u2248 ") + needed
                    + QStringLiteral(", so it will LOOP with an audible restart. Pick a longer track or generate one "
                                     "(auto-sized to fit)."),
                true};
    return {QStringLiteral("This track is ") + track + QStringLiteral(" \u2014 covers the \u2248 ") + needed
                + QStringLiteral(" cut (trimmed and faded at render)."),
            false};
}

}  // namespace TrackFit
