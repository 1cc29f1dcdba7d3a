/*
 * Looks up the stored provider keys away from the caller, then swaps the cached flags and signals
 * only when the answer differs from them.
 */
#include "Services/Assistant/KeyPresence.h"

#include "Platform/Tasks.h"
#include "Services/Keychain/KeyWrites.h"

KeyPresence::KeyPresence(std::shared_ptr<AssistantKeys> keys, Tasks& tasks, QObject* parent)
    : QObject(parent)
    , m_keys(std::move(keys))
    , m_tasks(tasks)
{
    connect(&KeyWrites::instance(), &KeyWrites::written, this, &KeyPresence::refresh);
}

void KeyPresence::refresh()
{
    // The task captures its own share of the keys, so the lookup itself reads no member of this
    // object.
    m_tasks.run(
        [keys = m_keys](std::stop_token) {
            std::array<bool, 3> present{};
            for (Provider provider : KeychainStore::kProviders)
                present[index(provider)] = keys->exists(provider);
            return present;
        },
        this,
        [this](std::array<bool, 3> present) {
            if (present == m_present)
                return;
            m_present = present;
            emit changed();
        });
}
