/*
 * Paints a borderless rounded rectangle in one colour and also supplies the thin line between
 * parts.
 */
#include "Features/Ledger/FilledShape.h"

#include <QFrame>
#include <QPainter>

FilledShape::FilledShape(QColor fill, qreal radius, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_radius(radius)
{
}

void FilledShape::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

// Returned without a parent; the layout it is added to takes it over.
QFrame* FilledShape::divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 28);"));
    return line;
}

void FilledShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would outline the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}
