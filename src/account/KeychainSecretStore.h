#pragma once

#include "account/SecretStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace korvel {

// Secrets kept as items of the system keychain (the Secret Service through
// libsecret on Linux, the Keychain on macOS), one item per key under one
// service name, each holding the UTF-8 bytes of its text.
//
// Reads answer from a mirror of the given keys, filled once by reading the
// keychain when the store is made; writes and removals change the mirror at
// once and go to the keychain as jobs that run in the order they were made.
// There is no fallback to a file: when the keychain is out of reach the
// values live for this run only.
class KeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
public:
    // Starts reading `keys` from the keychain under `service`.
    KeychainSecretStore(const QString& service, const QStringList& keys, QObject* parent = nullptr);

    // The service name of the application's own items.
    static QString applicationService();

    std::optional<QString> get(const QString& key) const override;
    void set(const QString& value, const QString& key) override;
    void remove(const QString& key) override;
    void whenLoaded(QObject* context, std::function<void()> ready) override;

    bool isLoaded() const { return m_pendingReads == 0; }

signals:
    void loaded();

private:
    void readFinished(const QString& key, std::optional<QString> value);

    QString m_service;
    QHash<QString, QString> m_mirror;
    // Keys written or removed before their start-up read came back: the
    // read must not undo the newer change.
    QSet<QString> m_changedWhileLoading;
    int m_pendingReads = 0;
    QList<QPair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace korvel
