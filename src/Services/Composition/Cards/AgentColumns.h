#pragma once

#include "Services/Composition/Cards/BrandedCards.h"

#include <QSet>

#include <optional>
#include <utility>

class QPainter;

// Outro cards: one or two agents laid out as columns, and a card's foreground drawn whole or as
// the layers its entrance brings in one after another.
namespace BrandedCards {

// None: every layer.
using LayerSet = std::optional<QSet<OutroLayer>>;

bool includesLayer(const LayerSet& layers, OutroLayer layer);

QImage renderForeground(const Spec& spec, const QSizeF& size, const LayerSet& layers);

// The foreground of each layer alone, in layer order; a layer that cannot be drawn is left out.
QList<std::pair<OutroLayer, QImage>> outroLayerImages(const Spec& spec, const QSizeF& size);

void renderAgents(const QList<AgentBlock>& agents, const BrandingTheme& theme, const QColor& textColor,
                  const QColor& trimColor, const QImage& logo, const QSizeF& size, CardStyle style,
                  const std::optional<CardTypography>& typography, const LayerSet& layers, QPainter& painter);

}  // namespace BrandedCards
