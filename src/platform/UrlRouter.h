#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace korvel {

// Keeps one running instance per user. A later launch hands its "korvel:"
// link (or, without one, a request to bring the window forward) to the
// running instance over a local socket that only this user can reach, and
// then exits; the running instance announces what it received.
//
// Links travel as the text they were given in, not as parsed URLs: the
// parser lower-cases the scheme and the host, and the windows check both as
// written.
class UrlRouter : public QObject {
    Q_OBJECT

public:
    enum class Role {
        Primary,   // this process is the running instance and receives links
        Forwarded, // another instance took the link; this process should exit
        Alone,     // no instance answered and none could be set up: run unreachable
    };

    explicit UrlRouter(QString serverName = standardServerName(), QObject* parent = nullptr);
    ~UrlRouter() override;

    // A socket in the user's private runtime folder, so another user can
    // neither receive nor inject links; empty when there is no such folder.
    static QString standardServerName();
    // The first command-line argument (after the program) that is a "korvel:" link.
    static std::optional<QString> linkFromArguments(const QStringList& arguments);
    // Whether `link` parses strictly as a URL whose scheme, in any letter
    // case, is "korvel".
    static bool isAppLink(const QString& link);

    // Forwards `link` to a running instance, or becomes the running instance.
    Role start(const std::optional<QString>& link);

    QString serverName() const { return m_serverName; }

signals:
    void linkReceived(const QString& link);
    void raiseRequested();

private:
    bool sendToRunningInstance(const std::optional<QString>& link) const;
    bool listen();
    void acceptConnections();
    void readMessage(QLocalSocket* socket);
    void handleMessage(const QByteArray& line);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace korvel
