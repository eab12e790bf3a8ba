#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace korvel {

class AuthManager;

// The account's plan as the backend reports it, and the way to its checkout
// and billing-portal pages in the user's browser. One per settings sheet.
//
// The operations never fail to their caller: the outcome is in the fields.
// `done` runs once the operation has ended and its fields are written,
// unless `context` (for a refresh) or the service was destroyed first.
class BillingService : public QObject {
    Q_OBJECT
public:
    enum class Plan { free, pro };

    explicit BillingService(QObject* parent = nullptr);

    const std::optional<Plan>& plan() const { return m_plan; }
    bool isWorking() const { return m_isWorking; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    // Signed out: clears the plan at once. Otherwise asks the backend; any
    // failure leaves the plan as it was. The reply is dropped when `context`
    // is gone by then.
    void refreshPlan(const QUrl& baseURL, AuthManager& auth, QObject* context = nullptr,
                     std::function<void()> done = {});
    void openCheckout(const QUrl& baseURL, AuthManager& auth, std::function<void()> done = {});
    void openPortal(const QUrl& baseURL, AuthManager& auth, std::function<void()> done = {});

    // The sentence for a refused checkout or portal request.
    static QString message(int status);

signals:
    void planChanged();
    void isWorkingChanged();
    void errorMessageChanged();

private:
    void openURL(const QString& relativePath, const QUrl& baseURL, AuthManager& auth, std::function<void()> done);
    void finishOpening(const std::optional<QString>& error, const std::function<void()>& done);
    void setPlan(const std::optional<Plan>& plan);
    void setWorking(bool working);
    void setErrorMessage(const std::optional<QString>& message);

    std::optional<Plan> m_plan;
    bool m_isWorking = false;
    std::optional<QString> m_errorMessage;
};

} // namespace korvel
