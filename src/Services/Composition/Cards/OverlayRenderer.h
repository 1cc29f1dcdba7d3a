#pragma once

#include "Models/Branding/BrandingTheme.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// The captions burned into films: a shot's lower third or scene caption and one phrase of the
// voice-over, each drawn once as an image exactly as large as its box at the film's pixel size.
// A null image means nothing to draw (a blank text, or no memory for the bitmap).
namespace OverlayRenderer {

// UTF-16 offsets into a text.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};

// A pill with an accent bar at its left: the caption of horizontal films.
QImage lowerThird(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                  const QSizeF& renderSize);

// The title upper-cased and large, with an underline under its emphasised word.
QImage sceneCaption(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                    const QSizeF& renderSize);

// One spoken phrase, centred on a plain pill.
QImage spokenCaption(const QString& text, const BrandingTheme& theme, const QSizeF& renderSize);

// The word a caption underlines: the first word with a digit, else the last word; none for fewer
// than two words.
std::optional<TextRange> emphasisRange(const QString& text);

// The theme's accent (else primary) made vivid enough to mark a word; the gold default when
// both are greys or unreadable.
QColor trimColor(const BrandingTheme& theme);

}  // namespace OverlayRenderer
