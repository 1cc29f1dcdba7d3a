#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>

// The cap on paid image-to-video generations running at once in the whole process. Preset
// groups, clip queues and provisioning passes each run their own workers, so a cap of their own
// would let several of them add up past what the provider allows; every generation takes a slot
// here for as long as its job runs instead. Any thread; a wait for a slot blocks its worker.
class GenerationSlots {
public:
    static constexpr int processLimit = 6;

    // The one every generator shares.
    static GenerationSlots& shared();

    explicit GenerationSlots(int capacity);
    GenerationSlots(const GenerationSlots&) = delete;
    GenerationSlots& operator=(const GenerationSlots&) = delete;

    // A taken slot, given back when it goes.
    class Slot {
    public:
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&&) = delete;
        Slot(const Slot&) = delete;
        ~Slot();

    private:
        friend class GenerationSlots;
        explicit Slot(GenerationSlots* owner) : m_owner(owner) {}
        GenerationSlots* m_owner;
    };

    // Waits until a slot is free; none when the stop token asks first.
    std::optional<Slot> acquire(std::stop_token stop);
    int inUse() const;

private:
    void release();

    const int m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_freed;
    int m_inUse = 0;
};
