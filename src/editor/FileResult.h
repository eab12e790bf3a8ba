#pragma once

#include <QString>
#include <optional>

namespace korvel {

// The outcome of a file read or write: success, or the reason it failed in
// the system's own words, ready to be shown to the user.
class FileResult {
public:
    static FileResult success() { return FileResult(); }
    // An empty reason still counts as a failure, with a general one.
    static FileResult failure(const QString& reason)
    {
        FileResult result;
        result.m_reason = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
        return result;
    }

    // The failures whose reason is the drawing's rather than the system's.
    static FileResult notADrawing() { return failure(QStringLiteral("The file is not a readable drawing")); }
    static FileResult unwritableDrawing()
    {
        return failure(QStringLiteral("The drawing holds a number that cannot be written"));
    }
    static FileResult emptyDrawing() { return failure(QStringLiteral("The drawing is empty")); }

    bool ok() const { return !m_reason; }
    // Empty on success.
    QString reason() const { return m_reason.value_or(QString()); }

private:
    std::optional<QString> m_reason;
};

} // namespace korvel
