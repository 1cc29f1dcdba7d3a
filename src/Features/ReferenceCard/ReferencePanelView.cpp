/*
 * Wraps the drawing functions of ReferencePanels in three widgets: a panel, the start card and the
 * zoomed copy. Each keeps only what its paintEvent needs and asks its ink function for colours at
 * every paint. Setters store a value and request a repaint; except for the start card, which fixes
 * its own size, the owner sets the geometry from the height or size these widgets report.
 */
#include "Features/ReferenceCard/ReferencePanelView.h"

#include "Features/Shell/AppCommands.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

ReferencePanelView::ReferencePanelView(Quadrant quadrant, InkSource ink, QWidget* parent)
    : QWidget(parent)
    , m_quadrant(quadrant)
    , m_ink(std::move(ink))
{
    setAttribute(Qt::WA_Hover);
    // The table is drawn: a reader hears it from the description.
    if (quadrant == Quadrant::keyboard) {
        QStringList rows;
        for (const AppCommands::Shortcut& row : AppCommands::keyboardTable())
            rows.append(row.keys + QStringLiteral(": ") + row.label);
        setAccessibleName(QStringLiteral("Keyboard"));
        setAccessibleDescription(rows.join(QStringLiteral(". ")));
    }
}

void ReferencePanelView::setScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

void ReferencePanelView::setOpacity(qreal opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

// Runs the paint routine without a painter, so the answer matches what paintEvent draws at this
// width. It depends on m_scale, which must be set first.
qreal ReferencePanelView::heightAt(qreal width) const
{
    return ReferencePanels::draw(nullptr, m_quadrant, QPointF(), width, m_scale, m_ink());
}

void ReferencePanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    ReferencePanels::draw(&painter, m_quadrant, QPointF(), width(), m_scale, m_ink());
}

void ReferencePanelView::enterEvent(QEnterEvent*) { emit entered(m_quadrant); }

void ReferencePanelView::leaveEvent(QEvent*) { emit left(m_quadrant); }

ReferenceStartCard::ReferenceStartCard(std::function<ReferencePanels::Ink()> ink, QWidget* parent)
    : QWidget(parent)
    , m_ink(std::move(ink))
{
    setFocusPolicy(Qt::NoFocus);
    describe();
}

void ReferenceStartCard::setScale(qreal scale)
{
    m_scale = scale;
    // Rounded up so the card isn't cropped: at scale 0.777 its side of 310.8 becomes 311.
    const int side = int(std::ceil(400 * scale));
    setFixedSize(side, side);
    update();
}

void ReferenceStartCard::setHasListings(bool hasListings)
{
    m_hasListings = hasListings;
    describe();
    update();
}

// Builds the text from the same rows that are painted, so it has to run again whenever
// m_hasListings changes.
void ReferenceStartCard::describe()
{
    QStringList lines;
    for (const ReferencePanels::StartRow& row : ReferencePanels::startRows(m_hasListings))
        lines.append(row.keys.isEmpty() ? row.text : row.keys + QStringLiteral(": ") + row.text);
    setAccessibleName(ReferencePanels::startTitle(m_hasListings));
    setAccessibleDescription(lines.join(QStringLiteral(". ")));
}

void ReferenceStartCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ReferencePanels::drawStartCard(painter, QPointF(), m_scale, m_hasListings, m_ink());
}

ReferenceZoomCopy::ReferenceZoomCopy(std::function<ReferencePanels::Ink()> ink, QWidget* parent)
    : QWidget(parent)
    , m_ink(std::move(ink))
{
    // If the copy took the pointer, the panel beneath would report a leave and the hover that
    // keeps the copy open would end.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// Stores what the next paint draws and only reports the plate's size; the caller has to apply it
// as geometry.
QSizeF ReferenceZoomCopy::present(ReferencePanels::Quadrant quadrant, qreal contentWidth, qreal scale)
{
    m_quadrant = quadrant;
    m_contentWidth = contentWidth;
    m_scale = scale;
    const qreal height = ReferencePanels::draw(nullptr, quadrant, QPointF(), contentWidth, scale, m_ink());
    update();
    return {contentWidth + 2 * padding, height + 2 * padding};
}

void ReferenceZoomCopy::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ReferencePanels::Ink ink = m_ink();
    // Half a pixel in, so the border's 1 pixel stroke lies wholly inside the widget.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Opaque: the faint base panel under the copy must not show through its text.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(1);
    QColor edge = ink.gold;
    edge.setAlphaF(0.3f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(material);
    painter.drawRoundedRect(plate, 18, 18);
    ReferencePanels::draw(&painter, m_quadrant, QPointF(padding, padding), m_contentWidth, m_scale, ink);
}
