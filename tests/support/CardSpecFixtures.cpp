/*
 * Builds card specs from fixed text, so that a test varies just the logo, the agent's name and the
 * photo colour. Solid images serve as agent photos, and the agent blocks made here are what the
 * outro card takes as its list. Both cards use the elegant style and a default theme.
 */
#include "support/CardSpecFixtures.h"

namespace CardSpecFixtures {

QImage solidImage(int width, int height, const QColor& colour)
{
    // A new QImage holds undefined pixels until the fill sets them.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

BrandedCards::AgentBlock agent(const QString& name, const QColor& photoColour)
{
    BrandedCards::AgentBlock block;
    block.name = name;
    block.title = QStringLiteral("Listing Agent");
    block.brokerage = QStringLiteral("Harbor & Vine Realty");
    block.contactItems = {{ContactKind::phone, QStringLiteral("(555) 010-2288")},
                          {ContactKind::email, QStringLiteral("avery@harborvine.example")}};
    block.accentHex = QStringLiteral("#C9A227");
    // The default argument, QColor(), is invalid, so an agent asked for by name alone gets no
    // photo; a valid colour gives a 300 by 400 portrait.
    if (photoColour.isValid())
        block.photo = solidImage(300, 400, photoColour);
    return block;
}

BrandedCards::Spec intro(const QImage& logo)
{
    return BrandedCards::introSpec(QStringLiteral("Just listed"), QStringLiteral("1428 Larkspur Lane, Eastwood"),
                                   QStringLiteral("Light-filled living by the park"),
                                   QStringLiteral("4 bd · 3 ba · 2,450 sq ft"), QStringLiteral("$1,250,000"), logo,
                                   BrandingTheme(), CardStyle::elegant);
}

BrandedCards::Spec outro(const QList<BrandedCards::AgentBlock>& agents, const QImage& logo)
{
    BrandedCards::Spec spec = BrandedCards::outroSpec(
        agents, logo, BrandingTheme(), CardStyle::elegant, QStringLiteral("Brokered by Harbor & Vine Realty"),
        QStringLiteral("Film by Northlight Media"), QImage(), std::nullopt, CardEntrance::fade);
    // Set on the finished spec, as it is not among the arguments of outroSpec.
    spec.showsEqualHousing = true;
    return spec;
}

}  // namespace CardSpecFixtures
