#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>

// A handle on one piece of background work: cancel it, ask whether it ended, wait for it.
class TaskHandle {
public:
    TaskHandle() = default;

    // Asks the work to stop; the work sees it through its stop token.
    void cancel();
    bool isCancelled() const;
    bool isFinished() const;
    void wait() const;
    bool isValid() const { return m_state != nullptr; }

private:
    friend class Tasks;
    struct State;
    std::shared_ptr<State> m_state;
};

// The worker pool. Work runs on a worker thread with a stop token; results come back to the
// main thread as queued calls, so observable state is only ever changed there.
class Tasks {
public:
    explicit Tasks(int maxThreads = 0);  // 0: one per core of cores()
    ~Tasks();                            // cancels what is still running and waits for it
    Tasks(const Tasks&) = delete;
    Tasks& operator=(const Tasks&) = delete;

    // The application's shared pool.
    static Tasks& shared();
    // The cores that work is spread over, the worker pools' and the video encoder's threads
    // among it: the cores this process may run on, or the count that the environment variable
    // "QUINTARA_CORES" gives (1 to 1024), so that a run can be held to fewer threads or planned
    // as on a larger machine. Read once.
    static int cores();

    TaskHandle run(std::function<void(std::stop_token)> work);
    // How many pieces of work run at once at most.
    int maxThreads() const;

    // Runs work on a worker and hands its result to onMain on the main thread, where receiver
    // must live. The hand-back is dropped when receiver is gone by then; it happens whether or
    // not the work was cancelled, so the receiver always learns how it ended.
    template <class Work, class Done>
    TaskHandle run(Work work, QObject* receiver, Done onMain)
    {
        using Result = std::invoke_result_t<Work&, std::stop_token>;
        QPointer<QObject> guard(receiver);
        return run([work = std::move(work), guard, onMain = std::move(onMain)](std::stop_token stop) mutable {
            auto result = std::make_shared<Result>(work(stop));
            // The receiver may go between a check here and the post, so it is never posted to
            // directly: the application object carries the call and asks after it there.
            postTo(nullptr, [guard, onMain = std::move(onMain), result]() mutable {
                if (guard)
                    onMain(std::move(*result));
            });
        });
    }

    // Queues a call on receiver's thread (the main thread for objects that live there).
    static void postTo(QObject* receiver, std::function<void()> call);

    // Waits until every piece of work has ended.
    void waitForAll();

private:
    QThreadPool m_pool;
    struct Running;
    std::shared_ptr<Running> m_running;
};
