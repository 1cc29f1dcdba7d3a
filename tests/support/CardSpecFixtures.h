#pragma once

#include "Services/Composition/Cards/BrandedCards.h"

// Card values for the card drawing tests: solid images that are easy to find in a rendered card,
// and agents with every row filled.
namespace CardSpecFixtures {

QImage solidImage(int width, int height, const QColor& colour);

// Name, title, brokerage, a phone and an email; a photo of that colour unless it is invalid.
BrandedCards::AgentBlock agent(const QString& name, const QColor& photoColour = QColor());

// An intro card with all five lines.
BrandedCards::Spec intro(const QImage& logo = QImage());

// An outro card of those agents with affiliation, credit and the equal-housing mark.
BrandedCards::Spec outro(const QList<BrandedCards::AgentBlock>& agents, const QImage& logo = QImage());

}  // namespace CardSpecFixtures
