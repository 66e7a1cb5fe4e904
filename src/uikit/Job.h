#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/WorkControl.h"

namespace vx {

// Work that runs off the GUI thread, on the global thread pool. The work is
// handed a WorkControl: its progress arrives here as progressed() on the GUI
// thread, and it sees a cancel as soon as cancel() was asked. When it has
// returned, done runs and finished() is emitted, both on the GUI thread. A
// window shows progress meanwhile; nothing waits for the work.
//
// The work must not touch what the GUI thread uses meanwhile: it gets copies
// of what it reads and hands its results back through done.
class Job final : public QObject {
    Q_OBJECT

public:
    explicit Job(QObject* parent = nullptr);
    // Destroyed while the work runs (the program ends), it cancels and lets
    // the work finish first, so nothing it uses is gone under it.
    ~Job() override;

    // Starts the work; false (and nothing started) while a run is going on.
    bool start(std::function<void(WorkControl&)> work, std::function<void()> done = {});
    void cancel();
    bool running() const { return m_running; }
    bool cancelRequested() const;

signals:
    void progressed(int done, int total, const QString& text);
    void finished();

private:
    class Control;
    void workReturned();

    std::shared_ptr<Control> m_control;
    QFuture<void> m_future;
    std::function<void()> m_done;
    bool m_running = false;
};

}  // namespace vx
