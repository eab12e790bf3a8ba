/*
 * Builds the errors of the share calls and turns each into a sentence for the user. The
 * constructor is private, so callers go through the factories: server() and platform() carry the
 * caller's text, while the other four leave the message empty and get a fixed sentence from
 * errorDescription().
 */
#include "services/ShareServiceError.h"

namespace korvel {

ShareServiceError::ShareServiceError(Kind kind, const QString& message)
    : m_kind(kind)
    , m_message(message)
{
}

ShareServiceError ShareServiceError::server(const QString& message) { return ShareServiceError(Kind::server, message); }
ShareServiceError ShareServiceError::notSignedIn() { return ShareServiceError(Kind::notSignedIn); }
ShareServiceError ShareServiceError::tooLarge() { return ShareServiceError(Kind::tooLarge); }
ShareServiceError ShareServiceError::notFound() { return ShareServiceError(Kind::notFound); }
ShareServiceError ShareServiceError::invalidResponse() { return ShareServiceError(Kind::invalidResponse); }
ShareServiceError ShareServiceError::platform(const QString& description) { return ShareServiceError(Kind::platform, description); }

QString ShareServiceError::errorDescription() const
{
    // The switch has no default, so a compiler that checks enum switches can point out a Kind
    // added without a sentence.
    switch (m_kind) {
    case Kind::server:
    case Kind::platform:
        return m_message;
    case Kind::notSignedIn:
        return QStringLiteral("Please sign in to share a drawing.");
    case Kind::tooLarge:
        return QStringLiteral("This drawing is too large to share.");
    case Kind::notFound:
        return QStringLiteral("That shared drawing wasn't found (it may have expired).");
    case Kind::invalidResponse:
        return QStringLiteral("Unexpected response from the server.");
    }
    return {};
}

} // namespace korvel
