#pragma once

#include "Services/Composition/DisclosureProminence.h"
#include "Services/Composition/Layers/Layer.h"

#include <QList>
#include <QSize>
#include <QString>

// The AI-disclosure seal in the corner of a composed film, as layers animated over the whole
// film.
namespace DisclosureBadge {

// The seal's layers, bottom to top, for a film of `renderSize` lasting `totalDuration` seconds.
QList<Layer> makeLayers(const QString& text, QSize renderSize, double totalDuration, DisclosureProminence prominence,
                        bool isStatic);

}  // namespace DisclosureBadge
