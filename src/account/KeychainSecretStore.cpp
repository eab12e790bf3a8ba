/*
 * Answers synchronously for a keychain that works through asynchronous jobs. The constructor
 * starts one read per key; readFinished() fills the mirror, counts the answers down and, at the
 * last one, runs the waiting callbacks and then emits loaded(). set() and remove() change the
 * mirror first and start a job after it, whose failure is logged but not undone in the mirror. The
 * state has no lock, so calls belong on the object's own thread.
 */
#include "account/KeychainSecretStore.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <qt6keychain/keychain.h>

namespace korvel {

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "korvel.keychain")

std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error, rather than a
    // remainder kept for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() has to be asked after it.
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

// The count holds the full number of keys before the first job starts, so an early answer cannot
// bring it to zero while others are still to be started. With no keys the store is loaded at once
// and loaded() is not emitted.
KeychainSecretStore::KeychainSecretStore(const QString& service, const QStringList& keys, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_pendingReads(int(keys.size()))
{
    for (const QString& key : keys) {
        auto* job = new QKeychain::ReadPasswordJob(m_service, this);
        job->setAutoDelete(true);
        job->setKey(key);
        // A failed read has to be reported too, or the count would stay above zero and the waiting
        // callbacks would not run.
        connect(job, &QKeychain::Job::finished, this, [this, job, key] {
            if (job->error() == QKeychain::NoError)
                readFinished(key, strictUtf8(job->binaryData()));
            else
                readFinished(key, std::nullopt);
        });
        job->start();
    }
}

QString KeychainSecretStore::applicationService()
{
    return QStringLiteral("com.plumeboard.korvel");
}

void KeychainSecretStore::readFinished(const QString& key, std::optional<QString> value)
{
    // The mirror alone cannot show that a late value is stale: a key removed while loading is
    // simply absent from it.
    if (value && !m_changedWhileLoading.contains(key))
        m_mirror.insert(key, *value);
    if (--m_pendingReads > 0)
        return;
    m_changedWhileLoading.clear();
    // The list is emptied before any callback runs. isLoaded() is already true here, so a callback
    // that calls whenLoaded() again is served at once instead of changing the list being walked.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [context, ready] : waiting)
        if (context)
            ready();
    emit loaded();
}

std::optional<QString> KeychainSecretStore::get(const QString& key) const
{
    const auto it = m_mirror.constFind(key);
    if (it == m_mirror.constEnd())
        return std::nullopt;
    return *it;
}

void KeychainSecretStore::set(const QString& value, const QString& key)
{
    if (!isLoaded())
        m_changedWhileLoading.insert(key);
    m_mirror.insert(key, value);
    // The backend replaces the item with the same attributes in place, so a
    // refused write leaves the previous value stored.
    // Without a parent the job finishes even when the store goes first.
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    connect(job, &QKeychain::Job::finished, this, [job, key] {
        if (job->error() != QKeychain::NoError)
            qCWarning(lcKeychain) << "Could not store the keychain item" << key;
    });
    job->start();
}

void KeychainSecretStore::remove(const QString& key)
{
    if (!isLoaded())
        m_changedWhileLoading.insert(key);
    m_mirror.remove(key);
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [job, key] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            qCWarning(lcKeychain) << "Could not remove the keychain item" << key;
    });
    job->start();
}

void KeychainSecretStore::whenLoaded(QObject* context, std::function<void()> ready)
{
    if (!context || !ready)
        return;
    // On a loaded store the callback runs before this call returns, so the caller's own state must
    // be ready by then.
    if (isLoaded())
        ready();
    else
        m_waiting.append({QPointer<QObject>(context), std::move(ready)});
}

} // namespace korvel
