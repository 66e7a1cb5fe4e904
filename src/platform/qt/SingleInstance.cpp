/*
 * Lets the first copy of the program own a local socket and later copies pass it a command line.
 * claim takes the lock file and tries to connect. On success it sends the command, or "raise",
 * keeps the one-line answer and returns false; otherwise it replaces any stale socket, listens and
 * returns true. onNewConnection then accepts peers of the same user and answers each framed line
 * through the handler.
 */
#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/CommandChannel.h"
#include "platform/CommandFraming.h"

namespace vx::platform {

namespace {

// Bounds each connect, write and read wait of claim's probe.
constexpr int kTimeoutMs = 2000;
// Silence on an accepted connection for this long aborts it; each read restarts the count.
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
    // Slashes in the name become underscores, so "A/B" gives "A_B" and the lock stays next to the
    // socket path.
    base.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    // Serialises the test of two copies that start at the same moment.
    m_lock = std::make_unique<QLockFile>(m_serverName + QStringLiteral(".") + base +
                                         QStringLiteral(".OneInstance.CriticalSection.lock"));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const std::optional<std::string>& command, bool whole) {
    // lock() waits until another start releases the lock. The Unlock guard releases it on every
    // return, so the probe and the listen happen as one step.
    m_lock->lock();
    struct Unlock {
        QLockFile& f;
        ~Unlock() { f.unlock(); }
    } unlock{*m_lock};

    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(kTimeoutMs)) {
            const std::string line = command ? CommandRequestLine(*command, whole ? CommandForm::Whole : CommandForm::Text)
                                             : std::string("raise\n");
            probe.write(line.data(), static_cast<qint64>(line.size()));
            probe.waitForBytesWritten(kTimeoutMs);
            QByteArray answer;
            while (!answer.contains('\n') && probe.waitForReadyRead(kTimeoutMs)) answer += probe.readAll();
            m_answer = answer.contains('\n') ? answer.left(answer.indexOf('\n')).toStdString()
                                              : std::string("error no answer from the running Vantrix");
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket left by a crashed copy is removed.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    // The socket file is opened to this user only.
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
        // A peer whose user cannot be read is turned away like one of another user.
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
        // One framer per connection keeps a partial line between readyRead calls.
        auto framer = std::make_shared<CommandLineFramer>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle, framer] {
            idle->start();
            const QByteArray bytes = socket->readAll();
            for (const CommandLineFramer::Piece& piece : framer->feed(std::string_view(bytes.data(), bytes.size()))) {
                if (piece.kind == CommandLineFramer::Piece::Kind::TooLong) {
                    // Nothing of it runs; the rest of it goes with the connection.
                    socket->write("error line too long\n");
                    socket->flush();
                    socket->disconnectFromServer();
                    return;
                }
                // Each complete line gets one answer line, in the order the lines came.
                const std::string answer =
                    AnswerCommandRequest(piece.line, [this] { emit raiseRequested(); }, m_handler) + "\n";
                socket->write(answer.data(), static_cast<qint64>(answer.size()));
            }
        });
    }
}

}  // namespace vx::platform
