#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class QWindow;

// A window that drops from a control and goes as a popover does: on Escape, on a click elsewhere
// in the program, and when the keyboard moves to another window. Unlike a Qt popup it is an
// ordinary tool window, so the accessibility bus lists it while it shows and follows the focus
// through its rows; Up and Down move the focus from row to row, and Return presses the focused
// button. It deletes itself once closed.
// Main thread.
class PopoverWindow : public QFrame {
    Q_OBJECT
public:
    // `hidden`: told once, when the window hides.
    explicit PopoverWindow(QWidget* owner, std::function<void()> hidden = {});
    ~PopoverWindow() override;

    // Shows at the global position and takes the keyboard.
    void popUp(QPoint at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool owns(const QWindow* window) const;
    void focusWindowMoved(QWindow* now);

    std::function<void()> m_hidden;
    bool m_wasActive = false;
};
