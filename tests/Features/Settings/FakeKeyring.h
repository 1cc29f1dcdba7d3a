#pragma once

#include "Features/Settings/KeyringAccess.h"

#include <QMap>

#include <condition_variable>
#include <mutex>

// Provider keys in memory for the settings tests: a product and a legacy service, a keyring that
// refuses writes, or none at all. Called on workers, so guarded.
class FakeKeyring final : public KeyringAccess {
public:
    void save(Provider provider, const QString& key)
    {
        std::lock_guard lock(m_mutex);
        m_current[provider] = key;
    }
    void saveLegacy(Provider provider, const QString& key)
    {
        std::lock_guard lock(m_mutex);
        m_legacy[provider] = key;
    }
    // An item the keyring will not hand out: it exists, but reading it gives nothing.
    void lock(Provider provider)
    {
        std::lock_guard lock(m_mutex);
        m_locked[provider] = true;
    }
    void refuseWrites(bool refuse)
    {
        std::lock_guard lock(m_mutex);
        m_refuse = refuse;
    }
    void setUnavailable(std::optional<QString> reason)
    {
        std::lock_guard lock(m_mutex);
        m_unavailable = std::move(reason);
    }
    std::optional<QString> stored(Provider provider) const
    {
        std::lock_guard lock(m_mutex);
        if (!m_current.contains(provider))
            return std::nullopt;
        return m_current.value(provider);
    }
    // Writes wait, as they do while the desktop asks for a keyring password, until release().
    void holdWrites()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }
    int writes() const
    {
        std::lock_guard lock(m_mutex);
        return m_writes;
    }

    bool exists(Provider provider) override
    {
        std::lock_guard lock(m_mutex);
        return m_current.contains(provider) || m_legacy.contains(provider) || m_locked.contains(provider);
    }
    std::optional<QString> key(Provider provider) override
    {
        std::lock_guard lock(m_mutex);
        if (m_locked.contains(provider))
            return std::nullopt;
        if (m_current.contains(provider))
            return m_current.value(provider);
        if (!m_legacy.contains(provider))
            return std::nullopt;
        m_current[provider] = m_legacy.value(provider);
        return m_legacy.value(provider);
    }
    bool write(Provider provider, const QString& key) override
    {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return !m_held; });
        ++m_writes;
        if (m_refuse || m_unavailable)
            return false;
        if (key.trimmed().isEmpty()) {
            m_current.remove(provider);
            m_legacy.remove(provider);
        } else {
            m_current[provider] = key.trimmed();
        }
        return true;
    }
    std::optional<QString> unavailableReason() override
    {
        std::lock_guard lock(m_mutex);
        return m_unavailable;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    QMap<Provider, QString> m_current;
    QMap<Provider, QString> m_legacy;
    QMap<Provider, bool> m_locked;
    bool m_refuse = false;
    std::optional<QString> m_unavailable;
    int m_writes = 0;
};
