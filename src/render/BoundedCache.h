#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace korvel {

// Values made on demand and kept by key, bounded by the cost each reports:
// once the kept total passes the limit, the least recently used go until a
// quarter of the limit is free again, so eviction stays rare. A value is
// made outside the lock, so other threads go on finding theirs meanwhile,
// and a value still held elsewhere stays whole when the cache lets it go.
// Safe to use from any thread.
template<typename Key, typename Value> class BoundedCache {
public:
    explicit BoundedCache(qsizetype costLimit)
        : m_costLimit(costLimit)
    {
    }

    // The value kept under `key`, else the one `make()` returns, kept at the
    // cost `costOf` gives it.
    template<typename Make, typename CostOf>
    std::shared_ptr<const Value> find(Key key, const Make& make, const CostOf& costOf)
    {
        QMutexLocker lock(&m_mutex);
        ++m_clock;
        if (auto found = m_entries.find(key); found != m_entries.end()) {
            found->lastUse = m_clock;
            return found->value;
        }
        lock.unlock();
        auto value = std::make_shared<const Value>(make());
        const qsizetype cost = costOf(*value);
        lock.relock();
        // Another thread may have made it meanwhile: one copy is kept.
        if (auto found = m_entries.find(key); found != m_entries.end())
            return found->value;
        m_entries.insert(std::move(key), Entry{value, cost, m_clock});
        m_cost += cost;
        if (m_cost > m_costLimit)
            evictOldest();
        return value;
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
        m_cost = 0;
    }

    qsizetype size() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries.size();
    }

    qsizetype cost() const
    {
        QMutexLocker lock(&m_mutex);
        return m_cost;
    }

private:
    struct Entry {
        std::shared_ptr<const Value> value;
        qsizetype cost = 0;
        quint64 lastUse = 0;
    };

    void evictOldest()
    {
        std::vector<std::pair<quint64, const Key*>> byUse;
        byUse.reserve(size_t(m_entries.size()));
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            byUse.emplace_back(it->lastUse, &it.key());
        std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Key> dropped;
        for (const auto& [use, key] : byUse) {
            if (m_cost <= m_costLimit / 4 * 3)
                break;
            m_cost -= m_entries.value(*key).cost;
            dropped.push_back(*key);
        }
        for (const Key& key : dropped)
            m_entries.remove(key);
    }

    mutable QMutex m_mutex;
    QHash<Key, Entry> m_entries;
    qsizetype m_cost = 0;
    const qsizetype m_costLimit;
    quint64 m_clock = 0;
};

} // namespace korvel
