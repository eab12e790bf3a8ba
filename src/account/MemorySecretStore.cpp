/*
 * Keeps the items in one hash that needs no loading, so whenLoaded() calls back before it returns;
 * the values are gone with the object.
 */
#include "account/MemorySecretStore.h"

namespace korvel {

std::optional<QString> MemorySecretStore::get(const QString& key) const
{
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecretStore::set(const QString& value, const QString& key)
{
    m_items.insert(key, value);
}

void MemorySecretStore::remove(const QString& key)
{
    m_items.remove(key);
}

void MemorySecretStore::whenLoaded(QObject* context, std::function<void()> ready)
{
    if (context && ready)
        ready();
}

} // namespace korvel
