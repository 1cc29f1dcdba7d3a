#pragma once

#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QObject>

#include <memory>
#include <optional>

// Which panel of the reference canvas is zoomed: a panel becomes it once the pointer has rested
// on it for restDelay, and it clears clearDelay after the pointer left it. Every new request
// replaces the one still pending; a replaced request never changes anything. The waits run on
// the injected clock. Main thread.
class HoverDelay : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration restDelay{720};
    static constexpr Clock::Duration clearDelay{90};

    explicit HoverDelay(std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~HoverDelay() override;

    const std::optional<int>& hovered() const { return m_hovered; }

    // The pointer entered panel `panel`.
    void entered(int panel);
    // The pointer left panel `panel`: the zoom clears if it is this panel's, else only what was
    // pending is dropped.
    void left(int panel);
    // Cancels what is pending and schedules hovered() to become target.
    void setHover(std::optional<int> target);
    void cancelPending();

signals:
    void hoveredChanged(const std::optional<int>& panel);

private:
    std::shared_ptr<Clock> m_clock;
    Tasks m_waits{1};
    TaskHandle m_pending;
    quint64 m_generation = 0;
    std::optional<int> m_hovered;
};
