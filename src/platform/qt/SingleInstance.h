#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace vx::platform {

// One running copy of the program per user. The first instance owns a local
// socket named after the application; a later one finds it, asks the first to
// come to the front and then ends without showing anything.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // name: the application title, as the mutex names of the program use it.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the instance; false when another one already runs (it has then
    // been asked to raise its window).
    bool claim();
    // The per-user socket name.
    const QString& serverName() const { return m_serverName; }

signals:
    // A later instance asked this one to come to the front.
    void raiseRequested();
    // A later instance sent a command line for this one (the command server).
    void messageReceived(const QByteArray& message);

private:
    void onNewConnection();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace vx::platform
