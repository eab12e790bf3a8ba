/*
 * Builds the errors of an AI request, one named function for each kind, and words them for the
 * user. A rate limit carries two counts, three kinds carry a message, and the others need nothing
 * but their kind. The sentence is put together only when asked for, from the kind and those stored
 * values.
 */
#include "services/AIError.h"

#include <limits>

namespace korvel {

namespace {

// The generations used, limit − remaining, held at the ends of the 64-bit
// range when the server's figures would overflow it.
qint64 usedGenerations(qint64 remaining, qint64 limit)
{
    qint64 used = 0;
    // The builtin returns true on overflow and leaves a wrapped value, so `used` counts only when
    // it returns false.
    if (!__builtin_sub_overflow(limit, remaining, &used))
        return used;
    // Overflow needs operands of opposite sign: taking away a negative `remaining` runs past the
    // top, a positive one past the bottom.
    return remaining < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

AIError::AIError(Kind kind, const QString& message, qint64 remaining, qint64 limit)
    : m_kind(kind)
    , m_message(message)
    , m_remaining(remaining)
    , m_limit(limit)
{
}

AIError AIError::rateLimited(qint64 remaining, qint64 limit) { return AIError(Kind::rateLimited, {}, remaining, limit); }
AIError AIError::badRequest(const QString& message) { return AIError(Kind::badRequest, message); }
AIError AIError::upstream(const QString& message) { return AIError(Kind::upstream, message); }
AIError AIError::server(const QString& message) { return AIError(Kind::server, message); }
AIError AIError::notSignedIn() { return AIError(Kind::notSignedIn); }
AIError AIError::tokenExpired() { return AIError(Kind::tokenExpired); }
AIError AIError::invalidResponse() { return AIError(Kind::invalidResponse); }

QString AIError::errorDescription() const
{
    switch (m_kind) {
    case Kind::rateLimited:
        // With 3 remaining of 20 this reads 17/20; a remaining of -2 reads 22/20.
        return QStringLiteral("You've reached your daily AI limit (%1/%2). Try again tomorrow.")
            .arg(usedGenerations(m_remaining, m_limit))
            .arg(m_limit);
    case Kind::badRequest:
        // The message is joined on rather than passed through arg(), so a percent sign in it stays
        // as it is.
        return QStringLiteral("Invalid request: ") + m_message;
    case Kind::upstream:
        return QStringLiteral("The AI service couldn't process that: ") + m_message;
    case Kind::server:
        return QStringLiteral("Something went wrong: ") + m_message;
    // The account offers e-mail and Google sign-in, so the sentences name no
    // particular provider.
    case Kind::notSignedIn:
        return QStringLiteral("Please sign in to use AI features.");
    case Kind::tokenExpired:
        return QStringLiteral("Your sign-in session has expired. Please sign in again.");
    case Kind::invalidResponse:
        return QStringLiteral("Received an unexpected response from the server.");
    }
    // Reached only if the kind holds a value that no case names.
    return {};
}

} // namespace korvel
