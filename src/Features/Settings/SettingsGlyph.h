#pragma once

#include <QColor>
#include <QPixmap>

// The small symbols of the onboarding pages and the settings tabs, drawn with the painter so no
// icon theme is needed: each fits a square of `side` points. Main thread.
namespace SettingsGlyph {

enum class Symbol { film, key, lock, cycle, seal, person, gear, sparkles, switches, sliders, warning, checkCircle };

QPixmap symbol(Symbol symbol, int side, const QColor& color);
// A circle with the number inside it ("1.circle", "2.circle", …).
QPixmap numbered(int number, int side, const QColor& color);

}  // namespace SettingsGlyph
