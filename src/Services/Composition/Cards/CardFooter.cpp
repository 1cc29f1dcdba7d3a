/*
 * Places the small texts, mark and rule at a card's foot, then paints them. make chooses one of
 * three layouts from the card's shape and whether it has agents; the layout fills a CardFooter
 * with finished pieces and frames, and draw paints what it finds there. Positions are card
 * coordinates with y counted upwards, so a frame's y() is its lower edge and y() + height() its
 * upper one. The positions are absolute, so draw must get the same size that make got.
 */
#include "Services/Composition/Cards/CardFooter.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/CardLayout.h"
#include "Services/Composition/Cards/CardParagraph.h"
#include "Services/Composition/Cards/CardRule.h"

#include <cmath>

namespace {

using BrandedCards::PlacedPiece;

// For a 1920 × 1080 card: base 1080 (the shorter side), margin 96 and baseline 54.
struct FooterGeometry {
    double width = 0;
    double height = 0;
    double base = 0;
    double margin = 0;    // at each side
    double baseline = 0;  // of the footer's lowest line
};

// The producer's credit with the mark before or above it.
struct CreditGroup {
    TypesetLine line;
    QImage mark;  // null: none
    QSizeF markSize;
    double gap = 0;  // between a mark beside the text and the text

    double width() const { return line.width + (mark.isNull() ? 0 : markSize.width() + gap); }
};

QFont footerFont(const BrandedCards::Spec& spec, double size)
{
    return BrandedCards::themeFont(spec.theme.fontName, size, false, false);
}

// The designs set these one-line texts at a fixed size; a text too long for the card is set
// smaller instead of running past its edges.
TypesetLine lineWithin(const QString& text, const QFont& font, const QColor& color, double kern, double maxWidth)
{
    // The room passed in can be zero or negative once a mark has been taken off it; a floor of 1
    // keeps the size factor positive.
    maxWidth = std::max(maxWidth, 1.0);
    TypesetLine line = TypesetLine::make(text, font, color, kern);
    for (int attempt = 0; attempt < 4 && line.width > maxWidth && line.width > 0; ++attempt) {
        // Aims 2% under the limit because text width need not follow the font size exactly: 1000
        // wide in 800 gives 0.784, so about 784. The factor applies to the current line's size and
        // kerning, so repeated attempts add up. After four the line is returned whatever its
        // width.
        const double factor = maxWidth / line.width * 0.98;
        QFont smaller = font;
        smaller.setPointSizeF(line.pointSize() * factor);
        line = TypesetLine::make(text, smaller, color, line.kern * factor);
    }
    return line;
}

// The mark is 1.5 × the text's size high, times `markHeightFactor`.
CreditGroup creditGroup(const BrandedCards::Spec& spec, const TypesetLine& line, double markHeightFactor)
{
    CreditGroup group;
    group.line = line;
    // A mark without height would divide by zero below; the group then stays text only.
    if (!spec.creatorMark.isNull() && spec.creatorMark.height() >= 1) {
        // With 20-point text and a factor of 1, a 200 × 100 mark becomes 60 × 30 with a gap of 9.
        const double height = markHeightFactor * 1.5 * line.pointSize();
        group.mark = spec.creatorMark;
        group.markSize = QSizeF(height * spec.creatorMark.width() / spec.creatorMark.height(), height);
        group.gap = 0.45 * line.pointSize();
    }
    return group;
}

// A credit beside its mark on one line, set smaller when the group would be wider than `maxWidth`.
CreditGroup creditWithin(const BrandedCards::Spec& spec, const QString& credit, const QFont& font, const QColor& color,
                         double kern, double maxWidth)
{
    const CreditGroup full = creditGroup(spec, TypesetLine::make(credit, font, color, kern), 1);
    if (full.width() <= maxWidth)
        return full;
    // The text is fitted to what the full-size mark leaves: 400 with 40 for mark and gap gives
    // 360. The mark is then resized to the smaller text, so it takes less than the room held for
    // it.
    const double markRoom = full.mark.isNull() ? 0 : full.markSize.width() + full.gap;
    return creditGroup(spec, lineWithin(credit, font, color, kern, maxWidth - markRoom), 1);
}

PlacedPiece placedAt(const TypesetLine& line, double x, double y)
{
    PlacedPiece piece;
    piece.line = line;
    piece.x = x;
    piece.y = y;
    return piece;
}

// A one-line group set from `left` with its text's baseline at `baseline`.
void placeCreditGroup(CardFooter& footer, const CreditGroup& group, double left, double baseline)
{
    if (!group.mark.isNull()) {
        footer.mark = group.mark;
        // The mark hangs 0.28 of its height below the baseline: 30 high, it reaches from 8.4 below
        // to 21.6 above.
        footer.markRect = QRectF(QPointF(left, baseline - 0.28 * group.markSize.height()), group.markSize);
    }
    const double textX = left + (group.mark.isNull() ? 0 : group.markSize.width() + group.gap);
    footer.credit = {placedAt(group.line, textX, baseline)};
    // The frame starts at the baseline, so descenders and the mark's lower part lie outside it.
    footer.creditFrame = QRectF(left, baseline, group.width(), group.line.pointSize());
}

// A paragraph frame of `width` whose bottom edge is at `bottom`, as high as its lines up to the
// next whole pixel.
QRectF paragraphFrame(const CardParagraph& paragraph, double left, double bottom, double width)
{
    return QRectF(left, bottom, width, std::ceil(paragraph.height()));
}

// Landscape and square outros: the affiliation at the left, the credit at the right, a rule above.
void placeBesideCredit(CardFooter& footer, const BrandedCards::Spec& spec, const QString& affiliation,
                       const QString& credit, const FooterGeometry& g)
{
    // This leaves the rule out too, so a card with neither text has no bare line at its foot.
    if (affiliation.isEmpty() && credit.isEmpty())
        return;
    const double b = g.base;
    // The credit is sized first because the affiliation gets the width it leaves.
    std::optional<CreditGroup> group;
    // A credit too long to share the line leaves the affiliation half of it.
    if (!credit.isEmpty())
        group = creditWithin(spec, credit, footerFont(spec, 0.019 * b), CardColor::withAlpha(footer.textColor, 0.6), 0,
                             (g.width - 2 * g.margin) / 2);
    double affiliationHeight = 0;
    if (!affiliation.isEmpty()) {
        const QString text = affiliation.toUpper();
        const QFont font = footerFont(spec, b * (spec.affiliationProminent ? 0.0275 : 0.019));
        const QColor color = CardColor::withAlpha(footer.textColor, 0.6);
        const double kern = 0.003 * b;
        // On 1920 × 1080 with a credit 400 wide: 1728 - 43.2 - 400 = 1284.8.
        const double available = g.width - 2 * g.margin - (group ? 0.04 * b + group->width() : 0);
        const TypesetLine line = TypesetLine::make(text, font, color, kern);
        if (line.width <= available) {
            footer.affiliation = {placedAt(line, g.margin, g.baseline)};
            affiliationHeight = line.pointSize();
            footer.affiliationFrame = QRectF(g.margin, g.baseline, line.width, affiliationHeight);
        } else {
            // Too long for one line, the affiliation wraps at full size and grows upwards from the
            // baseline; the frame's height then lifts the rule.
            const CardParagraph paragraph = CardParagraph::make(text, font, color, kern, available);
            footer.affiliationFrame = paragraphFrame(paragraph, g.margin, g.baseline, available);
            footer.affiliation = paragraph.placed(footer.affiliationFrame, CardParagraph::Alignment::left);
            affiliationHeight = footer.affiliationFrame.height();
        }
    }
    if (group)
        placeCreditGroup(footer, *group, g.width - g.margin - group->width(), g.baseline);
    // On base 1080 the rule is at least 32.4 above the baseline and at least 12.96 above the
    // affiliation: a single line of 20.52 puts it at 33.48. The credit's height plays no part.
    footer.rule = CardFooter::Rule {
        g.margin, g.width - g.margin, g.baseline + std::max(0.03 * b, 0.012 * b + affiliationHeight),
        std::max(0.0011 * b, 1.0), CardColor::withAlpha(BrandedCards::resolvedTrim(spec.theme), 0.5)};
}

// Portrait cards: centred paragraphs stacked upwards from 0.205 × H, the mark above the credit.
void placeStacked(CardFooter& footer, const BrandedCards::Spec& spec, const QString& affiliation, const QString& credit,
                  const FooterGeometry& g)
{
    const double b = g.base;
    const double frameWidth = 0.8 * g.width;
    const double left = (g.width - frameWidth) / 2;
    // Built from the bottom up: the affiliation goes first, and its frame's top plus a gap becomes
    // the credit's bottom. Without an affiliation the credit itself starts at 0.205 × H.
    double bottom = 0.205 * g.height;
    if (!affiliation.isEmpty()) {
        const bool prominent = spec.affiliationProminent;
        const CardParagraph paragraph = CardParagraph::make(
            affiliation.toUpper(), footerFont(spec, b * (prominent ? 0.0275 : 0.0165)),
            CardColor::withAlpha(footer.textColor, prominent ? 0.7 : 0.55), 0.0025 * b, frameWidth);
        footer.affiliationFrame = paragraphFrame(paragraph, left, bottom, frameWidth);
        footer.affiliation = paragraph.placed(footer.affiliationFrame, CardParagraph::Alignment::center);
        bottom = footer.affiliationFrame.y() + footer.affiliationFrame.height() + 0.02 * b;
    }
    if (credit.isEmpty())
        return;
    const CardParagraph paragraph = CardParagraph::make(
        credit, footerFont(spec, 0.019 * b), CardColor::withAlpha(footer.textColor, 0.62), 0.001 * b, frameWidth);
    footer.creditFrame = paragraphFrame(paragraph, left, bottom, frameWidth);
    footer.credit = paragraph.placed(footer.creditFrame, CardParagraph::Alignment::center);
    // Used only for the mark's size, 1.725 × the text's. A paragraph has at least one line, so
    // first() is valid.
    const CreditGroup group = creditGroup(spec, paragraph.lines.first(), 1.15);
    if (!group.mark.isNull()) {
        footer.mark = group.mark;
        footer.markRect = QRectF(QPointF((g.width - group.markSize.width()) / 2,
                                         footer.creditFrame.y() + footer.creditFrame.height() + 0.012 * b),
                                 group.markSize);
    }
}

// Landscape and square cards without agents: both texts centred, the credit above the affiliation.
void placeCentred(CardFooter& footer, const BrandedCards::Spec& spec, const QString& affiliation, const QString& credit,
                  const FooterGeometry& g)
{
    const double b = g.base;
    const double available = g.width - 2 * g.margin;
    // On 1920 × 1080 the affiliation's baseline is 66.96 and the credit's 103.68; alone, the
    // credit drops to 66.96.
    const double baseline = g.baseline + 0.012 * b;
    if (!affiliation.isEmpty()) {
        const TypesetLine line = lineWithin(affiliation.toUpper(), footerFont(spec, 0.019 * b),
                                            CardColor::withAlpha(footer.textColor, 0.6), 0.003 * b, available);
        footer.affiliation = {placedAt(line, (g.width - line.width) / 2, baseline)};
        footer.affiliationFrame = QRectF((g.width - line.width) / 2, baseline, line.width, line.pointSize());
    }
    if (credit.isEmpty())
        return;
    const CreditGroup group = creditWithin(spec, credit, footerFont(spec, 0.02 * b),
                                           CardColor::withAlpha(footer.textColor, 0.62), 0.002 * b, available);
    placeCreditGroup(footer, group, (g.width - group.width()) / 2, baseline + (affiliation.isEmpty() ? 0 : 0.034 * b));
}

}  // namespace

