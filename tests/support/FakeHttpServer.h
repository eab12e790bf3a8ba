#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace korvel::test {

// A small HTTP/1.1 server on 127.0.0.1 (a free port) inside the test process.
//
// Usage:
//     FakeHttpServer server;
//     server.enqueue("POST", "/", FakeHttpServer::json(200, R"({"ok":true})"));
//     server.enqueue("GET", "/api/updates", FakeHttpServer::hold());    // answers 200 {} on release
//     server.enqueue("GET", "/api/x", FakeHttpServer::drop());          // cuts the reply off
//     ... point the client at server.url("/") and run it ...
//     ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
//     server.releaseHeld();
//     const auto& request = server.requests().first();   // method, target, headers, body
//
// Replies are scripted per route (method and path, the query left out) and
// used in order; a route whose queue is empty answers 404 with an empty body.
// Every request is recorded as it arrived: the raw target keeps its percent
// escapes. Each reply closes its connection. A closed port for "network off"
// comes from closedPortUrl().
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Kept until releaseHeld(), then sent.
        bool held = false;
        // The connection is closed halfway through the reply.
        bool dropped = false;
    };

    struct Request {
        QByteArray method;
        QByteArray target;
        // Names as sent; header() looks them up without regard to case.
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
        bool hasHeader(const QByteArray& name) const;
        QByteArray header(const QByteArray& name) const;
    };

    explicit FakeHttpServer(QObject* parent = nullptr);
    ~FakeHttpServer() override;

    static Reply json(int status, const QByteArray& body);
    static Reply hold(Reply reply = json(200, "{}"));
    static Reply drop();

    void enqueue(const QByteArray& method, const QByteArray& path, const Reply& reply);
    // Sends every held reply, in the order the requests came.
    void releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    const QList<Request>& requests() const { return m_requests; }
    // Requests for one route, in order.
    QList<Request> requestsTo(const QByteArray& method, const QByteArray& path) const;

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/")) const;
    // An address on this machine where nothing listens.
    static QUrl closedPortUrl();

signals:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QByteArray, QQueue<Reply>> m_routes;
    QList<QPair<QPointer<QTcpSocket>, Reply>> m_held;
    QList<Request> m_requests;
};

} // namespace korvel::test
