/*
 * Draws one grid tab from its Look and carries the tab through a drag. The size hints and
 * paintEvent() add up the same paddings, gaps and fonts, so a change to one has to be made in the
 * other. A left press is remembered, a long enough move turns it into a QDrag, and the button
 * under the pointer reports entry and drop by signals; the buttons reorder nothing themselves.
 */
#include "Features/ProjectEditor/GridTabButton.h"

#include "Features/Shared/AccessibleRole.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/ProjectEditor/TabShape.h"
#include "Features/Shared/TextTone.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int padX = 12;
constexpr int padY = 7;
constexpr int gap = 6;
constexpr int symbolSide = 12;

}  // namespace

GridTabButton::GridTabButton(GridTab tab, QWidget* parent)
    : QAbstractButton(parent)
    , m_tab(tab)
{
    setText(enumLabel(tab));
    setAccessibleName(enumLabel(tab));
    setCheckable(true);
    AccessibleRole::assign(this, AccessibleRole::Kind::tab);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void GridTabButton::setLook(const Look& look)
{
    // Only the badge can change the preferred size here, as sizeHint() measures the title in the
    // heavier weight whether the tab is chosen or not.
    const bool resized = look.badge != m_look.badge;
    m_look = look;
    setChecked(look.selected);
    setAccessibleDescription(look.badge ? QStringLiteral("%1 in the cut").arg(*look.badge) : QString());
    if (resized)
        updateGeometry();
    update();
}

QFont GridTabButton::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(m_look.selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

QFont GridTabButton::badgeFont() const
{
    QFont font = this->font();
    font.setPixelSize(10);
    font.setWeight(QFont::Medium);
    return font;
}

QSize GridTabButton::badgeSize() const
{
    if (!m_look.badge)
        return {};
    const QFontMetrics metrics(badgeFont());
    // The 10 extra pixels leave 5 on each side of the centred number.
    return {metrics.horizontalAdvance(QString::number(*m_look.badge)) + 10, metrics.height() + 2};
}

QSize GridTabButton::sizeHint() const
{
    // Measured in the chosen tab's heavier weight, so a tab keeps its width when chosen.
    QFont heaviest = titleFont();
    heaviest.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(heaviest);
    // A title 50 pixels wide gives 12 + 12 + 6 + 50 + 12 = 92, and a badge of 17 pixels adds 23.
    int width = padX + symbolSide + gap + metrics.horizontalAdvance(text()) + padX;
    if (m_look.badge)
        width += gap + badgeSize().width();
    return {width, padY + std::max(metrics.height(), symbolSide) + padY};
}

QSize GridTabButton::minimumSizeHint() const
{
    const QFontMetrics metrics(titleFont());
    // In a narrow bar a title may shrink to the width of "Cli" with an ellipsis; one that is
    // shorter than this keeps its full width.
    const int title =
        std::min(metrics.horizontalAdvance(text()), metrics.horizontalAdvance(QStringLiteral("Cli\u2026")));
    int width = padX + symbolSide + gap + title + padX;
    if (m_look.badge)
        width += gap + badgeSize().width();
    return {width, sizeHint().height()};
}

void GridTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look.selected) {
        const QRectF box = rect();
        painter.fillPath(TabShape::outline(box, 8), m_look.fill);
    }
    const QColor ink = m_look.selected ? m_look.tint : TextTone::of(this, TextTone::secondary);
    int x = padX;
    const int middle = height() / 2;
    const QRectF symbolBox(x, middle - symbolSide / 2.0, symbolSide, symbolSide);
    EditorGlyph::paint(painter, symbolBox, GridTabs::symbol(m_tab), ink);
    x += symbolSide + gap;
    painter.setFont(titleFont());
    painter.setPen(ink);
    const QFontMetrics metrics(titleFont());
    // At the preferred width the title just fits: 92 - 30 - 12 leaves 50. With less room it is
    // elided, and the badge keeps its full width.
    const int room = width() - x - padX - (m_look.badge ? gap + badgeSize().width() : 0);
    const QString title =
        metrics.horizontalAdvance(text()) <= room ? text() : metrics.elidedText(text(), Qt::ElideRight, room);
    const int titleWidth = metrics.horizontalAdvance(title);
    painter.drawText(QRect(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
    x += titleWidth + gap;
    if (m_look.badge) {
        const QSize size = badgeSize();
        const QRectF capsule(x, middle - size.height() / 2.0, size.width(), size.height());
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(badgeFont());
        painter.setPen(TextTone::of(this, TextTone::secondary));
        painter.drawText(capsule, Qt::AlignCenter, QString::number(*m_look.badge));
    }
}

void GridTabButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void GridTabButton::mouseMoveEvent(QMouseEvent* event)
{
    // Below the platform's drag distance the press can still become a click. A tab that is not
    // movable never starts a drag.
    if (!m_pressedAt || !GridTabs::movable(m_tab) ||
        (event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Forgetting the press allows one drag per press. The button is raised by hand because the
    // drag takes over the mouse, and the usual release does not reach the button.
    m_pressedAt.reset();
    setDown(false);
    // Sent before exec(), which returns only when the drag ends, so the bar knows the dragged tab
    // before another tab reports dragEntered().
    emit dragStarted(m_tab);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // dragEnterEvent() accepts a drag by its having text, so without this no tab would take the
    // drop. The drag owns the mime data once it is set.
    data->setText(enumStored(m_tab));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void GridTabButton::dragEnterEvent(QDragEnterEvent* event)
{
    // When the enter event is not accepted, Qt sends this button no drop for that drag.
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    emit dragEntered(m_tab);
}

void GridTabButton::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void GridTabButton::dropEvent(QDropEvent* event)
{
    // What was dropped is not read: the order was settled while the drag passed over the tabs.
    event->acceptProposedAction();
    emit dropped();
}
