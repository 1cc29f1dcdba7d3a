/*
 * Computes the bokeh discs for one moment from a generator with a fixed seed, keeping no state
 * between calls.
 */
#include "Services/Composition/Cards/BokehLights.h"

#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardNoise.h"

#include <algorithm>
#include <cmath>

namespace BokehLights {

QList<CardGlow> glows(const QColor& primary, const QColor& accent, double time, const QSizeF& size)
{
    const double w = size.width(), h = size.height(), m = std::min(w, h);
    const QColor lit = CardColor::scaledBrightness(primary, 2);
    CardNoise noise(0x2545F4914F6CDD1DULL);
    QList<CardGlow> discs;
    for (int i = 0; i < 16; ++i) {
        // Four numbers are drawn per disc, used or not in a given term; changing their count or
        // order would rearrange the discs.
        const double r1 = noise.unit(), r2 = noise.unit(), r3 = noise.unit(), r4 = noise.unit();
        // Only the fraction is used below, so a disc leaving at one edge comes back at the
        // opposite one.
        const double drift = 0.025 * time + r2;
        discs.append({.color = i % 4 == 0 ? accent : lit,
                      .alpha = 0.08 + 0.1 * (0.5 + 0.5 * std::sin(0.6 * time + 6.28318 * r4)),
                      .centre = QPointF(w * r1, h * (1 - (drift - std::trunc(drift)))),
                      .radius = m * (0.03 + 0.07 * r3) * 2.6});
    }
    return discs;
}

}  // namespace BokehLights
