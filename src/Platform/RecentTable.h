#pragma once

#include <QHash>

#include <deque>
#include <mutex>
#include <optional>

// What a process remembers of the files it has met, by key, up to a number of entries: past it
// the oldest entries go first. Never torn down when held as a leaked static, so a worker may
// still ask while the process ends. Any thread.
template <typename Key, typename Value>
class RecentTable {
public:
    explicit RecentTable(qsizetype most) : m_most(most) {}

    // Keeps the value for the key; an entry already there keeps its place, and its value unless
    // `replace` is set.
    void remember(const Key& key, Value value, bool replace = false)
    {
        const std::lock_guard lock(m_turn);
        if (const auto known = m_values.find(key); known != m_values.end()) {
            if (replace)
                *known = std::move(value);
            return;
        }
        while (m_values.size() >= m_most && !m_order.empty()) {
            m_values.remove(m_order.front());
            m_order.pop_front();
        }
        m_values.insert(key, std::move(value));
        m_order.push_back(key);
    }

    std::optional<Value> recall(const Key& key) const
    {
        const std::lock_guard lock(m_turn);
        const auto found = m_values.constFind(key);
        if (found == m_values.cend())
            return std::nullopt;
        return *found;
    }

    bool contains(const Key& key) const
    {
        const std::lock_guard lock(m_turn);
        return m_values.contains(key);
    }

    void clear()
    {
        const std::lock_guard lock(m_turn);
        m_values.clear();
        m_order.clear();
    }

private:
    const qsizetype m_most;
    mutable std::mutex m_turn;
    QHash<Key, Value> m_values;
    std::deque<Key> m_order;  // oldest first
};
