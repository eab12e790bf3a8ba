#pragma once

#include <QString>

namespace korvel {

// How sharing a drawing or opening a shared one failed. The description is
// the sentence the share popover shows.
class ShareServiceError {
public:
    enum class Kind {
        // The backend refused with a status that has no case of its own.
        server,
        notSignedIn,
        tooLarge,
        notFound,
        invalidResponse,
        // A failure of the platform (no reply, a reply that is not JSON),
        // which keeps the platform's own sentence.
        platform,
    };

    static ShareServiceError server(const QString& message);
    static ShareServiceError notSignedIn();
    static ShareServiceError tooLarge();
    static ShareServiceError notFound();
    static ShareServiceError invalidResponse();
    static ShareServiceError platform(const QString& description);

    Kind kind() const { return m_kind; }
    QString errorDescription() const;

    friend bool operator==(const ShareServiceError&, const ShareServiceError&) = default;

private:
    ShareServiceError(Kind kind, const QString& message = {});

    Kind m_kind;
    QString m_message;
};

} // namespace korvel
