/*
 * Serves canned HTTP answers on the loopback address, either plain or over TLS, and logs each
 * request's target and User-Agent. listen wires every accepted socket to answer. answer gathers
 * that socket's bytes in m_pending until the blank line that ends the head, logs the request, and
 * looks up the path (without its query) in the routes. It then writes a head and usually a body,
 * and closes the connection. A socket's buffer is dropped when it disconnects.
 */
#include "support/TestHttpServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

namespace vx::test {

TestHttpServer::TestHttpServer() : m_server(std::make_unique<QTcpServer>()) {
    listen();
}

TestHttpServer::TestHttpServer(const QSslCertificate& certificate, const QSslKey& key) : m_tls(true) {
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    // The server asks no certificate of its clients.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

TestHttpServer::~TestHttpServer() = default;

void TestHttpServer::listen() {
    // A TLS server hands a connection on once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_pending.remove(s);
                s->deleteLater();
            });
        }
    });
    // No port is given, so the system picks a free one; url reads it back through serverPort.
    m_server->listen(QHostAddress::LocalHost);
}

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort())
        .arg(path);
}

void TestHttpServer::answer(QTcpSocket* s) {
    QByteArray& pending = m_pending[s];
    pending += s->readAll();
    // A head split across several reads is assembled here; any request body is ignored.
    if (!pending.contains("\r\n\r\n")) return;
    const QByteArray head = pending;
    pending.clear();
    Request request;
    // For "GET /a?b=1 HTTP/1.1" the second space-separated field is "/a?b=1"; value() yields an
    // empty array if the line has no space.
    request.target = head.split(' ').value(1);
    for (const QByteArray& line : head.split('\n')) {
        // Header names are matched case-insensitively; mid(11) skips the 11 characters of
        // "user-agent:".
        if (line.toLower().startsWith("user-agent:")) request.agent = line.mid(11).trimmed();
    }
    m_requests.push_back(request);
    // Routes match the path alone: "/a?b=1" looks up "/a".
    const QByteArray path = request.target.split('?').value(0);
    const auto it = m_routes.constFind(path);
    Response r;
    if (it == m_routes.constEnd()) {
        r.status = 404;
        r.body = "<html><body>404 Not Found</body></html>";
    } else {
        r = *it;
    }
    // Every status except 200 and 302 gets the reason "Error", e.g. "HTTP/1.1 404 Error".
    const QByteArray reason = r.status == 200 ? "OK" : r.status == 302 ? "Found" : "Error";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason + "\r\n";
    // With announced at 100 and a 10-byte body, the client is promised more than it receives and
    // sees a cut transfer.
    out += "Content-Length: " + QByteArray::number(r.announced >= 0 ? r.announced : r.body.size()) + "\r\n";
    out += r.extraHeaders;
    out += "Connection: close\r\n\r\n";
    s->write(out);
    // A stalled answer leaves the socket open after the head, so the client waits for a body that
    // never comes.
    if (r.stall) return;
    s->write(r.body);
    s->disconnectFromHost();
}

}  // namespace vx::test
