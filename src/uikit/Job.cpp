#include "uikit/Job.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stop_token>

namespace vx {

// Crosses from the worker to the GUI thread. Progress is passed on at most
// every few dozen milliseconds (and always at the end of the count), so a
// fast loop cannot flood the event queue.
class Job::Control final : public WorkControl {
public:
    explicit Control(Job* job) : m_job(job) {}

    void progress(std::size_t done, std::size_t total, std::string_view text) override {
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (done != total && now - m_last < std::chrono::milliseconds(40)) return;
            m_last = now;
        }
        QPointer<Job> job = m_job;
        const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        QMetaObject::invokeMethod(
            m_job,
            [job, done, total, message] {
                if (job) emit job->progressed(static_cast<int>(done), static_cast<int>(total), message);
            },
            Qt::QueuedConnection);
    }
    bool cancelled() const override { return m_stop.stop_requested(); }
    std::stop_token stopToken() const override { return m_stop.get_token(); }
    void cancel() { m_stop.request_stop(); }
    // What the work wrote before it returned is seen by whoever saw it
    // return (an edge of our own, visible to thread checkers too).
    void markReturned() { m_returned.store(true, std::memory_order_release); }
    bool returned() const { return m_returned.load(std::memory_order_acquire); }

private:
    Job* m_job;
    std::stop_source m_stop;
    std::atomic<bool> m_returned{false};
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_last{};
};

Job::Job(QObject* parent) : QObject(parent) {}

Job::~Job() {
    if (m_running) {
        if (m_control) m_control->cancel();
        m_future.waitForFinished();
    }
}

bool Job::start(std::function<void(WorkControl&)> work, std::function<void()> done) {
    if (m_running) return false;
    m_running = true;
    m_done = std::move(done);
    m_control = std::make_shared<Control>(this);
    auto control = m_control;
    m_future = QtConcurrent::run([work = std::move(work), control] {
        // Nothing thrown in the work may end the program: it simply ends.
        try {
            work(*control);
        } catch (...) {
        }
        control->markReturned();
    });
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        watcher->deleteLater();
        workReturned();
    });
    watcher->setFuture(m_future);
    return true;
}

void Job::workReturned() {
    const bool returned = m_control && m_control->returned();
    (void)returned;
    m_running = false;
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done) done();
    emit finished();
}

void Job::cancel() {
    if (m_control) m_control->cancel();
}

bool Job::cancelRequested() const {
    return m_control && m_control->cancelled();
}

}  // namespace vx
