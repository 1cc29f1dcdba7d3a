#pragma once

#include <QObject>

#include <functional>

class QAbstractSlider;
class QWidget;

// Double-clicking a control sets its value back to neutral. Only the control under the pointer
// is reset: the first click of the pair reaches it as an ordinary click, the second is
// swallowed, and a third click in quick succession reaches it unchanged. Lives as long as the
// control.
class DoubleClickReset : public QObject {
public:
    static DoubleClickReset* install(QWidget* control, std::function<void()> reset,
                                     std::function<void()> afterReset = {});
    static DoubleClickReset* install(QAbstractSlider* slider, int neutral, std::function<void()> afterReset = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DoubleClickReset(QWidget* control, std::function<void()> reset, std::function<void()> afterReset);

    std::function<void()> m_reset;
    std::function<void()> m_afterReset;
};
