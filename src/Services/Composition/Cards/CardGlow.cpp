#include "Services/Composition/Cards/CardGlow.h"

#include "Services/Composition/Cards/CardCanvas.h"
#include "Services/Composition/Cards/CardColor.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

void drawGlowAt(QPainter& painter, const CardGlow& glow, QPointF deviceCentre)
{
    if (!(glow.radius > 0))
        return;
    QRadialGradient gradient(deviceCentre, glow.radius);
    gradient.setColorAt(0, CardColor::withAlpha(glow.color, glow.alpha));
    gradient.setColorAt(1, CardColor::withAlpha(glow.color, 0));
    // Beyond the radius the padded end colour is fully transparent, so filling only the circle's
    // square draws exactly the glow.
    const QPointF corner(glow.radius, glow.radius);
    painter.fillRect(QRectF(deviceCentre - corner, deviceCentre + corner), gradient);
}

}  // namespace

void CardGlow::draw(QPainter& painter, double cardHeight) const
{
    drawGlowAt(painter, *this, QPointF(centre.x(), CardCanvas::toDeviceY(centre.y(), cardHeight)));
}

void CardGlow::drawAtOrigin(QPainter& painter) const
{
    drawGlowAt(painter, *this, QPointF(0, 0));
}
