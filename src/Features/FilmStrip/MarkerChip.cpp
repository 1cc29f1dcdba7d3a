/*
 * Paints an icon above a title that may span several lines, centred as one block in a fixed-size
 * chip. Presenting new content stores it and schedules a repaint, and painting reads only that
 * stored state and the base tile's opacity.
 */
#include "Features/FilmStrip/MarkerChip.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/FilmGlyph.h"

#include <QPainter>
#include <QPainterPath>

MarkerChip::MarkerChip(const QUuid& sentinel, QWidget* parent)
    : FilmTileBase(sentinel, parent)
{
    setFixedSize(chipSize);
}

QColor MarkerChip::introColor() { return AppStyle::badgeGold(); }

QColor MarkerChip::narrationColor() { return QColor::fromRgbF(0.45f, 0.65f, 0.85f); }

void MarkerChip::present(const QString& icon, const QString& title, const QColor& tint)
{
    if (icon == m_icon && title == m_title && tint == m_tint)
        return;
    m_icon = icon;
    m_title = title;
    m_tint = tint;
    // A line break in the title becomes a space, so "VOICE\nOVER" is announced as "VOICE OVER
    // marker".
    setAccessibleName(QString(title).replace(u'\n', u' ') + QStringLiteral(" marker"));
    update();
}

void MarkerChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    const QRectF box(QPointF(0, 0), QSizeF(chipSize));
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.setClipPath(shape);
    p.fillPath(shape, QColor(0, 0, 0, 89));

    const QStringList lines = m_title.split(u'\n');
    QFont label = font();
    label.setPixelSize(8);
    label.setBold(true);
    label.setStyleHint(QFont::Monospace);
    label.setFamily(QStringLiteral("monospace"));
    label.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QFontMetricsF metrics(label);
    const double textHeight = metrics.height() * lines.size();
    const double iconSide = 15;
    // Icon, a gap of 3 and the text are centred together: with 20 of text the block is 38 high, so
    // it starts at (66 - 38) / 2 = 14.
    const double top = (box.height() - (iconSide + 3 + textHeight)) / 2;
    FilmGlyph::paint(p, QRectF((box.width() - iconSide) / 2, top, iconSide, iconSide), m_icon, m_tint);
    p.setFont(label);
    p.setPen(m_tint);
    p.drawText(QRectF(0, top + iconSide + 3, box.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, m_title);

    QColor edge = m_tint;
    edge.setAlphaF(0.65f);
    QPen dashed(edge, 1.2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt measures dashes in pen widths, so dividing by 1.2 gives dashes of 4 and gaps of 3 pixels.
    dashed.setDashPattern({4 / 1.2, 3 / 1.2});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    // The inset is half the pen width, which keeps the whole stroke inside the clip; the radius
    // shrinks by the same 0.6.
    p.drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), 5.4, 5.4);
}
