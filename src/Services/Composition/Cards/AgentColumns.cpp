/*
 * Lays out and paints the foreground of a card, either whole or restricted to a set of layers.
 * renderForeground sends a card with agents to renderAgents, which picks an arrangement from their
 * number and the card's shape, and any other card through the intro layout. The arrangements share
 * an AgentCard for measures, columns and the logo. Positions are worked out the same way whichever
 * layers are asked for, so the separate pictures from outroLayerImages line up when stacked.
 */
#include "Services/Composition/Cards/AgentColumns.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardLayout.h"
#include "Services/Composition/Cards/CardRule.h"
#include "Services/Composition/Cards/ColumnLayout.h"

#include <QPainter>

namespace BrandedCards {

namespace {

// What every arrangement of agents on one card shares.
struct AgentCard {
    // The theme, typography and layers are held by reference, so an AgentCard must not outlive the
    // renderAgents call that builds it.
    const BrandingTheme& theme;
    QColor textColor;
    QColor trimColor;
    QImage logo;
    QSizeF size;
    CardStyle style;
    const std::optional<CardTypography>& typography;
    const LayerSet& layers;

    double width() const { return size.width(); }
    double height() const { return size.height(); }
    double base() const { return std::min(size.width(), size.height()); }
    // The y axis points up, so 0.45 sets a portrait card's content slightly below the middle: 864
    // of 1920 pixels from the bottom.
    double centre() const { return (width() < height() ? 0.45 : 0.5) * height(); }
    bool drawsChrome() const { return includesLayer(layers, OutroLayer::chrome); }

    ColumnLayout column(const AgentBlock& agent, double columnWidth, bool compact, bool includeBrokerage) const
    {
        return layoutColumn(agent, theme, textColor, base(), columnWidth, size, style, compact, includeBrokerage,
                            typography);
    }

    void draw(const ColumnLayout& column, double centreX, double top, QPainter& painter) const
    {
        column.draw(centreX, top, textColor, trimColor, size, layers, painter);
    }

    void drawDivider(double x, double length, double lineWidth, QPainter& painter) const
    {
        if (drawsChrome())
            CardRule::drawVertical(painter, x, centre(), length, lineWidth, trimColor, height());
    }

