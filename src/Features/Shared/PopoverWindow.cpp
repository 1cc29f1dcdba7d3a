/*
 * Runs a frameless tool window that closes itself when attention goes elsewhere. Two
 * application-wide hooks watch for that: the focus-window signal and an event filter for mouse
 * presses. Both end in close(), as does Escape; hiding then runs the callback, and the window is
 * deleted.
 */
#include "Features/Shared/PopoverWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <utility>

PopoverWindow::PopoverWindow(QWidget* owner, std::function<void()> hidden)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint)
    , m_hidden(std::move(hidden))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PopoverWindow::focusWindowMoved);
    qApp->installEventFilter(this);
}

PopoverWindow::~PopoverWindow()
{
    qApp->removeEventFilter(this);
}

void PopoverWindow::popUp(QPoint at)
{
    move(at);
    show();
    raise();
    activateWindow();
}

// Follows the chain of transient parents up from the window, so a nested child counts too. While a
// popup is active, any non-null window counts as owned; null never does.
bool PopoverWindow::owns(const QWindow* window) const
{
    // A menu opened from inside (the assistant's voice menu) is part of the popover.
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == windowHandle())
            return true;
    return window && QApplication::activePopupWidget();
}

void PopoverWindow::focusWindowMoved(QWindow* now)
{
    if (now && now == windowHandle()) {
        m_wasActive = true;
        return;
    }
    // Focus changes before the popover has first been active are ignored, so it is not closed
    // while still opening. Once it has been active, a null window, meaning no window of the
    // program has focus, closes it as well.
    if (m_wasActive && isVisible() && !owns(now))
        close();
}

bool PopoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every event of the application, and a press reaches the native window object
    // before the widget; only the widget's is handled.
    if (event->type() != QEvent::MouseButtonPress || !isVisible() || !watched->isWidgetType())
        return QFrame::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const QWidget* window = widget->window();
    if (window == this || window->windowType() == Qt::Popup)
        return QFrame::eventFilter(watched, event);
    // Deletion on close is deferred to the event loop, so the members used below are still valid.
    close();
    // A click on the control that opened the popover only closes it, as with a popup.
    const QWidget* owner = parentWidget();
    // Returning true swallows the press on the owner or its children; a press elsewhere still
    // reaches its target.
    return owner && (widget == owner || owner->isAncestorOf(widget));
}

void PopoverWindow::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Emptied before the call, so a later or nested hide cannot run it twice.
    if (m_hidden)
        std::exchange(m_hidden, nullptr)();
}

void PopoverWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button that leaves Return unanswered (a tool button) takes it as Space.
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); button && isAncestorOf(button)) {
            button->click();
            return;
        }
        QFrame::keyPressEvent(event);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}
