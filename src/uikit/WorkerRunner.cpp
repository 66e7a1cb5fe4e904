/*
 * Runs each job on a private pool of one thread and holds the caller in a nested event loop until
 * the job's future finishes.
 */
#include "uikit/WorkerRunner.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrent>

namespace vx {

WorkerRunner::WorkerRunner() {
    m_pool.setMaxThreadCount(1);
}

void WorkerRunner::run(const std::function<void()>& work) {
    m_busy = true;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(&m_pool, work));
    // The loop is skipped when the job is already done, because finished would then never reach
    // it.
    if (!watcher.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    m_busy = false;
}

}  // namespace vx
