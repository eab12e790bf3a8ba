#pragma once

#include "account/SecretStore.h"

#include <QHash>

namespace korvel {

// Secrets held in memory only: for tests, and for windows made without the
// application's keychain.
class MemorySecretStore final : public SecretStore {
public:
    std::optional<QString> get(const QString& key) const override;
    void set(const QString& value, const QString& key) override;
    void remove(const QString& key) override;
    void whenLoaded(QObject* context, std::function<void()> ready) override;

    int size() const { return int(m_items.size()); }

private:
    QHash<QString, QString> m_items;
};

} // namespace korvel
