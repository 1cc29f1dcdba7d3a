#pragma once

#include "Features/Ledger/ProviderKeys.h"

#include <QMap>

#include <condition_variable>
#include <mutex>

// Keys in memory for the ledger panels' tests. A provider can hold a key, an item whose key the
// keyring will not hand out (a locked keyring), or nothing. Read on workers, so guarded.
class FakeProviderKeys final : public ProviderKeys {
public:
    void save(Provider provider, const QString& key)
    {
        std::lock_guard lock(m_mutex);
        m_items[provider] = key;
    }
    // An item exists but reading it gives nothing until unlock().
    void lock(Provider provider)
    {
        std::lock_guard lock(m_mutex);
        m_items[provider] = QString();
        m_locked.insert(provider, true);
    }
    void unlock(Provider provider, const QString& key)
    {
        std::lock_guard lock(m_mutex);
        m_items[provider] = key;
        m_locked.remove(provider);
    }
    // Every read waits, as one does while the desktop's keyring prompt is unanswered, until
    // answer(); reads that were waiting then go on.
    void holdReads()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void answer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_answered.notify_all();
    }
    int waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    int reads(Provider provider) const
    {
        std::lock_guard lock(m_mutex);
        return m_reads.value(provider);
    }

    bool exists(Provider provider) override
    {
        std::lock_guard lock(m_mutex);
        return m_items.contains(provider);
    }
    std::optional<QString> key(Provider provider) override
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_answered.wait(lock, [this] { return !m_held; });
        --m_waiting;
        ++m_reads[provider];
        const QString key = m_items.value(provider);
        if (key.isEmpty())
            return std::nullopt;
        return key;
    }
    bool isEnabled(Provider provider) const override { return !m_off.contains(provider); }
    void setEnabled(Provider provider, bool on) override
    {
        if (on)
            m_off.remove(provider);
        else
            m_off.insert(provider, true);
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_held = false;
    int m_waiting = 0;
    QMap<Provider, QString> m_items;
    QMap<Provider, bool> m_locked;
    QMap<Provider, int> m_reads;
    QMap<Provider, bool> m_off;
};
