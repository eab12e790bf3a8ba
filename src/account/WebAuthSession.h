#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

namespace korvel {

class UrlOpener;

// One browser sign-in waiting for its callback: the authorize page is open in
// the user's browser, and the "korvel://auth/callback" link that the hosted
// pages send back arrives through the application's link router. Only a
// link that carries this sign-in's state ends it; every other link is
// ignored and the sign-in keeps waiting. It ends exactly once, with
// finished(): a code, no code, a failure, or cancelled (by the user, by a
// newer flow of the account, or after the time-out).
class WebAuthSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Code,     // `code` holds the authorization code (possibly empty)
        NoCode,   // the callback had no "code" value
        Failed,   // `message` says why
        Canceled,
    };
    struct Result {
        Outcome outcome = Outcome::Canceled;
        QString code;
        QString message;
    };

    WebAuthSession(QString state, int timeoutMs, QObject* parent = nullptr);

    // Opens `authorizeUrl` in the browser and starts the time-out. When no
    // browser can be started the session ends at once as failed.
    void start(const QUrl& authorizeUrl, UrlOpener& opener);
    bool isPending() const { return m_pending; }

    // True when `link` is this sign-in's callback (its first "state" item is
    // exactly ours); the session then ends with the link's code.
    bool handleCallback(const QUrl& link);
    void cancel();

signals:
    void finished(const korvel::WebAuthSession::Result& result);

private:
    void finish(const Result& result);

    QString m_state;
    QTimer m_timeout;
    bool m_pending = false;
};

} // namespace korvel
