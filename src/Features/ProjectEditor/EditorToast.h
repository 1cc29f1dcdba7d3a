#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QTimer;

// A short confirmation at the bottom of the editor: a tick and the message on a capsule. Each
// new message starts its own full showing time; an older one never cuts a newer one short.
// Clicks pass through to the editor underneath.
class EditorToast : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultShowing{3500};
    static constexpr int bottomMargin = 24;

    // Sits at the bottom of `editor`, centred, and follows its size.
    explicit EditorToast(QWidget* editor);

    void show(const QString& message);
    void clear();
    std::optional<QString> message() const { return m_message; }

    void setShowingTime(std::chrono::milliseconds time) { m_showing = time; }

signals:
    // The showing time of the newest message ran out and the toast went.
    void expired();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* m_label;
    std::optional<QString> m_message;
    std::chrono::milliseconds m_showing = defaultShowing;
    QTimer* m_timer;  // one for every message, restarted by each
};
