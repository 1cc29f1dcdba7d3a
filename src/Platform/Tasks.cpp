/*
 * Runs work on a thread pool and lets a handle cancel it or wait for it. The handle and the pool's
 * job share one State, so either may outlive the other, and m_running lists the unfinished states
 * for the destructor to stop. Stopping is only a request: work that ignores its token runs to its
 * end.
 */
#include "Platform/Tasks.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <set>

struct TaskHandle::State {
    std::stop_source stop;
    mutable std::mutex mutex;
    mutable std::condition_variable finishedChanged;
    bool finished = false;
};

void TaskHandle::cancel()
{
    if (m_state)
        m_state->stop.request_stop();
}

bool TaskHandle::isCancelled() const
{
    return m_state && m_state->stop.stop_requested();
}

bool TaskHandle::isFinished() const
{
    if (!m_state)
        return true;
    std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

// The work must not wait on its own handle, as it would wait for its own end.
void TaskHandle::wait() const
{
    if (!m_state)
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->finishedChanged.wait(lock, [this] { return m_state->finished; });
}

// The states of work not yet finished, so that shutting the pool down can cancel them.
struct Tasks::Running {
    std::mutex mutex;
    std::set<std::shared_ptr<TaskHandle::State>> states;
};

Tasks::Tasks(int maxThreads)
    : m_running(std::make_shared<Running>())
{
    m_pool.setMaxThreadCount(maxThreads > 0 ? maxThreads : std::max(2, cores()));
}

Tasks::~Tasks()
{
    {
        // Work still queued is called all the same, with its token already stopped.
        std::lock_guard lock(m_running->mutex);
        for (const auto& state : m_running->states)
            state->stop.request_stop();
    }
    m_pool.waitForDone();
}

int Tasks::cores()
{
    static const int count = [] {
        bool valid = false;
        // 0, 2000 or text that is no number falls back to the core count.
        const int told = qEnvironmentVariableIntValue("QUINTARA_CORES", &valid);
        // Qt counts the cores of the process's affinity mask, so a pinned run sees its own.
        return valid && told >= 1 && told <= 1024 ? told : std::max(1, QThread::idealThreadCount());
    }();
    return count;
}

Tasks& Tasks::shared()
{
    static Tasks tasks;
    return tasks;
}

TaskHandle Tasks::run(std::function<void(std::stop_token)> work)
{
    TaskHandle handle;
    handle.m_state = std::make_shared<TaskHandle::State>();
    {
        // Listed before the pool can start it; otherwise a quick job could erase its state first
        // and leave it listed for good.
        std::lock_guard lock(m_running->mutex);
        m_running->states.insert(handle.m_state);
    }
    m_pool.start([state = handle.m_state, running = m_running, work = std::move(work)]() mutable {
        work(state->stop.get_token());
        {
            std::lock_guard lock(running->mutex);
            running->states.erase(state);
        }
        // Changed under the mutex, so a waiter between its check and its sleep cannot miss the
        // notice.
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->finishedChanged.notify_all();
    });
    return handle;
}

void Tasks::postTo(QObject* receiver, std::function<void()> call)
{
    QObject* target = receiver ? receiver : QCoreApplication::instance();
    // Without an application object the call is dropped.
    if (!target)
        return;
    QMetaObject::invokeMethod(target, std::move(call), Qt::QueuedConnection);
}

void Tasks::waitForAll()
{
    // Cancels nothing, and must not be called from the pool's own work.
    m_pool.waitForDone();
}

int Tasks::maxThreads() const
{
    return m_pool.maxThreadCount();
}
