#pragma once

#include <QThreadPool>

#include <functional>

namespace vx {

// Runs one job at a time on a worker thread while the calling thread waits in
// a local event loop (the windows repaint, user input waits). Jobs get a
// thread pool of their own: the global pool also draws the widgets, which
// would wait for a job that waits for the window.
class WorkerRunner final {
public:
    WorkerRunner();

    // Returns once work has run to its end.
    void run(const std::function<void()>& work);
    // Whether a job is running.
    bool busy() const { return m_busy; }

private:
    QThreadPool m_pool;
    bool m_busy = false;
};

}  // namespace vx