    // The logo centred horizontally above a block of `blockHeight` centred on the card, `gap`
    // above it; returns where the block starts.
    double placeAboveBlock(double blockHeight, double gap, QPainter& painter) const
    {
        // Without a logo the block alone is centred. The value returned is its upper edge, from
        // which columns are drawn downwards.
        if (logo.isNull())
            return centre() + blockHeight / 2;
        const QRectF logoRect = logoSize(logo, size);
        // Logo, gap and block are centred as one group. A 150 logo, a 50 gap and a 400 block make
        // 600: the logo's top is 300 above the centre, and the block starts 100 above it and ends
        // 300 below.
        const double top = centre() + (blockHeight + gap + logoRect.height()) / 2;
        // Only the painting depends on the layer; the space is taken up regardless, or the text
        // layers would sit higher than in the whole card.
        if (drawsChrome())
            CardCanvas::drawImage(
                painter, logo,
                QRectF((width() - logoRect.width()) / 2, top - logoRect.height(), logoRect.width(), logoRect.height()),
                height());
        return top - logoRect.height() - gap;
    }
};

// One agent on a landscape or square card: the logo in the left part, a divider, the agent at
// the right.
void drawTwoColumnLandscape(const AgentBlock& agent, const AgentCard& card, QPainter& painter)
{
    const double width = card.width();
    const double height = card.height();
    // The agent's part is the right 60 % of the card, centred at 0.7 of the width, and the column
    // fills 80 % of it. The brokerage is left out in this arrangement.
    const ColumnLayout column = card.column(agent, 0.8 * 0.6 * width, false, false);
    card.draw(column, 0.7 * width, card.centre() + column.height / 2, painter);
    if (!card.drawsChrome())
        return;
    if (!card.logo.isNull()) {
        // The logo may fill about two thirds of the left 40 %, whose middle is at 0.2 of the
        // width.
        const QSizeF logoSize = fittedLogoSize(card.logo, 0.66 * 0.4 * width, 0.5 * height);
        CardCanvas::drawImage(
            painter, card.logo,
            QRectF(QPointF(0.2 * width - logoSize.width() / 2, card.centre() - logoSize.height() / 2), logoSize),
            height);
    }
    // The divider grows with a tall column but never gets shorter than 40 % of the card or thinner
    // than a pixel.
    card.drawDivider(0.4 * width, std::max(column.height, 0.4 * height), std::max(0.0018 * card.base(), 1.0), painter);
}

void drawStacked(const QList<ColumnLayout>& columns, const AgentCard& card, QPainter& painter)
{
    const double gap = 0.04 * card.height();
    double block = 0;
    for (const ColumnLayout& column : columns)
        block += column.height;
    // One gap is enough, as renderAgents passes at most two columns.
    if (columns.size() > 1)
        block += gap;
    double top = card.placeAboveBlock(block, 0.05 * card.height(), painter);
    for (const ColumnLayout& column : columns) {
        card.draw(column, card.width() / 2, top, painter);
        top -= column.height + gap;
    }
}

void drawSideBySide(const ColumnLayout& left, const ColumnLayout& right, const AgentCard& card, QPainter& painter)
{
    const double tallest = std::max(left.height, right.height);
    // Both columns hang from the same top, so their first lines are level even when one is
    // shorter; the taller one sets the block's height.
    const double top = card.placeAboveBlock(tallest, 0.045 * card.height(), painter);
    card.draw(left, 0.26 * card.width(), top, painter);
    card.draw(right, 0.74 * card.width(), top, painter);
    card.drawDivider(card.width() / 2, std::max(tallest, 0.34 * card.height()), std::max(0.0016 * card.base(), 1.0),
                     painter);
}

}  // namespace

bool includesLayer(const LayerSet& layers, OutroLayer layer)
{
    // No set at all means every layer, whereas an empty set means none.
    return !layers || layers->contains(layer);
}

void renderAgents(const QList<AgentBlock>& agents, const BrandingTheme& theme, const QColor& textColor,
                  const QColor& trimColor, const QImage& logo, const QSizeF& size, CardStyle style,
                  const std::optional<CardTypography>& typography, const LayerSet& layers, QPainter& painter)
{
    const AgentCard card {theme, textColor, trimColor, logo, size, style, typography, layers};
    const QList<AgentBlock> drawn = agents.mid(0, 2);
    // A square card counts as landscape.
    const bool portrait = size.width() < size.height();
    if (drawn.size() == 1 && !portrait) {
        drawTwoColumnLandscape(drawn.first(), card, painter);
    } else if (drawn.size() == 1) {
        // A single agent on a portrait card has room for the full-size column; two stacked ones
        // below use the compact form.
        drawStacked({card.column(drawn.first(), 0.68 * size.width(), false, true)}, card, painter);
    } else if (drawn.size() == 2 && !portrait) {
        drawSideBySide(card.column(drawn[0], 0.42 * size.width(), false, true),
                       card.column(drawn[1], 0.42 * size.width(), false, true), card, painter);
    } else {
        // Reached by two agents on a portrait card, and by an empty list, for which only the logo
        // is placed.
        QList<ColumnLayout> columns;
        for (const AgentBlock& agent : drawn)
            columns.append(card.column(agent, 0.74 * size.width(), true, true));
        drawStacked(columns, card, painter);
    }
}

QImage renderForeground(const Spec& spec, const QSizeF& size, const LayerSet& layers)
{
    QImage image = CardCanvas::make(size);
    if (image.isNull())
        return {};
    const QColor textColor = cardTextColor(spec.theme);
    QPainter painter(&image);
    CardCanvas::prepare(painter);
    // Agents take precedence: when there are any, the card's text lines are not drawn.
    if (!spec.agents.isEmpty()) {
        renderAgents(spec.agents, spec.theme, textColor, resolvedTrim(spec.theme), spec.logo, size, spec.cardStyle,
                     spec.typography, layers, painter);
    } else {
        // The layer set does not divide these lines; on such a card it decides only about the
        // footer.
        const IntroLayout intro = layoutIntro(spec, size, textColor);
        if (!intro.logo.isNull())
            CardCanvas::drawImage(painter, intro.logo, intro.logoRect, size.height());
        for (const PlacedPiece& piece : intro.pieces)
            piece.line.draw(painter, piece.x, piece.y, size.height());
    }
    // The footer belongs to the chrome, so it is in place from the start of an animated outro.
    if (includesLayer(layers, OutroLayer::chrome))
        drawFooterFurniture(spec, size, painter);
    // Ended before the image is handed out, so that nothing is still painting on it.
    painter.end();
    return image;
}

QList<std::pair<OutroLayer, QImage>> outroLayerImages(const Spec& spec, const QSizeF& size)
{
    QList<std::pair<OutroLayer, QImage>> images;
    for (const OutroLayer layer : kOutroLayers) {
        // Every pass lays out the complete card at full size and inks one layer.
        QImage image = renderForeground(spec, size, QSet<OutroLayer> {layer});
        if (!image.isNull())
            images.append({layer, image});
    }
    return images;
}

}  // namespace BrandedCards
