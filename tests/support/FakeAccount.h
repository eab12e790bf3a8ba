#pragma once

#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "TempSettings.h"
#include "account/AccountSession.h"
#include "account/AuthManager.h"
#include "account/MemorySecretStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <memory>

namespace korvel::test {

// The account ground of a test process: a fake user pool on 127.0.0.1, an
// in-memory keychain, a hand-moved clock and temporary preferences. Each
// window() is one more window's account on the same ground.
//
//     FakeAccount account;
//     account.pool.enqueue("POST", "/", account.signInReply(account.idTokenExpiringAt(...)));
//     AuthManager& auth = account.window();
//     auth.signInWithEmail("ann@example.com", "pw", &context, [&] { done = true; });
struct FakeAccount {
    FakeAccount()
    {
        settings.preferences().setValue(QStringLiteral("cognito_app_client_id"), QStringLiteral("testclient"));
        session.setUserPoolEndpoint(pool.url());
    }

    AuthManager& window()
    {
        windows.push_back(std::make_unique<AuthManager>(session, settings.preferences()));
        return *windows.back();
    }

    // An unsigned JWT whose payload is `claims`.
    static QString jwt(const QJsonObject& claims)
    {
        const auto encode = [](const QByteArray& bytes) {
            return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        };
        return QString::fromLatin1(encode(R"({"alg":"none"})") + '.'
                                   + encode(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".sig");
    }
    static QString idTokenExpiringAt(double exp, const QString& email = QStringLiteral("ann@example.com"))
    {
        return jwt({{"exp", exp}, {"email", email}});
    }

    // A 200 reply of InitiateAuth carrying `result` as its token record.
    static FakeHttpServer::Reply tokenReply(const QJsonObject& result)
    {
        return FakeHttpServer::json(
            200, QJsonDocument(QJsonObject{{"AuthenticationResult", result}}).toJson(QJsonDocument::Compact));
    }
    // A refusal as the user pool words it.
    static FakeHttpServer::Reply refusal(const QString& type, const QString& message, int status = 400)
    {
        return FakeHttpServer::json(status, QJsonDocument(QJsonObject{{"__type", type}, {"message", message}})
                                                .toJson(QJsonDocument::Compact));
    }

    FakeHttpServer pool;
    TempSettings settings;
    FakeClock clock;
    MemorySecretStore secrets;
    QNetworkAccessManager network;
    AccountSession session{network, secrets, clock};
    std::vector<std::unique_ptr<AuthManager>> windows;
};

} // namespace korvel::test
