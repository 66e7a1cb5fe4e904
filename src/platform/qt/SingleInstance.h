#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vx::platform {

// One running copy of the program per user, and the command server of the
// file manager's verbs. The first instance listens on a per-user socket in
// the runtime folder; a later one hands it its command (or asks it to come
// to the front) and ends. Only peers of the same user are heard; a line is
// at most 64 KiB, a silent connection is dropped after a while.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // Decides on one command text: "accepted", "ignored" or "error <reason>".
    using Handler = std::function<std::string(const std::string& command)>;

    // socketPath: where to listen (see CommandSocketPath); name: the
    // application title, for the lock that serialises two starts.
    SingleInstance(QString socketPath, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the instance; false when another one already runs: it has then
    // been handed the command, or asked to raise its window without one.
    bool claim(const std::optional<std::string>& command = std::nullopt);
    const QString& serverName() const { return m_serverName; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    static constexpr qint64 kMaxLine = 64 * 1024;

signals:
    // A later instance asked this one to come to the front.
    void raiseRequested();

private:
    void onNewConnection();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
};

}  // namespace vx::platform
