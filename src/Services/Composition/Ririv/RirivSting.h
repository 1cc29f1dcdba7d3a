#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Presets/RirivStyle.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// The closing card of a beat-cut film: its title and call to action in the film's hit look,
// under the brand's logo on a white plate, on a near-black ground.
namespace RirivSting {

// An opaque image of the render size (whole pixels). The texts are trimmed and upper-cased; a
// null or empty logo means none. Null for a blank title, a frame without area, or no memory.
QImage image(const QString& title, const std::optional<QString>& cta, const QImage& logo,
             RirivHitTreatment treatment, const BrandingTheme& theme, const QSizeF& renderSize);

}  // namespace RirivSting
