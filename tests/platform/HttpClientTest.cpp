// The page downloads against a small server on 127.0.0.1: what counts as a
// page, and every way a transfer can fail.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QFile>

#include <optional>

#include "platform/qt/HttpClient.h"

namespace vx {

namespace {

// Answers by path: /ok, /missing, /moved, /drip, /big, /huge-stream, /drop.
class TinyServer final : public QObject {
public:
    TinyServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    QByteArray lastAgent;
    QByteArray lastCacheControl;

private:
    void answer(QTcpSocket* s) {
        m_request += s->readAll();
        if (!m_request.contains("\r\n\r\n")) return;
        const QByteArray head = m_request;
        m_request.clear();
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("user-agent:")) lastAgent = line.mid(11).trimmed();
            if (line.toLower().startsWith("cache-control:")) lastCacheControl = line.mid(14).trimmed();
        }
        const QByteArray path = head.split(' ').value(1);
        if (path == "/ok") {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
            s->disconnectFromHost();
        } else if (path == "/missing") {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
            s->disconnectFromHost();
        } else if (path == "/moved") {
            s->write("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
        } else if (path == "/drip") {
            // A byte every 100 ms keeps the transfer alive forever.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n");
            auto* t = new QTimer(s);
            connect(t, &QTimer::timeout, s, [s] { s->write("x"); });
            t->start(100);
        } else if (path == "/stall") {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        } else if (path == "/big") {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n");
            s->write(QByteArray(5000, 'y'));
            s->disconnectFromHost();
        } else if (path == "/huge-stream") {
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            s->write(QByteArray(5000, 'z'));
            s->disconnectFromHost();
        } else {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nonly part");
            s->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QByteArray m_request;
};

platform::HttpClient::Limits testLimits() {
    platform::HttpClient::Limits l;
    l.stallMs = 700;
    l.deadlineMs = 1500;
    l.maxBody = 1000;
    l.systemProxy = false;
    return l;
}

std::optional<platform::HttpClient::Reply> fetch(platform::HttpClient& client, const QString& url) {
    std::optional<platform::HttpClient::Reply> got;
    client.get(url, [&](const platform::HttpClient::Reply& r) { got = r; });
    (void)QTest::qWaitFor([&] { return got.has_value(); }, 10000);
    return got;
}

}  // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndFailures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("why");
        const QString big = QStringLiteral("larger than 1000 bytes");
        QTest::newRow("page") << "/ok" << true << QByteArray("hello") << "";
        QTest::newRow("redirect on the same server") << "/moved" << true << QByteArray("hello") << "";
        QTest::newRow("error status") << "/missing" << false << QByteArray() << "Not Found";
        QTest::newRow("slow drip past the deadline") << "/drip" << false << QByteArray() << "took too long";
        QTest::newRow("stalled transfer") << "/stall" << false << QByteArray() << "stopped sending";
        QTest::newRow("declared body over the cap") << "/big" << false << QByteArray() << big;
        QTest::newRow("streamed body over the cap") << "/huge-stream" << false << QByteArray() << big;
        QTest::newRow("dropped connection") << "/drop" << false << QByteArray() << "closed";
    }
    void pagesAndFailures() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QByteArray, body);
        QFETCH(QString, why);
        TinyServer server;
        platform::HttpClient client(testLimits());
        const QString url = server.url(path.toLatin1().constData());
        const auto reply = fetch(client, url);
        QVERIFY(reply.has_value());
        QVERIFY2(reply->detail.contains(why), qPrintable(reply->detail));
        QCOMPARE(reply->ok, ok);
        QCOMPARE(reply->body, body);
        QCOMPARE(reply->error, ok ? QString() : QStringLiteral("Cannot open URL ") + url);
        QVERIFY(!client.busy());
        QCOMPARE(server.lastAgent, QByteArray("Vantrix"));
        QVERIFY(server.lastCacheControl.contains("no-cache"));
    }

    void noAddressSendsNothing() {
        platform::HttpClient client(testLimits());
        for (const QString& address : {QString(), QStringLiteral("file:///etc/passwd"), QStringLiteral("/cgi-bin/x")}) {
            const auto reply = fetch(client, address);
            QVERIFY(reply.has_value());
            QVERIFY(!reply->ok);
            QCOMPARE(reply->error, QStringLiteral("Cannot open URL ") + address);
        }
    }

    void downloadsKeepOnlyWholeFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("why");
        QTest::newRow("whole file") << "/ok" << true << QByteArray("hello") << "";
        QTest::newRow("error page is not the file") << "/missing" << false << QByteArray() << "Not Found";
        QTest::newRow("stalled") << "/stall" << false << QByteArray("abc") << "stopped sending";
        QTest::newRow("cut short") << "/drop" << false << QByteArray("only part") << "";
    }
    void downloadsKeepOnlyWholeFiles() {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QByteArray, written);
        QFETCH(QString, why);
        TinyServer server;
        platform::HttpClient::Limits limits = testLimits();
        limits.userAgent = "Vantrix updater";
        platform::HttpClient client(limits);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f.part"));
        std::optional<platform::HttpClient::Reply> got;
        qint64 lastProgress = -1;
        client.download(server.url(path.toLatin1().constData()), file,
                        [&](qint64 received, qint64) { lastProgress = received; },
                        [&](const platform::HttpClient::Reply& r) { got = r; });
        QVERIFY(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
        QCOMPARE(got->ok, ok);
        QVERIFY2(got->detail.contains(why), qPrintable(got->detail));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), written);
        if (ok) QCOMPARE(lastProgress, qint64(5));
        QCOMPARE(server.lastAgent, QByteArray("Vantrix updater"));
    }

    void secureOnlyRefusesPlainHttpElsewhere() {
        platform::HttpClient::Limits limits = testLimits();
        limits.secureOnly = true;
        platform::HttpClient client(limits);
        const auto reply = fetch(client, QStringLiteral("http://vantrix.example/updater/getinfo.php"));
        QVERIFY(reply.has_value());
        QVERIFY(!reply->ok);
        QCOMPARE(reply->detail, QStringLiteral("only https addresses are used"));
        // This machine is allowed (tests), in every spelling.
        for (const char* address : {"http://127.0.0.1/", "http://localhost:8080/", "http://[::1]/"}) {
            QVERIFY(platform::HttpClient::secureAddress(QUrl(QString::fromLatin1(address))));
        }
        QVERIFY(!platform::HttpClient::secureAddress(QUrl(QStringLiteral("http://127.0.0.1.example/"))));
        QVERIFY(platform::HttpClient::secureAddress(QUrl(QStringLiteral("https://vantrix.example/"))));
    }

    void abortDropsTheRequestQuietly() {
        TinyServer server;
        platform::HttpClient client(testLimits());
        bool called = false;
        client.get(server.url("/drip"), [&](const platform::HttpClient::Reply&) { called = true; });
        QVERIFY(client.busy());
        client.abort();
        QVERIFY(!client.busy());
        // The next request's answer comes after anything the first could still deliver.
        bool next = false;
        client.get(server.url("/ok"), [&](const platform::HttpClient::Reply&) { next = true; });
        QTRY_VERIFY(next);
        QVERIFY(!called);
    }
};

}  // namespace vx

QTEST_MAIN(vx::HttpClientTest)
#include "HttpClientTest.moc"