// The text colour is set before a layout runs, since the layouts derive their own colours from it.
// Trimming makes a text of spaces count as none. A square card is not portrait, so it goes by its
// agents like a landscape one.
CardFooter CardFooter::make(const BrandedCards::Spec& spec, const QSizeF& size)
{
    CardFooter footer;
    footer.textColor = BrandedCards::cardTextColor(spec.theme);
    footer.equalHousing = spec.showsEqualHousing;
    const FooterGeometry geometry {size.width(), size.height(), std::min(size.width(), size.height()),
                                   0.05 * size.width(), 0.05 * size.height()};
    const QString affiliation = spec.affiliation.trimmed();
    const QString credit = spec.creatorCredit.trimmed();
    if (size.width() < size.height())
        placeStacked(footer, spec, affiliation, credit, geometry);
    else if (!spec.agents.isEmpty())
        placeBesideCredit(footer, spec, affiliation, credit, geometry);
    else
        placeCentred(footer, spec, affiliation, credit, geometry);
    return footer;
}

void CardFooter::draw(const QSizeF& size, QPainter& painter) const
{
    const double height = size.height();
    for (const QList<PlacedPiece>* pieces : {&affiliation, &credit})
        for (const PlacedPiece& piece : *pieces)
            piece.line.draw(painter, piece.x, piece.y, height);
    if (!mark.isNull())
        CardCanvas::drawImage(painter, mark, markRect, height, 0.85);
    if (rule)
        CardRule::draw(painter, QPointF(rule->from, rule->y), QPointF(rule->to, rule->y), rule->lineWidth, rule->color,
                       height);
    // The equal-housing mark works out its own place from size, so it does not move with the
    // texts.
    if (equalHousing)
        BrandedCards::drawEqualHousingMark(textColor, size, painter);
}
