/*
 * Decides at launch whether this process receives links or hands its own to one already running.
 * start() takes a lock, tries to send, and listens only when nobody answers. On the listening side
 * a connection passes through acceptConnections(), readMessage() and handleMessage(), which may
 * end in a signal. Both sides share a one-line text protocol: "raise", or "link " and the address,
 * closed by a newline. Receiving needs a running event loop.
 */
#include "platform/UrlRouter.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace korvel {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 2000;
constexpr int kStartLockTimeoutMs = 5000;
// A link is a short text; anything longer is not from one of our launches.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

const QByteArray kRaiseMessage = QByteArrayLiteral("raise");
const QByteArray kLinkPrefix = QByteArrayLiteral("link ");

QByteArray messageFor(const std::optional<QString>& link)
{
    if (!link)
        return kRaiseMessage + '\n';
    return kLinkPrefix + link->toUtf8() + '\n';
}

} // namespace

UrlRouter::UrlRouter(QString serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

UrlRouter::~UrlRouter() = default;

QString UrlRouter::standardServerName()
{
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        return {};
    return QDir(runtimeDir).filePath(QStringLiteral("korvel.socket"));
}

bool UrlRouter::isAppLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so "KORVEL:" passes as well.
    return url.isValid() && url.scheme() == QLatin1String("korvel");
}

std::optional<QString> UrlRouter::linkFromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (isAppLink(arguments.at(i)))
            return arguments.at(i);
    }
    return std::nullopt;
}

UrlRouter::Role UrlRouter::start(const std::optional<QString>& link)
{
    if (m_serverName.isEmpty())
        return Role::Alone;

    // Two launches at the same moment must not both decide to be the running
    // instance, and listening replaces whatever socket holds the name.
    QLockFile startLock(m_serverName + QStringLiteral(".lock"));
    // The lock is let go as start() returns, by which time a first launch is already listening, so
    // one that waited here finds it and forwards.
    if (!startLock.tryLock(kStartLockTimeoutMs))
        return Role::Alone;

    if (sendToRunningInstance(link))
        return Role::Forwarded;
    // Nobody answered: a socket left at the name is from a run that ended.
    QLocalServer::removeServer(m_serverName);
    return listen() ? Role::Primary : Role::Alone;
}

bool UrlRouter::sendToRunningInstance(const std::optional<QString>& link) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(messageFor(link));
    // Success means the bytes were written; no reply is awaited. The timeout covers each wait, not
    // the whole message.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWriteTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool UrlRouter::listen()
{
    auto* server = new QLocalServer(this);
    // Access rights apply as the socket is created, so they have to be set before listen().
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &UrlRouter::acceptConnections);
    m_server = server;
    return true;
}

void UrlRouter::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Text may have arrived before readyRead was connected, and would then raise no further
        // signal.
        readMessage(socket);
    }
}

void UrlRouter::readMessage(QLocalSocket* socket)
{
    // Once abort() has closed the socket, a further call must not take a second message from it.
    if (!socket->isOpen())
        return;
    if (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        // One message per connection.
        socket->abort();
        socket->deleteLater();
        // readLine() stops at the limit, so a line without its newline here was cut short; it is
        // dropped rather than passed on as a truncated link.
        if (line.endsWith('\n'))
            handleMessage(line.chopped(1));
        return;
    }
    if (socket->bytesAvailable() > kMaxMessageBytes) {
        socket->abort();
        socket->deleteLater();
    }
}

void UrlRouter::handleMessage(const QByteArray& line)
{
    if (line == kRaiseMessage) {
        emit raiseRequested();
        return;
    }
    if (!line.startsWith(kLinkPrefix))
        return;
    const QString link = QString::fromUtf8(line.mid(kLinkPrefix.size()));
    // Any program of this user can connect, so the sender's own check is not relied on.
    if (isAppLink(link))
        emit linkReceived(link);
}

} // namespace korvel
