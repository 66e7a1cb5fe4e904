#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace vx::platform {

namespace {

constexpr int kTimeoutMs = 2000;
const QByteArray kRaise = QByteArrayLiteral("raise\n");

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    QString base = name;
    base.replace(QLatin1Char('\\'), QLatin1Char('/')).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString uid = QString::number(::getuid());
    m_serverName = base + QStringLiteral(".OneInstance.Default.") + uid;
    // Serialises the test of two copies that start at the same moment.
    m_lock = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + base +
                                         QStringLiteral(".OneInstance.CriticalSection.") + uid +
                                         QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim() {
    m_lock->lock();
    struct Unlock {
        QLockFile& f;
        ~Unlock() { f.unlock(); }
    } unlock{*m_lock};

    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(kTimeoutMs)) {
            probe.write(kRaise);
            probe.waitForBytesWritten(kTimeoutMs);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket left by a crashed copy is removed.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Without the socket the program still runs; it just cannot be raised.
        m_server.reset();
        return true;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line == kRaise) {
                    emit raiseRequested();
                } else {
                    emit messageReceived(line.trimmed());
                }
            }
        });
    }
}

}  // namespace vx::platform
