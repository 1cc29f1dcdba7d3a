#pragma once

#include "Features/Settings/KeyringAccess.h"
#include "Platform/Clock.h"
#include "Platform/Tasks.h"

#include <QObject>

#include <chrono>
#include <memory>

class QWidget;

// Notices when the keyring keeps a call waiting, as it does while the desktop asks the user to
// unlock it or to choose a password for a new keyring, so the window can say so instead of
// seeming stuck. Every call through `watched` keys counts; once one has been out for `patience`
// on the clock the watch is waiting, until no call is out. Main thread; the calls run on workers.
class KeyringWatch : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration patience = std::chrono::milliseconds(1000);
    static inline const QString waitingText =
        QStringLiteral("Waiting for the keyring… If your desktop asks you to choose or enter a keyring password, "
                       "answer it there to go on.");

    KeyringWatch(Tasks& tasks, std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~KeyringWatch() override;

    // The same keyring, each of whose calls this watch follows while it lasts.
    std::shared_ptr<KeyringAccess> watched(std::shared_ptr<KeyringAccess> keys);
    bool isWaiting() const { return m_waiting; }
    // A line with a spinner and `waitingText`, shown only while the watch is waiting.
    QWidget* makeNote();

signals:
    void waitingChanged(bool waiting);

private:
    void entered();
    void left();
    void setWaiting(bool waiting);

    Tasks& m_tasks;
    std::shared_ptr<Clock> m_clock;
    int m_out = 0;
    unsigned m_round = 0;
    bool m_waiting = false;
    TaskHandle m_patience;
};
