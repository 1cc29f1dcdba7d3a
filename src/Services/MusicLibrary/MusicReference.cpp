/*
 * Puts a reference track's descriptors into two texts, a short summary and a sentence for the
 * prompt, both rounding the tempo the same way.
 */
#include "Services/MusicLibrary/MusicReference.h"

#include <cmath>

namespace {

// Halves round away from zero: 127.5 reads as 128, while the stored tempo keeps its fraction.
QString roundedBpm(double bpm)
{
    return QString::number(std::llround(bpm));
}

}  // namespace

QString MusicReference::summary() const
{
    const QString tempo = bpm ? roundedBpm(*bpm) + QStringLiteral(" BPM") : tempoWord;
    return tempo + QStringLiteral(" · ") + energyWord + QStringLiteral(" · ") + dynamicsWord;
}

QString MusicReference::promptClause() const
{
    // A tempo of 119.6 with the word "upbeat" reads "around 120 BPM (upbeat)"; without a tempo the
    // word stands alone, without brackets.
    const QString tempo = bpm ? QStringLiteral("around ") + roundedBpm(*bpm) + QStringLiteral(" BPM (") + tempoWord
                                    + QLatin1Char(')')
                              : tempoWord;
    return QStringLiteral("Match this reference feel: ") + tempo + QStringLiteral(", ") + energyWord
        + QStringLiteral(" overall energy, ") + dynamicsWord + QStringLiteral(" arrangement.");
}
