/*
 * Makes the random values that protect one browser sign-in: a state to recognize the callback by,
 * and a PKCE verifier whose hash is sent ahead of it.
 */
#include "account/BrowserSignInSecrets.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace korvel {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString randomToken()
{
    // Eight 32-bit words from the system generator make 32 bytes, or 43 base64url characters
    // without padding, the shortest verifier PKCE allows.
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toBase64(kBase64Url));
}

} // namespace

BrowserSignInSecrets BrowserSignInSecrets::generate()
{
    return {randomToken(), randomToken()};
}

QString BrowserSignInSecrets::codeChallenge(const QString& codeVerifier)
{
    const QByteArray digest = QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kBase64Url));
}

} // namespace korvel
