#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

// Carries "files done of total" from a worker to a receiver on the main thread. However fast
// the worker counts, at most one hand-over waits at a time and it shows the latest count; none
// arrives once the receiver is gone.
class ProgressRelay {
public:
    ProgressRelay(QObject* receiver, std::function<void(int done, int total)> show);

    // Callable from any thread.
    void operator()(int done, int total) const;

private:
    struct State {
        std::atomic<int> done = 0;
        std::atomic<int> total = 0;
        std::atomic<bool> waiting = false;
    };
    QPointer<QObject> m_receiver;
    std::function<void(int, int)> m_show;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
