#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The layer that blocks the editor while an action waits for a service: a dark veil over the
// whole editor that takes every click, and in its middle a spinner over the waiting message.
// Escape asks the waiting action to stop. Hidden while there is no message.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    // Covers `editor` and follows its size.
    explicit BusyOverlay(QWidget* editor);

    void setMessage(const std::optional<QString>& message);
    std::optional<QString> message() const;
    // Called on Escape while the overlay shows; none: Escape does nothing.
    void setOnStop(std::function<void()> stop) { m_onStop = std::move(stop); }

    QLabel* messageLabel() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* m_card;
    QLabel* m_label;
    std::function<void()> m_onStop;
};
