#pragma once

#include <QString>
#include <QtGlobal>

namespace korvel {

// Every failure of the AI path. The description is the sentence the prompt
// sheet shows.
class AIError {
public:
    enum class Kind { rateLimited, badRequest, upstream, server, notSignedIn, tokenExpired, invalidResponse };

    static AIError rateLimited(qint64 remaining, qint64 limit);
    static AIError badRequest(const QString& message);
    static AIError upstream(const QString& message);
    static AIError server(const QString& message);
    static AIError notSignedIn();
    static AIError tokenExpired();
    static AIError invalidResponse();

    Kind kind() const { return m_kind; }
    // The server's (or the transport's) text for badRequest, upstream and server.
    const QString& message() const { return m_message; }
    qint64 remaining() const { return m_remaining; }
    qint64 limit() const { return m_limit; }

    QString errorDescription() const;

    friend bool operator==(const AIError&, const AIError&) = default;

private:
    AIError(Kind kind, const QString& message = {}, qint64 remaining = 0, qint64 limit = 0);

    Kind m_kind;
    QString m_message;
    qint64 m_remaining;
    qint64 m_limit;
};

} // namespace korvel
