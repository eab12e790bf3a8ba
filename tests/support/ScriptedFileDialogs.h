#pragma once

#include "editor/FileDialogs.h"

#include <QList>

namespace korvel::test {

// Panels answered by the test: each request takes the next scripted answer
// (a path, or nothing for Cancel) and is recorded. A request with no answer
// left is cancelled.
class ScriptedFileDialogs final : public FileDialogs {
public:
    enum class Kind { save, open };
    struct Request {
        Kind kind;
        FileDialogRequest request;
    };

    void choose(const QString& path) { m_answers.append(path); }
    void cancel() { m_answers.append(std::nullopt); }

    const QList<Request>& requests() const { return m_requests; }

    std::optional<QString> askSaveFile(const FileDialogRequest& request) override
    {
        return answer(Kind::save, request);
    }
    std::optional<QString> askOpenFile(const FileDialogRequest& request) override
    {
        return answer(Kind::open, request);
    }

private:
    std::optional<QString> answer(Kind kind, const FileDialogRequest& request)
    {
        m_requests.append({kind, request});
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }

    QList<std::optional<QString>> m_answers;
    QList<Request> m_requests;
};

} // namespace korvel::test
