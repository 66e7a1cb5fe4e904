/*
 * Adapts Qt timers to the engine's timer hook. The poll timer calls poll() and the confirmation
 * timer calls confirmationExpired() on the engine given to setEngine. Both are ignored while no
 * engine is set, and after() runs a single step later on the event loop.
 */
#include "autosave/ui/QtEngineTimers.h"

#include <QTimer>

#include "autosave/AutoSaveEngine.h"

namespace vx {

QtEngineTimers::QtEngineTimers(QObject* parent)
    : QObject(parent), m_poll(new QTimer(this)), m_confirmation(new QTimer(this)) {
    m_poll->setObjectName(QStringLiteral("Timer1"));
    m_confirmation->setObjectName(QStringLiteral("ConfirmationTimer"));
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_engine != nullptr) m_engine->poll();
    });
    connect(m_confirmation, &QTimer::timeout, this, [this] {
        if (m_engine != nullptr) m_engine->confirmationExpired();
    });
}

void QtEngineTimers::startPoll(int intervalMs) {
    // Intervals below 1 ms become 1, so a zero or negative interval still polls.
    m_poll->start(std::max(1, intervalMs));
}

void QtEngineTimers::stopPoll() {
    m_poll->stop();
}

bool QtEngineTimers::pollRunning() const {
    return m_poll->isActive();
}

void QtEngineTimers::startConfirmation(int intervalMs) {
    m_confirmationOpen = true;
    // Stopping first means that calling this again restarts the window from now.
    m_confirmation->stop();
    // No time given: open until the replay is saved or the engine stops.
    if (intervalMs > 0) m_confirmation->start(intervalMs);
}

void QtEngineTimers::stopConfirmation() {
    m_confirmationOpen = false;
    m_confirmation->stop();
}

bool QtEngineTimers::confirmationRunning() const {
    return m_confirmationOpen;
}

void QtEngineTimers::after(int ms, std::function<void()> step) {
    // A negative delay becomes 0. The step is dropped if this object is destroyed first.
    QTimer::singleShot(std::max(0, ms), this, std::move(step));
}

}  // namespace vx
