#include "uikit/Job.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stop_token>

#include "uikit/JobTracker.h"

namespace vx {

// Crosses from the worker to the GUI thread. Progress is passed on at most
// every few dozen milliseconds (and always at the end of the count), so a
// fast loop cannot flood the event queue.
struct JobBase::Control::State {
    QPointer<JobBase> job;
    std::stop_source stop;
    std::atomic<bool> returned{false};
    std::mutex mutex;
    std::chrono::steady_clock::time_point last{};
};

JobBase::Control::Control(JobBase* job) : m_state(std::make_unique<State>()) {
    m_state->job = job;
}

void JobBase::Control::progress(std::size_t done, std::size_t total, std::string_view text) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (done != total && now - m_state->last < std::chrono::milliseconds(40)) return;
        m_state->last = now;
    }
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    post([job = m_state->job, done, total, message] {
        if (job) emit job->progressed(static_cast<int>(done), static_cast<int>(total), message);
    });
}

bool JobBase::Control::cancelled() const {
    return m_state->stop.stop_requested();
}

std::stop_token JobBase::Control::stopToken() const {
    return m_state->stop.get_token();
}

void JobBase::Control::cancel() {
    m_state->stop.request_stop();
}

void JobBase::Control::post(std::function<void()> what) {
    QPointer<JobBase> job = m_state->job;
    if (!job) return;
    // Queued to the job's own thread: partial results keep their order and
    // come before the end.
    QMetaObject::invokeMethod(
        job.data(), [job, what = std::move(what)] { if (job) what(); }, Qt::QueuedConnection);
}

void JobBase::Control::markReturned() {
    m_state->returned.store(true, std::memory_order_release);
}

bool JobBase::Control::returned() const {
    return m_state->returned.load(std::memory_order_acquire);
}

JobBase::JobBase(QString name, JobTracker* tracker, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_tracker(tracker) {}

JobBase::~JobBase() {
    if (m_running) {
        if (m_control) m_control->cancel();
        // Work still waiting for a thread never starts (the wait would run it
        // here, in the middle of its owner's destruction); work under way
        // ends at its next look at the cancel.
        m_future.cancel();
        m_future.waitForFinished();
        if (m_tracker != nullptr) m_tracker->ended(this);
    }
}

bool JobBase::launch(std::function<void(Control&)> body, std::function<void()> onReturn) {
    if (m_running) return false;
    m_running = true;
    m_onReturn = std::move(onReturn);
    m_control = std::make_shared<Control>(this);
    if (m_tracker != nullptr) m_tracker->started(this);
    auto control = m_control;
    m_future = QtConcurrent::run([body = std::move(body), control] {
        body(*control);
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

void JobBase::post(std::function<void()> what) {
    if (m_control) m_control->post(std::move(what));
}

void JobBase::workReturned() {
    m_running = false;
    std::function<void()> onReturn = std::move(m_onReturn);
    m_onReturn = nullptr;
    if (onReturn) onReturn();
    // The done step may have started the next run: the job is idle only at
    // the end of that one.
    if (m_running) return;
    if (m_tracker != nullptr) m_tracker->ended(this);
    emit finished();
}

void JobBase::cancel() {
    if (m_control) m_control->cancel();
}

bool JobBase::cancelRequested() const {
    return m_control && m_control->cancelled();
}

}  // namespace vx
