#pragma once

#include <QHash>

#include <algorithm>
#include <functional>
#include <list>
#include <mutex>
#include <optional>

// What a process remembers of the files and documents it has met, by key, within a number of
// bytes: past it the entries used least recently go first. An entry is used when it is kept,
// recalled or asked after. What an entry weighs is the table's bookkeeping and the key and value
// themselves, plus what a caller's weigher counts of what they hold elsewhere (text, lists); an
// entry heavier than the whole table is not kept. Never torn down when held as a leaked static,
// so a worker may still ask while the process ends. Any thread.
template <typename Key, typename Value>
class RecentTable {
public:
    using Weigher = std::function<qint64(const Key&, const Value&)>;
    // What keeping one entry costs beside what it holds: the hash's node and the order's.
    static constexpr qint64 kEntryBytes = 96 + qint64(sizeof(Key)) * 2 + qint64(sizeof(Value));

    explicit RecentTable(qint64 mostBytes, Weigher weigher = {})
        : m_mostBytes(mostBytes)
        , m_weigher(std::move(weigher))
    {
    }

    // Keeps the value for the key; an entry already there keeps its value unless `replace` is set.
    void remember(const Key& key, Value value, bool replace = false)
    {
        const std::lock_guard lock(m_turn);
        if (const auto known = m_entries.find(key); known != m_entries.end()) {
            use(*known);
            if (!replace)
                return;
            m_bytes -= known->bytes;
            known->bytes = weightOf(key, value);
            known->value = std::move(value);
            m_bytes += known->bytes;
            if (known->bytes > m_mostBytes)
                forget(known);
            keepWithin();
            return;
        }
        const qint64 bytes = weightOf(key, value);
        if (bytes > m_mostBytes)
            return;
        m_bytes += bytes;
        m_order.push_back(key);
        m_entries.insert(key, Entry{std::move(value), bytes, std::prev(m_order.end())});
        keepWithin();
    }

    std::optional<Value> recall(const Key& key) const
    {
        const std::lock_guard lock(m_turn);
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return std::nullopt;
        use(*found);
        return found->value;
    }

    bool contains(const Key& key) const
    {
        const std::lock_guard lock(m_turn);
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return false;
        use(*found);
        return true;
    }

    void clear()
    {
        const std::lock_guard lock(m_turn);
        m_entries.clear();
        m_order.clear();
        m_bytes = 0;
    }

    qint64 bytes() const
    {
        const std::lock_guard lock(m_turn);
        return m_bytes;
    }

private:
    struct Entry {
        Value value;
        qint64 bytes = 0;
        typename std::list<Key>::iterator at;
    };

    qint64 weightOf(const Key& key, const Value& value) const
    {
        return kEntryBytes + (m_weigher ? std::max<qint64>(m_weigher(key, value), 0) : 0);
    }

    void use(const Entry& entry) const { m_order.splice(m_order.end(), m_order, entry.at); }

    void forget(typename QHash<Key, Entry>::iterator entry)
    {
        m_bytes -= entry->bytes;
        m_order.erase(entry->at);
        m_entries.erase(entry);
    }

    void keepWithin()
    {
        while (m_bytes > m_mostBytes && !m_order.empty())
            forget(m_entries.find(m_order.front()));
    }

    const qint64 m_mostBytes;
    const Weigher m_weigher;
    mutable std::mutex m_turn;
    // The hash's values stay where they are while the order moves; the order's nodes too.
    QHash<Key, Entry> m_entries;
    mutable std::list<Key> m_order;  // least recently used first
    qint64 m_bytes = 0;
};
