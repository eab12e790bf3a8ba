#pragma once

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace korvel {

// Values made on demand and kept by key, bounded by the cost each reports:
// once the kept total passes the limit, the least recently used go until a
// quarter of the limit is free again, so eviction stays rare. A value is
// made outside the lock, so other threads go on finding theirs meanwhile,
// and a value still held elsewhere stays whole when the cache lets it go.
// Safe to use from any thread: the keys are spread over shards, each with a
// lock of its own, as the band threads look up their elements' shapes all
// at once; the cost and the order of use are counted over all of them.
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
        Shard& shard = shardOf(key);
        QMutexLocker lock(&shard.mutex);
        if (auto found = shard.entries.find(key); found != shard.entries.end()) {
            found->lastUse = ++m_clock;
            return found->value;
        }
        lock.unlock();
        auto value = std::make_shared<const Value>(make());
        const qsizetype cost = costOf(*value);
        lock.relock();
        // Another thread may have made it meanwhile: one copy is kept.
        if (auto found = shard.entries.find(key); found != shard.entries.end())
            return found->value;
        shard.entries.insert(std::move(key), Entry{value, cost, ++m_clock});
        const bool over = (m_cost += cost) > m_costLimit;
        lock.unlock();
        if (over)
            evictOldest();
        return value;
    }

    void clear()
    {
        const AllShards all(m_shards);
        for (Shard& shard : m_shards)
            shard.entries.clear();
        m_cost = 0;
    }

    qsizetype size() const
    {
        const AllShards all(m_shards);
        qsizetype size = 0;
        for (const Shard& shard : m_shards)
            size += shard.entries.size();
        return size;
    }

    qsizetype cost() const { return m_cost; }

private:
    static constexpr size_t kShards = 16;

    struct Entry {
        std::shared_ptr<const Value> value;
        qsizetype cost = 0;
        quint64 lastUse = 0;
    };
    struct Shard {
        QMutex mutex;
        QHash<Key, Entry> entries;
    };
    // Holds every shard's lock, taken in one order so that two holders
    // never wait on each other.
    class AllShards {
    public:
        explicit AllShards(std::array<Shard, kShards>& shards)
            : m_shards(shards)
        {
            for (Shard& shard : m_shards)
                shard.mutex.lock();
        }
        ~AllShards()
        {
            for (Shard& shard : m_shards)
                shard.mutex.unlock();
        }
        AllShards(const AllShards&) = delete;
        AllShards& operator=(const AllShards&) = delete;

    private:
        std::array<Shard, kShards>& m_shards;
    };

    // The shard a key lives in, from the top bits of its hash spread by a
    // multiply: the shard's own table places keys by the low bits, which
    // would otherwise be alike for every key of a shard.
    Shard& shardOf(const Key& key)
    {
        const quint64 spread = quint64(qHash(key)) * 0x9E3779B97F4A7C15ull;
        return m_shards[size_t(spread >> 60) % kShards];
    }

    void evictOldest()
    {
        const AllShards all(m_shards);
        // Another thread may have evicted meanwhile.
        if (m_cost <= m_costLimit)
            return;
        std::vector<std::tuple<quint64, Shard*, const Key*>> byUse;
        for (Shard& shard : m_shards)
            for (auto it = shard.entries.cbegin(); it != shard.entries.cend(); ++it)
                byUse.emplace_back(it->lastUse, &shard, &it.key());
        std::sort(byUse.begin(), byUse.end(),
            [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        std::vector<std::pair<Shard*, Key>> dropped;
        for (const auto& [use, shard, key] : byUse) {
            if (m_cost <= m_costLimit / 4 * 3)
                break;
            m_cost -= shard->entries.value(*key).cost;
            dropped.emplace_back(shard, *key);
        }
        for (const auto& [shard, key] : dropped)
            shard->entries.remove(key);
    }

    // Mutable: counting takes every lock.
    mutable std::array<Shard, kShards> m_shards;
    std::atomic<qsizetype> m_cost = 0;
    const qsizetype m_costLimit;
    std::atomic<quint64> m_clock = 0;
};

} // namespace korvel
