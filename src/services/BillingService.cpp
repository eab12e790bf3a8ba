/*
 * Fetches the account's plan and opens the checkout and portal pages. Each operation takes a fresh
 * token, sends one request with it and writes the result through setters that signal only real
 * changes. `refreshPlan` touches the plan alone and reports no error, while `openURL` also drives
 * the working flag and the error message and ends through `finishOpening`. The AuthManager is held
 * by reference across these steps and must outlive them.
 */
#include "services/BillingService.h"

#include "account/AISettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "platform/HttpCall.h"
#include "platform/UrlOpener.h"

#include <QJsonValue>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>

namespace korvel {

namespace {

QNetworkRequest billingRequest(const QUrl& baseURL, const QString& relativePath, const QString& token)
{
    QNetworkRequest request(AISettings::requestURL(baseURL, relativePath));
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8());
    return request;
}

// `done` is optional, and calling an empty std::function would throw.
void finish(const std::function<void()>& done)
{
    if (done)
        done();
}

} // namespace

BillingService::BillingService(QObject* parent)
    : QObject(parent)
{
}

void BillingService::refreshPlan(const QUrl& baseURL, AuthManager& auth, QObject* context,
                                 std::function<void()> done)
{
    if (!auth.isSignedIn()) {
        setPlan(std::nullopt);
        finish(done);
        return;
    }
    // A refresh belongs to its context (the account section while it is
    // shown) and to this service: whichever goes first drops the reply.
    QObject* scope = context ? context : this;
    // The scope may be a context that outlives this service, so the callbacks need their own way
    // to tell whether the service still exists.
    QPointer<BillingService> self(this);
    auth.freshIdToken(scope, [self, scope, baseURL, &auth, done](std::optional<QString> token) {
        if (!self || !token) {
            finish(done);
            return;
        }
        HttpCall::send(auth.session().network(),
                       billingRequest(baseURL, QStringLiteral("api/billing/status"), *token), "GET", {}, {},
                       scope, [self, done](const HttpResult& result) {
                           // An empty status never equals 200, so a transport failure needs no
                           // branch of its own.
                           if (self && result.status == 200) {
                               const QJsonValue plan = result.jsonObject().value(QStringLiteral("plan"));
                               // Any string other than "pro" counts as free; a missing or
                               // non-string plan leaves the known one in place.
                               if (plan.isString())
                                   self->setPlan(plan.toString() == QLatin1String("pro") ? Plan::pro : Plan::free);
                           }
                           finish(done);
                       });
    });
}

void BillingService::openCheckout(const QUrl& baseURL, AuthManager& auth, std::function<void()> done)
{
    openURL(QStringLiteral("api/billing/checkout"), baseURL, auth, std::move(done));
}

void BillingService::openPortal(const QUrl& baseURL, AuthManager& auth, std::function<void()> done)
{
    openURL(QStringLiteral("api/billing/portal"), baseURL, auth, std::move(done));
}

void BillingService::openURL(const QString& relativePath, const QUrl& baseURL, AuthManager& auth,
                             std::function<void()> done)
{
    // Set before the token is requested, so the flag covers the whole operation, and the error of
    // an earlier attempt disappears at once.
    setWorking(true);
    setErrorMessage(std::nullopt);
    // The service itself is the context here, so a plain `this` is enough where `refreshPlan`
    // needs a guarded pointer.
    auth.freshIdToken(this, [this, relativePath, baseURL, &auth, done](std::optional<QString> token) {
        if (!token) {
            finishOpening(tr("Please sign in to manage your plan."), done);
            return;
        }
        // The opener is kept by reference until the reply arrives and must live that long.
        UrlOpener& opener = auth.session().urlOpener();
        HttpCall::send(auth.session().network(), billingRequest(baseURL, relativePath, *token), "POST", {}, {},
                       this, [this, &opener, done](const HttpResult& result) {
                           if (result.isTransportFailure()) {
                               finishOpening(tr("Couldn't reach Korvel. Check your connection and try again."),
                                             done);
                               return;
                           }
                           if (*result.status != 200) {
                               const int status = *result.status;
                               finishOpening(message(status), done);
                               if (status == 409)
                                   setPlan(Plan::pro);
                               return;
                           }
                           const QJsonValue text = result.jsonObject().value(QStringLiteral("url"));
                           // Strict mode rejects a malformed address instead of repairing it. A
                           // value that is not a string reads as empty text, which gives an
                           // invalid URL.
                           const QUrl url(text.toString(), QUrl::StrictMode);
                           // Only https addresses reach the browser; http or file ones end in the
                           // error below. QUrl lowercases the scheme, so "HTTPS" passes too.
                           if (!text.isString() || !url.isValid() || url.scheme() != QLatin1String("https")) {
                               finishOpening(tr("Received an unexpected response from the server."), done);
                               return;
                           }
                           // The user must learn that nothing opened, or the button seems dead.
                           if (!opener.openUrl(url)) {
                               finishOpening(tr("Couldn't open your browser."), done);
                               return;
                           }
                           finishOpening(std::nullopt, done);
                       });
    });
}

// The common end of `openURL`. Both fields are written before `done` runs, so it sees the final
// state; an empty `error` means the page was opened.
void BillingService::finishOpening(const std::optional<QString>& error, const std::function<void()>& done)
{
    setErrorMessage(error);
    setWorking(false);
    finish(done);
}

// Covers the statuses other than 200. Those without a sentence of their own show the number, so
// 500 reads "Something went wrong (500). Please try again."
QString BillingService::message(int status)
{
    switch (status) {
    case 401:
        return tr("Your sign-in session has expired. Please sign in again.");
    case 404:
        return tr("No subscription found for this account.");
    case 409:
        return tr("You're already on Pro.");
    case 503:
        return tr("Billing isn't available yet. Please try again later.");
    default:
        return tr("Something went wrong (%1). Please try again.").arg(status);
    }
}

// An empty plan means not known and differs from free, so going from one to the other signals. The
// field is written first, so slots read the new value.
void BillingService::setPlan(const std::optional<Plan>& plan)
{
    if (m_plan == plan)
        return;
    m_plan = plan;
    emit planChanged();
}

void BillingService::setWorking(bool working)
{
    if (m_isWorking == working)
        return;
    m_isWorking = working;
    emit isWorkingChanged();
}

// A retry that fails in the same way still signals, because `openURL` clears the message in
// between.
void BillingService::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

} // namespace korvel
