#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/WorkControl.h"

namespace vx {

class JobTracker;

// How a job's work ended: its value, or the error it threw. A cancelled
// work that returned still hands back what it finished.
template <typename T>
struct JobOutcome {
    std::optional<T> value;
    QString error;           // empty unless the work threw
    bool cancelled = false;  // a cancel was asked before the work returned

    bool ok() const { return value.has_value(); }
};

template <>
struct JobOutcome<void> {
    bool returned = false;
    QString error;
    bool cancelled = false;

    bool ok() const { return returned; }
};

// What the work of a job that streams partial results is handed besides
// progress and cancel: each partial value reaches the GUI thread in order,
// before the job's end.
template <typename P>
class JobControl : public WorkControl {
public:
    virtual void partial(P value) = 0;
};

// The untyped part of every job: the run on the global thread pool, progress
// and the end as signals on the GUI thread, cancel, and the tracker that
// knows every running job. See Job<T, P>.
class JobBase : public QObject {
    Q_OBJECT

public:
    // name says what the job does ("Searching replays"), for the close
    // window; tracker (may be null) hears of every run.
    JobBase(QString name, JobTracker* tracker, QObject* parent);
    // Destroyed while the work runs (the program ends), it cancels and lets
    // the work finish first, so nothing it uses is gone under it.
    ~JobBase() override;

    void cancel();
    bool running() const { return m_running; }
    bool cancelRequested() const;
    const QString& name() const { return m_name; }
    // Whether the work stops early when asked: Stop is offered only then.
    bool honoursCancel() const { return m_honoursCancel; }
    void setHonoursCancel(bool honours) { m_honoursCancel = honours; }

signals:
    void progressed(int done, int total, const QString& text);
    // The outcome was handed over (the done step ran) and the job is idle:
    // a run started by the done step ends with its own finished.
    void finished();

protected:
    class Control;
    // Runs body on the pool; onReturn runs on the GUI thread once it returned.
    // False (and nothing started) while a run is going on.
    bool launch(std::function<void(Control&)> body, std::function<void()> onReturn);
    // From the work: runs what on the GUI thread while this job lives.
    void post(std::function<void()> what);

private:
    void workReturned();

    QString m_name;
    JobTracker* m_tracker;
    std::shared_ptr<Control> m_control;
    QFuture<void> m_future;
    std::function<void()> m_onReturn;
    bool m_running = false;
    bool m_honoursCancel = true;
};

// The control the pool's work is handed (progress thinned, cancel as a flag
// and a stop token, partial results posted to the GUI thread).
class JobBase::Control : public WorkControl {
public:
    explicit Control(JobBase* job);
    void progress(std::size_t done, std::size_t total, std::string_view text) override;
    bool cancelled() const override;
    std::stop_token stopToken() const override;
    void cancel();
    void post(std::function<void()> what);
    void markReturned();
    bool returned() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A job whose work returns a T (void: nothing) and may stream partial
// results of type P. The work runs off the GUI thread; it must not touch
// what the GUI thread uses meanwhile: it gets copies or snapshots of what it
// reads and hands its results back, which the done step applies on the GUI
// thread. An exception thrown by the work becomes the outcome's error.
template <typename T, typename P = std::nullptr_t>
class Job final : public JobBase {
public:
    using Done = std::function<void(JobOutcome<T>)>;
    using Work = std::function<T(JobControl<P>&)>;

    Job(QString name, JobTracker* tracker, QObject* parent) : JobBase(std::move(name), tracker, parent) {}

    // Where the partial results go, on the GUI thread.
    void onPartial(std::function<void(P)> handler) { m_partial = std::move(handler); }

    bool start(Work work, Done done = {}) {
        auto outcome = std::make_shared<JobOutcome<T>>();
        auto partial = [this](P value) {
            post([this, value = std::move(value)]() mutable {
                if (m_partial) m_partial(std::move(value));
            });
        };
        return launch(
            [work = std::move(work), outcome, partial](Control& control) {
                Streaming streaming(control, partial);
                try {
                    if constexpr (std::is_void_v<T>) {
                        work(streaming);
                        outcome->returned = true;
                    } else {
                        outcome->value.emplace(work(streaming));
                    }
                } catch (const std::exception& e) {
                    outcome->error = QString::fromUtf8(e.what());
                    if (outcome->error.isEmpty()) outcome->error = QStringLiteral("an unknown error");
                } catch (...) {
                    outcome->error = QStringLiteral("an unknown error");
                }
                outcome->cancelled = control.cancelled();
            },
            [outcome, done = std::move(done)] {
                if (done) done(std::move(*outcome));
            });
    }

private:
    // The work's view of the control, with partial results.
    class Streaming final : public JobControl<P> {
    public:
        Streaming(Control& control, std::function<void(P)> partial)
            : m_control(control), m_partial(std::move(partial)) {}
        void progress(std::size_t done, std::size_t total, std::string_view text) override {
            m_control.progress(done, total, text);
        }
        bool cancelled() const override { return m_control.cancelled(); }
        std::stop_token stopToken() const override { return m_control.stopToken(); }
        void partial(P value) override { m_partial(std::move(value)); }

    private:
        Control& m_control;
        std::function<void(P)> m_partial;
    };

    std::function<void(P)> m_partial;
};

}  // namespace vx
