/*
 * Chains two asynchronous steps, a fresh token and then the backend request that carries it. An
 * error at either step ends the chain, and reported usage is stored before `done` runs, so `done`
 * already finds the new figures in the settings.
 */
#include "services/AIFeatures.h"

#include "account/AISettings.h"
#include "account/AuthManager.h"
#include "services/AIService.h"

namespace korvel {

AIFeatures::AIFeatures(QNetworkAccessManager& network)
    : m_network(network)
{
}

void AIFeatures::textToDiagram(const QString& prompt, AuthManager& auth, AISettings& settings, QObject* context,
                               std::function<void(const Outcome&)> done)
{
    // This answer comes before the call returns, so a caller must be ready for `done` to run
    // inside it.
    if (!auth.isSignedIn()) {
        done(AIError::notSignedIn());
        return;
    }
    // The callbacks hold the network and the settings as plain pointers and do not capture `this`;
    // both objects must live until the reply.
    QNetworkAccessManager* network = &m_network;
    AISettings* target = &settings;
    auth.freshIdToken(context, [network, prompt, target, context, done = std::move(done)](
                                   const std::optional<QString>& token) mutable {
        if (!token) {
            done(AIError::tokenExpired());
            return;
        }
        AIService::textToDiagram(*network, prompt, target->backendBaseURL(), *token, context,
                                 [target, done = std::move(done)](const AIService::Outcome& outcome) {
                                     if (const auto* error = std::get_if<AIError>(&outcome)) {
                                         done(*error);
                                         return;
                                     }
                                     const auto& result = std::get<AIService::DiagramResult>(outcome);
                                     // A reply without usable figures leaves the stored usage as
                                     // it was.
                                     if (result.usage)
                                         target->setLastUsage(result.usage);
                                     done(result.elements);
                                 });
    });
}

} // namespace korvel
