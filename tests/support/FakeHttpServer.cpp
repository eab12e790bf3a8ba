/*
 * Answers HTTP requests from scripted replies on the thread and event loop of the test, so nothing
 * is accepted or read until that loop runs. Bytes collect per socket until a request is complete;
 * it is then recorded and matched with the next reply of its route. That reply is sent at once or
 * parked until releaseHeld(). Each connection serves one request.
 */
#include "FakeHttpServer.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace korvel::test {

namespace {

// enqueue() and readFrom() must build the same key, for example "GET /api/updates".
QByteArray routeKey(const QByteArray& method, const QByteArray& path)
{
    return method + ' ' + path;
}

// Other codes, such as 204, get a placeholder phrase.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

bool FakeHttpServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    // The first match wins when a header is repeated. An absent header and an empty one both give
    // an empty value; hasHeader() tells them apart.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

FakeHttpServer::FakeHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
    // Port 0 lets the system pick a free port, which port() reports afterwards.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer()
{
    // The sockets are children of m_server, which is destroyed after m_buffers. Without this, a
    // socket closing during that teardown would run the disconnected handler on a map that is
    // already gone.
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it)
        (*it)->disconnect(this);
}

FakeHttpServer::Reply FakeHttpServer::json(int status, const QByteArray& body)
{
    Reply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    reply.body = body;
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::hold(Reply reply)
{
    reply.held = true;
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::drop()
{
    Reply reply;
    reply.dropped = true;
    return reply;
}

void FakeHttpServer::enqueue(const QByteArray& method, const QByteArray& path, const Reply& reply)
{
    m_routes[routeKey(method, path)].enqueue(reply);
}

void FakeHttpServer::releaseHeld()
{
    // The list is emptied before anything is sent, so heldCount() is 0 from here on. A socket
    // whose client has left in the meantime is null and skipped.
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, reply] : held)
        if (socket)
            answer(socket, reply);
}

QList<FakeHttpServer::Request> FakeHttpServer::requestsTo(const QByteArray& method, const QByteArray& path) const
{
    QList<Request> matching;
    for (const Request& request : m_requests)
        if (request.method == method && request.path() == path)
            matching.append(request);
    return matching;
}

QUrl FakeHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

QUrl FakeHttpServer::closedPortUrl()
{
    // A port bound but never listened on refuses every connection, and no
    // other server (another test running at the same time) can take it while
    // it stays bound: it stays bound until the process ends.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address asks for port 0, so getsockname() is needed to learn which port bind()
        // chose.
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot bind a local port");
        return ntohs(address.sin_port);
    }();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
}

void FakeHttpServer::accept()
{
    // One signal may stand for several waiting connections, so take them until none is left.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // The socket is emitting this signal, so it may only be deleted later.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::readFrom(QTcpSocket* socket)
{
    // A request may arrive in pieces. Until it is complete the bytes stay here, and the next
    // readyRead parses them again from the start.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    Request request;
    // Splitting at the line feed leaves a carriage return at the end, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The 4 is the length of the blank-line separator. With headerEnd at 60 and a Content-Length
    // of 10, the buffer must hold 74 bytes.
    if (buffer.size() - (headerEnd + 4) < contentLength)
        return;
    request.body = buffer.mid(headerEnd + 4, contentLength);
    buffer.clear();
    // Later bytes on this connection are ignored. The disconnected handler stays connected, as it
    // still has to clean up.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    QQueue<Reply>& queue = m_routes[routeKey(request.method, request.path())];
    const Reply reply = queue.isEmpty() ? json(404, {}) : queue.dequeue();
    // From here on buffer must not be used: answer() can close the socket at once, which removes
    // its entry from m_buffers.
    m_requests.append(request);
    if (reply.held)
        m_held.append({QPointer<QTcpSocket>(socket), reply});
    else
        answer(socket, reply);
    // Emitted for held requests too, so it does not mean that a reply was sent.
    emit requestReceived();
}

void FakeHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    if (reply.dropped) {
        // Cut off in the middle of the body: a connection closed before any
        // byte came back would be retried by the client.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"cut");
        // abort() discards unsent data, so the partial reply is flushed first. It promises 100
        // bytes and delivers 5.
        socket->flush();
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // The length is added here for every reply, so scripted headers should not bring their own.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Unlike abort(), this closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

} // namespace korvel::test
