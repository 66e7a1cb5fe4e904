// The job facility: work off the GUI thread, its progress and its end back
// on the GUI thread, cancel seen by the work.
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "uikit/Job.h"

namespace vx {

class JobTest : public QObject {
    Q_OBJECT

private slots:
    void progressAndTheEndArriveOnTheGuiThreadInOrder();
    void cancelReachesTheWorkAndItsEndStillRuns();
    void aSecondStartWhileRunningIsRefused();
    void workThatThrowsStillEnds();
    void destroyedWhileRunningWaitsForTheWork();
};

void JobTest::progressAndTheEndArriveOnTheGuiThreadInOrder() {
    Job job;
    QThread* gui = QThread::currentThread();
    std::atomic<QThread*> workThread{nullptr};
    std::vector<int> seen;
    bool progressOnGui = true;
    connect(&job, &Job::progressed, this, [&](int done, int total, const QString& text) {
        progressOnGui = progressOnGui && QThread::currentThread() == gui;
        QCOMPARE(total, 1000);
        QCOMPARE(text, QStringLiteral("step"));
        seen.push_back(done);
    });
    auto result = std::make_shared<int>(0);
    bool doneOnGui = false;
    int seenWhenDone = -1;
    QSignalSpy finished(&job, &Job::finished);
    QVERIFY(job.start(
        [&workThread, result](WorkControl& work) {
            workThread = QThread::currentThread();
            for (int i = 1; i <= 1000; ++i) work.progress(static_cast<std::size_t>(i), 1000, "step");
            *result = 42;
        },
        [&] {
            doneOnGui = QThread::currentThread() == gui;
            seenWhenDone = seen.empty() ? -1 : seen.back();
        }));
    QVERIFY(job.running());
    QVERIFY(finished.wait(10000));
    QVERIFY(!job.running());
    QVERIFY(workThread.load() != gui);
    QVERIFY(doneOnGui);
    QVERIFY(progressOnGui);
    QCOMPARE(*result, 42);
    // A fast loop is thinned out, but the end of the count always arrives,
    // and before the job's end.
    QVERIFY(!seen.empty());
    QVERIFY(seen.size() < 1000u);
    QCOMPARE(seenWhenDone, 1000);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
}

void JobTest::cancelReachesTheWorkAndItsEndStillRuns() {
    Job job;
    std::atomic<bool> started{false};
    auto stoppedByToken = std::make_shared<std::atomic<bool>>(false);
    bool done = false;
    QVERIFY(job.start(
        [&started, stoppedByToken](WorkControl& work) {
            started = true;
            const std::stop_token token = work.stopToken();
            while (!work.cancelled()) QThread::yieldCurrentThread();
            *stoppedByToken = token.stop_requested();
        },
        [&done] { done = true; }));
    QTRY_VERIFY(started.load());
    QVERIFY(!job.cancelRequested());
    job.cancel();
    QVERIFY(job.cancelRequested());
    QTRY_VERIFY(done);
    QVERIFY(stoppedByToken->load());
}

void JobTest::aSecondStartWhileRunningIsRefused() {
    Job job;
    std::atomic<bool> release{false};
    int ends = 0;
    QVERIFY(job.start([&release](WorkControl&) {
        while (!release) QThread::yieldCurrentThread();
    }, [&ends] { ++ends; }));
    bool secondRan = false;
    QVERIFY(!job.start([&secondRan](WorkControl&) { secondRan = true; }, [&ends] { ++ends; }));
    release = true;
    QTRY_COMPARE(ends, 1);
    QVERIFY(!secondRan);
    // Once ended it starts again, with a fresh cancel state.
    QVERIFY(job.start([](WorkControl& work) { QVERIFY(!work.cancelled()); }, [&ends] { ++ends; }));
    QTRY_COMPARE(ends, 2);
}

void JobTest::workThatThrowsStillEnds() {
    Job job;
    QSignalSpy finished(&job, &Job::finished);
    bool done = false;
    QVERIFY(job.start([](WorkControl&) { throw std::runtime_error("broken"); }, [&done] { done = true; }));
    QVERIFY(finished.wait(10000));
    QVERIFY(done);
    QVERIFY(!job.running());
}

void JobTest::destroyedWhileRunningWaitsForTheWork() {
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    {
        Job job;
        std::atomic<bool> started{false};
        QVERIFY(job.start([&started, returned](WorkControl& work) {
            started = true;
            while (!work.cancelled()) QThread::yieldCurrentThread();
            *returned = true;
        }));
        QTRY_VERIFY(started.load());
    }
    // The destructor cancelled the work and waited until it returned.
    QVERIFY(returned->load());
}

}  // namespace vx

QTEST_MAIN(vx::JobTest)
#include "JobTest.moc"
