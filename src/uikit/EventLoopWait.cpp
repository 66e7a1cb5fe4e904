/*
 * Runs a local event loop that a single-shot timer quits after the given milliseconds.
 */
#include "uikit/EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

namespace vx {

void WaitWithEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace vx
