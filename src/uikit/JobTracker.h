#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

namespace vx {

class JobBase;

// Knows every running job of the program: the close request asks it to
// cancel them all and waits (with a window) until none runs.
class JobTracker final : public QObject {
    Q_OBJECT

public:
    explicit JobTracker(QObject* parent = nullptr);

    bool idle() const { return m_running.empty(); }
    // What the running jobs do, for the close window.
    QStringList runningNames() const;
    // Asks every running job to stop early.
    void cancelAll();

signals:
    // The last running job ended.
    void allFinished();
    void runningChanged(int count);

private:
    friend class JobBase;
    void started(JobBase* job);
    void ended(JobBase* job);

    std::vector<JobBase*> m_running;
};

}  // namespace vx
