#pragma once

#include "Models/Branding/BrandingTheme.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// The short, loud texts laid over beat-cut films (a price, a room, a call to action) as
// transparent images at the film's pixel size. Texts are used as given: callers pass them
// trimmed and upper-cased. A null image means nothing to draw.
namespace RirivHitText {

// Widely spaced serif capitals in white (the trim colour when emphasised) over a soft shadow.
QImage editorial(const QString& title, const std::optional<QString>& subtitle, const BrandingTheme& theme,
                 const QSizeF& renderSize, bool emphasized);

}  // namespace RirivHitText
