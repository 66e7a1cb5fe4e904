// The plug-in calls of the program: a plug-in's wait keeps the program
// running, calls that come meanwhile are made after the waiting one in
// order, and a stop ends the waits at once.
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "plugins/ui/PluginWait.h"

namespace vx {

namespace {

// A widget that counts its paints.
class Canvas final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), paints % 2 ? Qt::white : Qt::gray);
    }
};

}  // namespace

class PluginWaitTest : public QObject {
    Q_OBJECT

private slots:
    void aFiveSecondWaitKeepsTheProgramPaintingAndAnswering();
    void callsThatComeDuringAWaitAreMadeAfterItInOrder();
    void aStopEndsTheWaitsAndTheCloseFollowsTheCallsReturn();
};

void PluginWaitTest::aFiveSecondWaitKeepsTheProgramPaintingAndAnswering() {
    PluginWait calls;
    Canvas canvas;
    canvas.resize(50, 50);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, &canvas, [&] {
        ++ticks;
        canvas.update();
    });
    timer.start();
    const int paintsBefore = canvas.paints;
    QElapsedTimer clock;
    clock.start();
    calls.submit([&] { calls.wait(5000); });
    QVERIFY(clock.elapsed() >= 4700);  // a coarse timer may end up to 5 % early
    // A timer every 50 ms kept firing, and the window kept painting.
    QVERIFY2(ticks >= 60, qPrintable(QString::number(ticks)));
    QVERIFY(canvas.paints - paintsBefore >= 30);
    QVERIFY(!calls.inCall());
}

void PluginWaitTest::callsThatComeDuringAWaitAreMadeAfterItInOrder() {
    PluginWait calls;
    QStringList log;
    QTimer::singleShot(20, [&] {
        calls.submit([&] { log << QStringLiteral("second"); });
        calls.submit([&] { log << QStringLiteral("third"); });
        log << QStringLiteral("queued during the wait");
    });
    calls.submit([&] {
        log << QStringLiteral("first starts");
        calls.wait(200);
        log << QStringLiteral("first ends");
    });
    QCOMPARE(log, (QStringList{QStringLiteral("first starts"), QStringLiteral("queued during the wait"),
                               QStringLiteral("first ends"), QStringLiteral("second"), QStringLiteral("third")}));
}

void PluginWaitTest::aStopEndsTheWaitsAndTheCloseFollowsTheCallsReturn() {
    PluginWait calls;
    QStringList log;
    QTimer::singleShot(50, [&] {
        // The close request: waits end, nothing queued is made, the close
        // comes once the call has returned.
        calls.submit([&] { log << QStringLiteral("dropped"); });
        calls.stop();
        calls.whenIdle([&] { log << QStringLiteral("closed"); });
    });
    QElapsedTimer clock;
    clock.start();
    calls.submit([&] {
        calls.wait(5000);
        log << QStringLiteral("woke");
        // A plug-in that waits again in a loop is not held up either.
        for (int i = 0; i < 100; ++i) calls.wait(1000);
        log << QStringLiteral("returns");
    });
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(log, (QStringList{QStringLiteral("woke"), QStringLiteral("returns"), QStringLiteral("closed")}));
    // Later calls are not made at all.
    calls.submit([&] { log << QStringLiteral("late"); });
    QCOMPARE(log.size(), 3);
}

}  // namespace vx

QTEST_MAIN(vx::PluginWaitTest)
#include "PluginWaitTest.moc"
