/*
 * Builds its frame source lazily: setSpec only drops the old one, and the next frameAt makes
 * another, so several specs set between two frames cost one build.
 */
#include "Features/Branding/BrandCardTile.h"

BrandCardTile::BrandCardTile(const QString& title, QWidget* parent, CardClock::Source clock)
    : CardPreview(canvasSize, parent, std::move(clock))
{
    setAccessibleName(QStringLiteral("%1 card preview").arg(title));
}

void BrandCardTile::setSpec(const BrandedCards::Spec& spec)
{
    m_spec = spec;
    // A kept source would go on drawing the previous spec.
    m_source.reset();
    update();
}

CardPreview::Shown BrandCardTile::frameAt(double clockSeconds)
{
    if (!m_source)
        m_source = std::make_unique<BrandedCards::FrameSource>(m_spec, QSizeF(canvasSize));
    Shown shown;
    shown.spec = m_spec;
    shown.cardDuration = loopSeconds;
    shown.frame = m_source->frame(CardClock::loopTime(clockSeconds, loopSeconds));
    return shown;
}
