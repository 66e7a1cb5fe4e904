// The job facility: typed work off the GUI thread, its progress, partial
// results and end back on the GUI thread, cancel seen by the work, errors
// reported, every running job known to the tracker.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "uikit/Job.h"
#include "uikit/JobTracker.h"

namespace vx {

using Control = JobControl<std::nullptr_t>;

// Jobs here are made with a name, the tracker they report to (or nullptr) and nullptr.
class JobTest : public QObject {
    Q_OBJECT

private slots:
    void progressAndTheValueArriveOnTheGuiThreadInOrder();
    void partialResultsKeepTheirOrderAndComeBeforeTheEnd();
    void cancelReachesTheWorkAndItsEndStillRuns();
    void aSecondStartWhileRunningIsRefused();
    void workThatThrowsReportsItsError();
    void finishedComesOnceWhenTheDoneStepStartsAnotherRun();
    void destroyedWhileRunningWaitsForTheWork();
    void destroyedBeforeItsWorkStartedNeverRunsIt();
    void theTrackerKnowsEveryRunningJobAndCancelsThemAll();
};

// A tight loop of 1000 progress calls must reach the GUI thread in order and thinned, and the last
// count must arrive before the end callback.
void JobTest::progressAndTheValueArriveOnTheGuiThreadInOrder() {
    Job<int> job(QStringLiteral("counting"), nullptr, nullptr);
    QThread* gui = QThread::currentThread();
    // Written on the worker thread and read on the GUI thread after finished, hence atomic.
    std::atomic<QThread*> workThread{nullptr};
    std::vector<int> seen;
    bool progressOnGui = true;
    connect(&job, &JobBase::progressed, this, [&](int done, int total, const QString& text) {
        // Kept as a running AND, so one call off the GUI thread leaves it false.
        progressOnGui = progressOnGui && QThread::currentThread() == gui;
        QCOMPARE(total, 1000);
        QCOMPARE(text, QStringLiteral("step"));
        seen.push_back(done);
    });
    bool doneOnGui = false;
    int seenWhenDone = -1;
    std::optional<int> value;
    QSignalSpy finished(&job, &JobBase::finished);
    QVERIFY(job.start(
        [&workThread](Control& work) {
            workThread = QThread::currentThread();
            for (int i = 1; i <= 1000; ++i) work.progress(static_cast<std::size_t>(i), 1000, "step");
            return 42;
        },
        [&](JobOutcome<int> outcome) {
            doneOnGui = QThread::currentThread() == gui;
            // Records the last progress seen when the end runs, proving the final count came
            // first.
            seenWhenDone = seen.empty() ? -1 : seen.back();
            value = outcome.value;
        }));
    // running is already true when start returns, whether or not the work has begun.
    QVERIFY(job.running());
    // wait spins the event loop, which delivers the queued signals, for up to ten seconds.
    QVERIFY(finished.wait(10000));
    QVERIFY(!job.running());
    QVERIFY(workThread.load() != gui);
    QVERIFY(doneOnGui);
    QVERIFY(progressOnGui);
    QCOMPARE(value, std::optional<int>(42));
    // A fast loop is thinned out, but the end of the count always arrives,
    // and before the job's end.
    QVERIFY(!seen.empty());
    // Fewer than 1000 shows thinning; the exact number is left open.
    QVERIFY(seen.size() < 1000u);
    QCOMPARE(seenWhenDone, 1000);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void JobTest::partialResultsKeepTheirOrderAndComeBeforeTheEnd() {
    // The second type is what the work passes to partial, here int.
    Job<int, int> job(QStringLiteral("streaming"), nullptr, nullptr);
    std::vector<int> parts;
    job.onPartial([&parts](int part) { parts.push_back(part); });
    std::size_t partsAtEnd = 0;
    QVERIFY(job.start(
        [](JobControl<int>& work) {
            for (int i = 0; i < 500; ++i) work.partial(i);
            return 500;
        },
        [&](JobOutcome<int>) { partsAtEnd = parts.size(); }));
    // QTRY_VERIFY keeps the event loop running until the condition holds or it times out.
    QTRY_VERIFY(!job.running());
    // All 500 parts were delivered before the end callback ran.
    QCOMPARE(partsAtEnd, 500u);
    for (int i = 0; i < 500; ++i) QCOMPARE(parts[static_cast<std::size_t>(i)], i);
}

void JobTest::cancelReachesTheWorkAndItsEndStillRuns() {
    Job<void> job(QStringLiteral("waiting"), nullptr, nullptr);
    std::atomic<bool> started{false};
    auto stoppedByToken = std::make_shared<std::atomic<bool>>(false);
    std::optional<JobOutcome<void>> end;
    QVERIFY(job.start(
        [&started, stoppedByToken](Control& work) {
            started = true;
            // The token is taken before cancel, so reading it afterwards shows cancel reaches the
            // std::stop_token too.
            const std::stop_token token = work.stopToken();
            while (!work.cancelled()) QThread::yieldCurrentThread();
            *stoppedByToken = token.stop_requested();
        },
        [&end](JobOutcome<void> outcome) { end = outcome; }));
    QTRY_VERIFY(started.load());
    QVERIFY(!job.cancelRequested());
    job.cancel();
    QVERIFY(job.cancelRequested());
    QTRY_VERIFY(end.has_value());
    QVERIFY(stoppedByToken->load());
    // The work returned: what it finished counts, and the end says it was cancelled.
    QVERIFY(end->ok());
    QVERIFY(end->cancelled);
}

void JobTest::aSecondStartWhileRunningIsRefused() {
    Job<void> job(QStringLiteral("one at a time"), nullptr, nullptr);
    std::atomic<bool> release{false};
    int ends = 0;
    QVERIFY(job.start([&release](Control&) {
        while (!release) QThread::yieldCurrentThread();
    }, [&ends](JobOutcome<void>) { ++ends; }));
    bool secondRan = false;
    // The refused start returns false; its work never runs and its end is never called.
    QVERIFY(!job.start([&secondRan](Control&) { secondRan = true; }, [&ends](JobOutcome<void>) { ++ends; }));
    release = true;
    QTRY_COMPARE(ends, 1);
    QVERIFY(!secondRan);
    // Once ended it starts again, with a fresh cancel state.
    QVERIFY(job.start([](Control& work) { QVERIFY(!work.cancelled()); }, [&ends](JobOutcome<void>) { ++ends; }));
    QTRY_COMPARE(ends, 2);
}

void JobTest::workThatThrowsReportsItsError() {
    Job<int> job(QStringLiteral("failing"), nullptr, nullptr);
    QSignalSpy finished(&job, &JobBase::finished);
    std::optional<JobOutcome<int>> end;
    // The explicit int return type makes the throwing lambda fit Job<int>.
    QVERIFY(job.start([](Control&) -> int { throw std::runtime_error("broken"); },
                      [&end](JobOutcome<int> outcome) { end = outcome; }));
    QVERIFY(finished.wait(10000));
    QVERIFY(end.has_value());
    QVERIFY(!end->ok());
    // The exception's message becomes the outcome's error.
    QCOMPARE(end->error, QStringLiteral("broken"));
    QVERIFY(!job.running());
}

void JobTest::finishedComesOnceWhenTheDoneStepStartsAnotherRun() {
    Job<void> job(QStringLiteral("twice"), nullptr, nullptr);
    QSignalSpy finished(&job, &JobBase::finished);
    int runs = 0;
    // A std::function lets the callback restart the job with itself, through the reference capture
    // of again.
    std::function<void(JobOutcome<void>)> again = [&](JobOutcome<void>) {
        ++runs;
        // Only the first end restarts, so there are exactly two runs.
        if (runs == 1) QVERIFY(job.start([](Control&) {}, again));
    };
    QVERIFY(job.start([](Control&) {}, again));
    QTRY_COMPARE(runs, 2);
    // One finished for two runs, since the done step started the second run.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!job.running());
}

void JobTest::destroyedWhileRunningWaitsForTheWork() {
    // Shared ownership keeps the flag alive beyond the block that owns the job, while the worker
    // writes it.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    JobTracker tracker;
    {
        Job<void> job(QStringLiteral("long"), &tracker, nullptr);
        std::atomic<bool> started{false};
        QVERIFY(job.start([&started, returned](Control& work) {
            started = true;
            while (!work.cancelled()) QThread::yieldCurrentThread();
            *returned = true;
        }));
        // Waits until the work is running, so the destructor meets running work rather than queued
        // work.
        QTRY_VERIFY(started.load());
    }
    // The destructor cancelled the work and waited until it returned.
    QVERIFY(returned->load());
    // The destroyed job no longer counts as running in the tracker.
    QVERIFY(tracker.idle());
}

void JobTest::destroyedBeforeItsWorkStartedNeverRunsIt() {
    // Every thread of the pool busy: the next job's work waits in the queue.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    std::atomic<bool> release{false};
    std::atomic<int> busy{0};
    std::vector<std::unique_ptr<Job<void>>> blockers;
    for (int i = 0; i < threads; ++i) {
        blockers.push_back(std::make_unique<Job<void>>(QStringLiteral("busy"), nullptr, nullptr));
        QVERIFY(blockers.back()->start([&](Control&) {
            ++busy;
            while (!release) QThread::yieldCurrentThread();
        }));
    }
    // All blockers running means every pool thread is taken.
    QTRY_COMPARE(busy.load(), threads);
    auto ran = std::make_shared<std::atomic<bool>>(false);
    {
        Job<void> queued(QStringLiteral("queued"), nullptr, nullptr);
        QVERIFY(queued.start([ran](Control&) { *ran = true; }));
        // Its owner goes first (as a window closes): the work must not run
        // now, in the owner's destruction, nor later.
    }
    // Checked right after destruction, while the pool is still full.
    QVERIFY(!ran->load());
    release = true;
    // release is set first because the blockers' work watches only release, and their destructors
    // wait for it to return.
    blockers.clear();
    // Once the pool drains, any queued work would have run, so this second check means it never
    // will.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(!ran->load());
}

// The tracker must list running jobs by name in start order, cancel both with cancelAll, and emit
// allFinished once.
void JobTest::theTrackerKnowsEveryRunningJobAndCancelsThemAll() {
    JobTracker tracker;
    Job<void> first(QStringLiteral("Searching"), &tracker, nullptr);
    Job<void> second(QStringLiteral("Indexing"), &tracker, nullptr);
    QSignalSpy all(&tracker, &JobTracker::allFinished);
    auto untilCancelled = [](Control& work) {
        while (!work.cancelled()) QThread::yieldCurrentThread();
    };
    QVERIFY(tracker.idle());
    QVERIFY(first.start(untilCancelled));
    QVERIFY(second.start(untilCancelled));
    QVERIFY(!tracker.idle());
    // Names come in the order the jobs started.
    QCOMPARE(tracker.runningNames(), (QStringList{QStringLiteral("Searching"), QStringLiteral("Indexing")}));
    tracker.cancelAll();
    QVERIFY(all.wait(10000));
    QVERIFY(tracker.idle());
    // allFinished fires once for both jobs, not once per job.
    QCOMPARE(all.count(), 1);
}

}  // namespace vx

QTEST_MAIN(vx::JobTest)
#include "JobTest.moc"
