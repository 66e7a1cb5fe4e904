#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/CommandFraming.h"

namespace vx::platform {

// One running copy of the program per user, and the command server of the
// file manager's verbs. The first instance listens on a per-user socket in
// the runtime folder; a later one hands it its command (or asks it to come
// to the front) and ends. Only peers of the same user are heard; a line is
// at most 64 KiB, a silent connection is dropped after a while.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // Decides on one command text: "accepted", "ignored <why>" or "error
    // <reason>". whole: the text is one command as it stands (see CommandForm).
    using Handler = std::function<std::string(const std::string& command, bool whole)>;

    // socketPath: where to listen (see CommandSocketPath); name: the
    // application title, for the lock that serialises two starts.
    SingleInstance(QString socketPath, const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Claims the instance. When another one already runs, it has been handed
    // the command (or asked to raise its window without one) and its answer
    // is kept in runningAnswer().
    bool claim(const std::optional<std::string>& command = std::nullopt, bool whole = false);
    // The running copy's answer to what claim handed it ("accepted",
    // "ignored <why>", "error <reason>"; "error no answer" when none came).
    const std::string& runningAnswer() const { return m_answer; }
    const QString& serverName() const { return m_serverName; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    static constexpr qint64 kMaxLine = static_cast<qint64>(CommandLineFramer::kMaxLine);

signals:
    // A later instance asked this one to come to the front.
    void raiseRequested();

private:
    void onNewConnection();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
    std::string m_answer;
};

}  // namespace vx::platform
