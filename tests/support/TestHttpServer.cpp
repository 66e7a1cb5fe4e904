#include "support/TestHttpServer.h"

#include <QTcpSocket>

namespace vx::test {

TestHttpServer::TestHttpServer() {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_pending.remove(s);
                s->deleteLater();
            });
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void TestHttpServer::answer(QTcpSocket* s) {
    QByteArray& pending = m_pending[s];
    pending += s->readAll();
    if (!pending.contains("\r\n\r\n")) return;
    const QByteArray head = pending;
    pending.clear();
    Request request;
    request.target = head.split(' ').value(1);
    for (const QByteArray& line : head.split('\n')) {
        if (line.toLower().startsWith("user-agent:")) request.agent = line.mid(11).trimmed();
    }
    m_requests.push_back(request);
    const QByteArray path = request.target.split('?').value(0);
    const auto it = m_routes.constFind(path);
    Response r;
    if (it == m_routes.constEnd()) {
        r.status = 404;
        r.body = "<html><body>404 Not Found</body></html>";
    } else {
        r = *it;
    }
    const QByteArray reason = r.status == 200 ? "OK" : r.status == 302 ? "Found" : "Error";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.announced >= 0 ? r.announced : r.body.size()) + "\r\n";
    out += r.extraHeaders;
    out += "Connection: close\r\n\r\n";
    s->write(out);
    if (r.stall) return;
    s->write(r.body);
    s->disconnectFromHost();
}

}  // namespace vx::test
