#pragma once

// A small HTTP server on 127.0.0.1 for the tests of what the program asks
// the web: answers by path, and a log of every request.
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <vector>

class QSslCertificate;
class QSslKey;

namespace vx::test {

class TestHttpServer final : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders;   // full header lines, each ending in "\r\n"
        qint64 announced = -1;     // Content-Length when it differs from the body (a cut transfer)
        bool stall = false;        // sends the head, then nothing
    };
    struct Request {
        QByteArray target;  // path and query
        QByteArray agent;
    };

    TestHttpServer();
    // Serves https with this certificate and key instead of plain http.
    TestHttpServer(const QSslCertificate& certificate, const QSslKey& key);
    ~TestHttpServer() override;
    QString url(const QString& path = QString()) const;
    void route(const QByteArray& path, Response response) { m_routes[path] = std::move(response); }
    // A route with a status and a body; headers are whole lines; announced
    // is the Content-Length when it differs from the body (a cut transfer).
    void route(const QByteArray& path, int status, const QByteArray& body, const QByteArray& headers = {},
               qint64 announced = -1) {
        Response r;
        r.status = status;
        r.body = body;
        r.extraHeaders = headers;
        r.announced = announced;
        route(path, r);
    }
    const std::vector<Request>& requests() const { return m_requests; }

private:
    void listen();
    void answer(class QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QMap<QByteArray, Response> m_routes;
    QMap<QTcpSocket*, QByteArray> m_pending;
    std::vector<Request> m_requests;
};

}  // namespace vx::test
