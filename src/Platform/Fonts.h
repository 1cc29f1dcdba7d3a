#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The product names its fonts as its designers did ("Didot", "Avenir Next", the system font);
// this is the one table that maps each of those names to an open font installed with the
// application. Sizes are pixels: drawing happens on 72-dpi images, where a point is a pixel.
namespace Fonts {

enum class Design { standard, serif, rounded, monospaced };

// The installed family that stands for a font name, or the name itself when it is an installed
// family; none when neither.
std::optional<QString> family(const QString& name);

// The named font at a pixel size (fractional sizes kept); none when the name maps to nothing
// installed.
std::optional<QFont> named(const QString& name, double pixelSize);

// The system font at a pixel size and weight. A design without an installed face falls back to
// the standard one.
QFont system(double pixelSize, QFont::Weight weight, Design design = Design::standard);

// Whether a design has an installed face.
bool hasDesign(Design design);

}  // namespace Fonts
