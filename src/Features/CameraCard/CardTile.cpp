/*
 * Paints one shot in layers from back to front: dark ground, thumbnail or placeholder, code badge,
 * clip mark, rejection veil and border. The setters store state and ask for a repaint, and setLook
 * also keeps the accessible name in step. Left presses and menu requests only go out as signals
 * with the tile's url; the look changes when setLook is called.
 */
#include "Features/CameraCard/CardTile.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shared/ZoneKeyView.h"
#include "Platform/Fonts.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal radius = 6;

QPainterPath tileShape(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A simple mark for the placeholder: a film frame for clips, a mountain in a frame for stills.
void drawPlaceholder(QPainter& painter, const QRectF& box, bool isVideo, const QColor& tone)
{
    painter.save();
    painter.setPen(QPen(tone, 1.5));
    painter.setBrush(Qt::NoBrush);
    // The clip's frame is 16 wide against 22 for a still, because its lens reaches 7 further
    // right.
    const QRectF mark(box.center().x() - 11, box.center().y() - 8, isVideo ? 16 : 22, 16);
    painter.drawRoundedRect(mark, 3, 3);
    if (isVideo) {
        QPolygonF lens({QPointF(mark.right() + 1, mark.center().y()), QPointF(mark.right() + 7, mark.top() + 2),
                        QPointF(mark.right() + 7, mark.bottom() - 2)});
        painter.drawPolygon(lens);
    } else {
        painter.drawPolyline(QPolygonF({QPointF(mark.left() + 3, mark.bottom() - 3), QPointF(mark.left() + 9, mark.top() + 7),
                                        QPointF(mark.left() + 13, mark.top() + 11), QPointF(mark.left() + 16, mark.top() + 8),
                                        QPointF(mark.right() - 3, mark.bottom() - 3)}));
    }
    painter.restore();
}

}  // namespace

CardTile::CardTile(QString url, bool isVideo, QWidget* parent) : QWidget(parent), m_url(std::move(url)), m_isVideo(isVideo)
{
    setFixedSize(tileWidth, tileHeight);
    // A click leaves the keyboard focus where it was, so keys keep going to the same widget.
    setFocusPolicy(Qt::NoFocus);
    refreshAccessibleName();
}

void CardTile::setThumbnail(const QImage& image)
{
    m_thumb = image;
    update();
}

void CardTile::setLook(const std::optional<QString>& code, bool rejected, bool selected)
{
    // An unchanged look costs neither a repaint nor a new accessible name.
    if (m_code == code && m_rejected == rejected && m_selected == selected)
        return;
    m_code = code;
    m_rejected = rejected;
    m_selected = selected;
    refreshAccessibleName();
    update();
}

void CardTile::refreshAccessibleName()
{
    // Builds a name such as "Clip A.MP4, K2, rejected, selected", so a screen reader gets what the
    // painting shows.
    QString name = (m_isVideo ? QStringLiteral("Clip ") : QStringLiteral("Photo ")) + QFileInfo(m_url).fileName();
    if (m_code)
        name += QStringLiteral(", ") + *m_code;
    if (m_rejected)
        name += QStringLiteral(", rejected");
    if (m_selected)
        name += QStringLiteral(", selected");
    setAccessibleName(name);
}

void CardTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Opacity holds for everything drawn after it, so the badge, marks and border of a rejected
    // shot fade too.
    if (m_rejected)
        painter.setOpacity(0.55);
    const QRectF box(0, 0, tileWidth, tileHeight);
    const QPainterPath shape = tileShape(box);

    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.35f));
    if (!m_thumb.isNull()) {
        // The clip path must end with the restore, or it would also cut the layers painted later.
        painter.save();
        painter.setClipPath(shape);
        // Fills the tile and lets the clip path cut the overflow: a 240 by 160 image becomes
        // exactly 108 by 72, while a square one becomes 108 by 108 and loses 18 at the top and
        // bottom.
        const QSizeF filled = QSizeF(m_thumb.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), m_thumb);
        painter.restore();
    } else {
        drawPlaceholder(painter, box, m_isVideo, TextTone::of(this, TextTone::tertiary));
    }

    if (m_code) {
        const QFont font = Fonts::system(8, QFont::Bold, Fonts::Design::monospaced);
        const QFontMetricsF metrics(font);
        // The badge grows with its text, leaving 4 on each side; a corner radius of half its
        // height gives it round ends.
        const QRectF badge(3, 3, metrics.horizontalAdvance(*m_code) + 8, metrics.height() + 4);
        QColor fill = ZoneKeyView::zoneTint();
        fill.setAlphaF(0.92f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, *m_code);
    }

    if (m_isVideo) {
        const QRectF dot(tileWidth - 3 - 14, tileHeight - 3 - 14, 14, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.5f));
        painter.drawEllipse(dot);
        painter.setBrush(Qt::white);
        // A small camera inside the dot: the dot spans 91 to 105 across, the body 94 to 99, and
        // the lens ends at 102.
        const QRectF body(dot.left() + 3, dot.center().y() - 2.5, 5, 5);
        painter.drawRect(body);
        painter.drawPolygon(QPolygonF({QPointF(body.right(), dot.center().y()), QPointF(body.right() + 3, body.top()),
                                       QPointF(body.right() + 3, body.bottom())}));
    }

    if (m_rejected) {
        // Drawn after the badge and clip mark so that it darkens them as well; the light sign then
        // goes on top.
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.55f));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.85f), 2.5));
        painter.setBrush(Qt::NoBrush);
        const QRectF sign(box.center().x() - 9, box.center().y() - 9, 18, 18);
        painter.drawEllipse(sign);
        painter.drawLine(QLineF(sign.left() + 3, sign.bottom() - 3, sign.right() - 3, sign.top() + 3));
    }

    const qreal width = m_selected ? 2 : 1;
    painter.setPen(QPen(m_selected ? AppStyle::accent() : QColor::fromRgbF(1, 1, 1, 0.08f), width));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the box shrinks by half the pen's width. Without this the
    // outer half of the border would fall outside the widget.
    painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
}

void CardTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked(m_url, event->modifiers());
    else
        QWidget::mousePressEvent(event);
}

void CardTile::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(m_url, event->globalPos());
}
