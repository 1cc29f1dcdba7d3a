/*
 * Counts running generations under a mutex, and ties each count to a Slot whose destruction lowers
 * it and wakes one waiter.
 */
#include "Services/VideoGenerator/GenerationSlots.h"

#include <utility>

GenerationSlots& GenerationSlots::shared()
{
    static GenerationSlots instance(processLimit);
    return instance;
}

GenerationSlots::GenerationSlots(int capacity)
    : m_capacity(capacity)
{
}

// The moved-from slot loses its owner, so one acquire leads to one release.
GenerationSlots::Slot::Slot(Slot&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr))
{
}

GenerationSlots::Slot::~Slot()
{
    if (m_owner)
        m_owner->release();
}

std::optional<GenerationSlots::Slot> GenerationSlots::acquire(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    // False means stop was requested while no slot was free.
    if (!m_freed.wait(lock, stop, [this] { return m_inUse < m_capacity; }))
        return std::nullopt;
    ++m_inUse;
    return Slot(this);
}

int GenerationSlots::inUse() const
{
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

void GenerationSlots::release()
{
    {
        std::lock_guard lock(m_mutex);
        --m_inUse;
    }
    m_freed.notify_one();
}
