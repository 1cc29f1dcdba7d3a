#pragma once

#include "Services/Composition/Cards/AgentColumns.h"

#include <optional>

class QPainter;

// One agent of an outro card laid out as a column: the headshot, the name with its underline,
// the title, the brokerage and the contact lines. Card coordinates.
namespace BrandedCards {

struct ColumnRow {
    TypesetLine line;
    std::optional<ContactKind> icon;  // on the first line of a contact only
    OutroLayer layer = OutroLayer::details;
};

struct ColumnLayout {
    QImage photo;
    double photoSide = 0;   // the headshot circle's diameter; 0 without a photo
    QList<ColumnRow> rows;  // one per fitted line, top to bottom
    double spacing = 0;     // after every row
    double photoGap = 0;    // between the circle and the first row
    double height = 0;
    std::optional<int> nameRowIndex;  // the name's first line
    double nameDescent = 0;

    // Draws the layers asked for with the column's top at `top`, centred on `centreX`, on a card
    // image of `size`. Layers left out still take their room.
    void draw(double centreX, double top, const QColor& textColor, const QColor& trimColor, const QSizeF& size,
              const LayerSet& layers, QPainter& painter) const;
};

ColumnLayout layoutColumn(const AgentBlock& agent, const BrandingTheme& theme, const QColor& textColor, double base,
                          double columnWidth, const QSizeF& size, CardStyle style, bool compact, bool includeBrokerage,
                          const std::optional<CardTypography>& typography);

}  // namespace BrandedCards
