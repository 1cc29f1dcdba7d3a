#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Presets/RirivStyle.h"
#include "Services/Composition/Job/KineticCaption.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The short, loud texts laid over beat-cut films (a price, a room, a call to action) as
// transparent images at the film's pixel size. The three looks use their texts as given: callers
// pass them trimmed and upper-cased (`render` does that). A null image means nothing to draw: a
// blank text, a frame without area, or no memory for the bitmap.
namespace RirivHitText {

// Widely spaced serif capitals in white (the trim colour when emphasised) over a soft shadow.
QImage editorial(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                 const QSizeF& renderSize, bool emphasized);

// Condensed black capitals, white with a black outline, the key word in the trim colour, leaning
// by `tiltDegrees` (counter-clockwise when positive) over a hard shadow.
QImage slam(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
            const QSizeF& renderSize, double tiltDegrees, bool emphasized);

// Heavy capitals on one rounded box per line: ink on the trim colour, or the trim colour on
// near-black when emphasised.
QImage block(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
             const QSizeF& renderSize, bool emphasized);

// A hit in a look: the texts trimmed and upper-cased. Slam hits lean alternately by the seed's
// parity (odd leans clockwise); the other looks never lean and ignore the seed.
QImage render(const QString& title, const std::optional<QString>& subtitle, RirivHitTreatment treatment,
              const BrandingTheme& theme, const QSizeF& renderSize, qint64 seed, double tiltDegrees,
              bool emphasized);

// The title's words in the look, each its own image entering on the beat: rows centred within
// 0.86 of the frame's width, each word `beatInterval` × 0.6 / words after the previous (kept to
// 0.07 … 0.16 s). None for fewer than two drawable words.
std::optional<KineticCaption> kinetic(const QString& title, RirivHitTreatment treatment, const BrandingTheme& theme,
                                      const QSizeF& renderSize, double beatInterval, qint64 seed);

// Words that carry the listing's twist: any with a "$" or a digit, and the feature words (POOL,
// VIEWS, BEDS, …) whatever their case or punctuation.
bool isTwistWord(const QString& word);

// The words on two lines whose lengths (in characters) differ least, the earliest such split on
// a tie; one line, the text itself, for fewer than two words.
QStringList balancedLines(const QString& text);

}  // namespace RirivHitText
