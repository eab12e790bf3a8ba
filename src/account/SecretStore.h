#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace korvel {

// Short secret texts kept under their keys, one item per key, read
// synchronously. Stores whose backing takes time to read (the system
// keychain) hold a mirror that is filled once at start-up; whenLoaded()
// tells when it is. A value is never logged.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The stored text, or none when the key has no item.
    virtual std::optional<QString> get(const QString& key) const = 0;
    // Replaces the key's item in place: a failed write keeps the old value
    // in the backing store rather than losing both.
    virtual void set(const QString& value, const QString& key) = 0;
    // Removes the key's item; a missing item is no error.
    virtual void remove(const QString& key) = 0;
    // Runs `ready` once get() answers from the stored items: at once when
    // they are already read, else later on the main thread. Dropped when
    // `context` is destroyed first.
    virtual void whenLoaded(QObject* context, std::function<void()> ready) = 0;
};

} // namespace korvel
