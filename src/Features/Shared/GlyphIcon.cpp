/*
 * Runs the caller's drawing on a transparent pixmap in logical units and ends the painter before
 * making the icon.
 */
#include "Features/Shared/GlyphIcon.h"

#include <QPixmap>

QIcon glyphIcon(int side, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter, QRectF(0, 0, side, side));
    painter.end();
    return QIcon(pixmap);
}
