#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/CommandChannel.h"

namespace vx::platform {

namespace {

constexpr int kTimeoutMs = 2000;
constexpr int kIdleMs = 10000;

// The user on the other end of a local socket, when the system says.
std::optional<uid_t> peerUser(qintptr descriptor) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return std::nullopt;
    return cred.uid;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, const QString& name, QObject* parent)
    : QObject(parent), m_serverName(std::move(socketPath)) {
    QString base = name;
    base.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    // Serialises the test of two copies that start at the same moment.
    m_lock = std::make_unique<QLockFile>(m_serverName + QStringLiteral(".") + base +
                                         QStringLiteral(".OneInstance.CriticalSection.lock"));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const std::optional<std::string>& command) {
    m_lock->lock();
    struct Unlock {
        QLockFile& f;
        ~Unlock() { f.unlock(); }
    } unlock{*m_lock};

    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(kTimeoutMs)) {
            const std::string line =
                command ? "cmd " + EncodeCommandLine(*command) + "\n" : std::string("raise\n");
            probe.write(line.data(), static_cast<qint64>(line.size()));
            probe.waitForBytesWritten(kTimeoutMs);
            probe.waitForReadyRead(kTimeoutMs);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket left by a crashed copy is removed.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Without the socket the program still runs; it just cannot be reached.
        m_server.reset();
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto uid = peerUser(socket->socketDescriptor());
        if (!uid || *uid != ::getuid()) {
            socket->write("error not this user\n");
            socket->flush();
            socket->disconnectFromServer();
            continue;
        }
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kIdleMs);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start();
            while (socket->canReadLine()) {
                const QByteArray raw = socket->readLine(kMaxLine + 1);
                const std::string line = raw.trimmed().toStdString();
                std::string answer;
                if (line == "raise") {
                    emit raiseRequested();
                    answer = "accepted";
                } else if (line.rfind("cmd ", 0) == 0) {
                    const auto text = DecodeCommandLine(line.substr(4));
                    if (!text) {
                        answer = "error bad encoding";
                    } else {
                        answer = m_handler ? m_handler(*text) : std::string("ignored");
                    }
                } else {
                    answer = "error unknown request";
                }
                answer += "\n";
                socket->write(answer.data(), static_cast<qint64>(answer.size()));
            }
            if (socket->bytesAvailable() > kMaxLine) {
                socket->write("error line too long\n");
                socket->flush();
                socket->abort();
            }
        });
    }
}

}  // namespace vx::platform
