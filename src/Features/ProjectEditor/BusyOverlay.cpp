/*
 * Lays a veil over its parent widget while a message is set and takes the keyboard and mouse input
 * meant for what lies beneath. setMessage() shows and hides it and moves the focus; an event
 * filter on the parent keeps the two the same size. Escape only calls the stop function, and the
 * veil stays until setMessage() gets no message.
 */
#include "Features/ProjectEditor/BusyOverlay.h"

#include "Features/Shared/ActivitySpinner.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

BusyOverlay::BusyOverlay(QWidget* editor)
    : QWidget(editor)
    , m_card(new QWidget(this))
    , m_label(new QLabel(m_card))
{
    setObjectName(QStringLiteral("busyOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    // Keeps mouse events from travelling up to the editor, which is this widget's parent.
    setAttribute(Qt::WA_NoMousePropagation);

    m_card->setObjectName(QStringLiteral("busyCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#busyCard { background: rgba(44, 44, 48, 235); border-radius: 12px; }"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(360);
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    layout->addWidget(new ActivitySpinner(m_card), 0, Qt::AlignHCenter);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);

    auto* centring = new QVBoxLayout(this);
    centring->addWidget(m_card, 0, Qt::AlignCenter);

    editor->installEventFilter(this);
    setGeometry(editor->rect());
    hide();
}

void BusyOverlay::setMessage(const std::optional<QString>& message)
{
    if (!message) {
        // Read before hide(), because hiding takes the focus away. The editor gets the keys back
        // only if the overlay still had them.
        const bool hadFocus = hasFocus();
        hide();
        if (hadFocus && parentWidget())
            parentWidget()->setFocus();
        return;
    }
    m_label->setText(*message);
    setAccessibleName(*message);
    setGeometry(parentWidget()->rect());
    // Puts the veil above siblings that were added or raised since it last showed.
    raise();
    show();
    // Keys go to the overlay, not to the editor it blocks.
    setFocus(Qt::OtherFocusReason);
}

std::optional<QString> BusyOverlay::message() const
{
    // Asks isHidden() rather than isVisible(), so the message is still reported while the editor's
    // own window is not on screen.
    return !isHidden() ? std::optional<QString>(m_label->text()) : std::nullopt;
}

void BusyOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An alpha of 64 out of 255 darkens the editor by about a quarter.
    painter.fillRect(rect(), QColor(0, 0, 0, 64));
}

bool BusyOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed, not consumed, so the editor still handles it.
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_onStop)
        m_onStop();
    // Every key stops here while the editor is blocked.
    event->accept();
}

bool BusyOverlay::focusNextPrevChild(bool next)
{
    // Tab would hand the keys to a control underneath, and Escape would no longer reach here.
    if (!isHidden())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void BusyOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void BusyOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }
