/*
 * Paints the film's closing card as one still image. The hit text is rendered first, then the
 * ground is filled, and text and logo plate are drawn as a single centred stack. Positions are
 * measured from the card's bottom edge, which is why the plate, drawn above the text, has the
 * larger y.
 */
#include "Services/Composition/Ririv/RirivSting.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"
#include "Services/Composition/Cards/RirivHitText.h"

#include <QPainter>

#include <algorithm>

namespace RirivSting {

QImage image(const QString& title, const std::optional<QString>& cta, const QImage& logo,
             RirivHitTreatment treatment, const BrandingTheme& theme, const QSizeF& renderSize)
{
    if (title.trimmed().isEmpty())
        return {};
    const QImage text = RirivHitText::render(title, cta, treatment, theme, renderSize, 0, 0, false);
    if (text.isNull() || !(renderSize.width() > 0 && renderSize.height() > 0))
        return {};
    QImage card = CardCanvas::make(renderSize);
    if (card.isNull())
        return {};
    card.fill(QColor::fromRgbF(0.043f, 0.047f, 0.055f));

    const double W = renderSize.width();
    const double H = renderSize.height();
    // Padding and corner radius follow the shorter side, so they look alike in portrait and
    // landscape. At 1080 × 1920, m is 1080, pad 27 and gap 67.2.
    const double m = std::min(W, H);
    const double pad = 0.025 * m;
    const double gap = 0.035 * H;

    // The logo fits within a third of the width and a tenth of the height, on a plate around it.
    const bool hasLogo = !logo.isNull() && logo.width() > 0 && logo.height() > 0;
    QSizeF drawn;
    QSizeF plate;
    if (hasLogo) {
        // The smaller ratio keeps the logo's shape inside both limits, and a small logo is scaled
        // up too. At 1080 × 1920 a 1000 × 500 logo gets min(0.3672, 0.384), so it is drawn 367.2 ×
        // 183.6 on a plate of 421.2 × 237.6.
        const double scale = std::min(0.34 * W / logo.width(), 0.1 * H / logo.height());
        drawn = QSizeF(logo.width() * scale, logo.height() * scale);
        plate = drawn + QSizeF(2 * pad, 2 * pad);
    }

    // One stack, centred: the text at its bottom, the plate above it.
    const double cardHeight = card.height();
    // The gap counts only with a logo; without one the text alone is centred.
    const double stack = text.height() + (hasLogo ? gap + plate.height() : 0);
    const double bottom = (cardHeight - stack) / 2;
    QPainter painter(&card);
    CardCanvas::prepare(painter);
    CardCanvas::drawImage(painter, text, QRectF(QPointF((card.width() - text.width()) / 2.0, bottom), text.size()),
                          cardHeight);
    if (hasLogo) {
        const QRectF plateRect(QPointF((card.width() - plate.width()) / 2, bottom + text.height() + gap), plate);
        CardCanvas::fillRoundedRect(painter, plateRect, 0.014 * m, CardColor::withAlpha(Qt::white, 0.96), cardHeight);
        const QPointF logoCorner(plateRect.x() + pad, plateRect.y() + pad);  // card rectangles: y is the bottom
        CardCanvas::drawImage(painter, logo, QRectF(logoCorner, drawn), cardHeight);
    }
    return card;
}

}  // namespace RirivSting
