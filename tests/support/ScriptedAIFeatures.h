#pragma once

#include "services/AIFeatures.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>

namespace korvel::test {

// AIFeatures that sends nothing: it records each prompt and keeps its
// completion until the test answers it.
class ScriptedAIFeatures final : public AIFeatures {
public:
    ScriptedAIFeatures()
        : AIFeatures(m_network)
    {
    }

    void textToDiagram(const QString& prompt, AuthManager&, AISettings&, QObject* context,
                       std::function<void(const Outcome&)> done) override
    {
        prompts.append(prompt);
        m_pending.append({context, std::move(done)});
    }

    // Answers the oldest open request, as a reply landing would: nothing
    // runs when its context is gone.
    void answer(const Outcome& outcome)
    {
        const Pending pending = m_pending.takeFirst();
        if (pending.context)
            pending.done(outcome);
    }
    qsizetype pendingCount() const { return m_pending.size(); }

    QStringList prompts;

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void(const Outcome&)> done;
    };
    QNetworkAccessManager m_network;
    QList<Pending> m_pending;
};

} // namespace korvel::test
