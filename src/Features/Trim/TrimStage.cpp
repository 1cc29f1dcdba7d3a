/*
 * Paints one frame, turned, mirrored, cropped and enlarged, and turns pointer input into drag and
 * pinch signals without acting on them. The setters store state and ask for a repaint;
 * paintEvent() then takes the place from pictureRect() and the pixels from shownImage(). Those two
 * must agree on turns and crop, or the picture is stretched. Drags and touchpad pinches each keep
 * a flag, so their end signal follows only a gesture that was under way.
 */
#include "Features/Trim/TrimStage.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QWheelEvent>

#include <cmath>

namespace {

// A drag starts after 10 points, so a click on the picture does not move it.
constexpr double stageDragStart = 10;

}  // namespace

TrimStage::TrimStage(QWidget* parent)
    : QWidget(parent)
    , m_notice(new QLabel(this))
{
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Clip preview"));
    // A label, not drawn text, so a screen reader finds it in the window.
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    // Lets presses on the notice reach the stage, which the label covers almost entirely.
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette tone = m_notice->palette();
    tone.setColor(QPalette::WindowText, Qt::gray);
    m_notice->setPalette(tone);
    m_notice->hide();
}

void TrimStage::setFrame(const QImage& frame)
{
    m_frame = frame;
    // The notice needs both a missing frame and some text. setPlaceholder() applies the same test,
    // so the two may be called in either order.
    m_notice->setVisible(m_frame.isNull() && !m_notice->text().isEmpty());
    update();
}

void TrimStage::setVerticalCrop(std::optional<double> center)
{
    if (m_crop != center) {
        m_crop = center;
        update();
    }
}

void TrimStage::setTurns(int quarterTurns, bool mirrored)
{
    if (m_turns != quarterTurns || m_mirrored != mirrored) {
        m_turns = quarterTurns;
        m_mirrored = mirrored;
        update();
    }
}

void TrimStage::setPunch(double scale, QPointF anchor)
{
    if (m_punch != scale || m_anchor != anchor) {
        m_punch = scale;
        m_anchor = anchor;
        update();
    }
}

void TrimStage::setPlaceholder(const QString& text)
{
    if (text == m_notice->text())
        return;
    m_notice->setText(text);
    m_notice->setVisible(m_frame.isNull() && !text.isEmpty());
    // isVisible() is also false while a parent is hidden, so no alert is sent for a notice that is
    // not on show.
    if (m_notice->isVisible() && QAccessible::isActive()) {
        // Said at once, as a message that appears on its own is.
        QAccessibleEvent alert(m_notice, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void TrimStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_notice->setGeometry(rect().adjusted(16, 16, -16, -16));
}

QImage TrimStage::shownImage() const
{
    QTransform turn;
    // QTransform applies the latest call first: the mirror works on the unturned frame, then the
    // turn rotates the result.
    turn.rotate(90 * m_turns);
    if (m_mirrored)
        turn.scale(-1, 1);
    QImage shown = m_frame.transformed(turn);
    if (m_crop && shown.height() > 0) {
        const int cropWidth = std::min(shown.width(), int(shown.height() * 9.0 / 16.0));
        // For a 1920×1080 picture the crop is 607 wide. A centre of 0.5 starts it at 656, while 1
        // would start it at 1616 and is held at 1313. The cap on the width keeps the upper bound
        // from falling below zero, which clamp() requires.
        const int left = std::clamp(int(*m_crop * shown.width() - cropWidth / 2.0), 0, shown.width() - cropWidth);
        shown = shown.copy(left, 0, cropWidth, shown.height());
    }
    return shown;
}

QRectF TrimStage::pictureRect() const
{
    if (m_frame.isNull())
        return {};
    QSizeF picture = m_frame.size();
    if (m_turns % 2 != 0)
        picture.transpose();
    if (m_crop)
        picture.setWidth(std::min(picture.width(), picture.height() * 9.0 / 16.0));
    const QSizeF fitted = picture.scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void TrimStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    const QRectF target = pictureRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before the transform, so the enlarged picture is cut at the unscaled rectangle.
    painter.setClipRect(target);
    if (m_punch > 1.001) {
        const QPointF about(target.left() + m_anchor.x() * target.width(), target.top() + m_anchor.y() * target.height());
        // Moves the origin to the anchor, scales there and moves back, so the anchor point stays
        // put on screen.
        painter.translate(about);
        painter.scale(m_punch, m_punch);
        painter.translate(-about);
    }
    painter.drawImage(target, shownImage());
}

void TrimStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position();
    QWidget::mousePressEvent(event);
}

void TrimStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - *m_pressAt;
    // Counts only until the drag starts: a move of 6 across and 8 down is exactly 10 and starts
    // it. Later moves back towards the press are still reported.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) < stageDragStart)
        return;
    m_dragging = true;
    emit dragged(moved, pictureRect().size());
}

void TrimStage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt.reset();
    if (std::exchange(m_dragging, false))
        emit dragEnded();
}

void TrimStage::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    // Each wheel turn is a pinch of its own.
    const double magnification = std::pow(1.1, event->angleDelta().y() / 120.0);
    // One wheel notch is 120 units and gives 1.1 up or about 0.91 down, so a notch each way
    // cancels out.
    emit pinched(magnification);
    emit pinchEnded();
    event->accept();
}

bool TrimStage::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            m_pinch = 1;
            m_pinching = true;
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && m_pinching) {
            // An event carries a change, not a total, so two of 0.1 multiply to 1.21 since the
            // beginning.
            m_pinch *= 1 + gesture->value();
            emit pinched(m_pinch);
        } else if (gesture->gestureType() == Qt::EndNativeGesture && m_pinching) {
            m_pinching = false;
            emit pinchEnded();
        }
        return true;
    }
    return QWidget::event(event);
}
