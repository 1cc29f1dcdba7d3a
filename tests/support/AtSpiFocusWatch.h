#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

// Role: hears the accessibility bus's focus events, as a screen reader does, and keeps the last
// object that took the focus. A popup menu is no child of its program's tree on the bus; its
// items are met as they take the focus. Thread: the test's thread; the events arrive as the
// test waits on the bus.
class AtSpiFocusWatch : public QObject {
    Q_OBJECT
public:
    // The bus name and object path of the last object that took the focus.
    std::optional<std::pair<QString, QString>> lastFocused() const { return m_last; }
    void forget() { m_last.reset(); }

public slots:
    void received(const QDBusMessage& message);

private:
    std::optional<std::pair<QString, QString>> m_last;
};
