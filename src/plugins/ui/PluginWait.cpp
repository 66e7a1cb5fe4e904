/*
 * Each wait runs its own nested event loop until a single-shot timer quits it; m_waits lists the
 * loops still running, innermost last.
 */
#include "plugins/ui/PluginWait.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace vx {

PluginWait::PluginWait(QObject* parent) : QObject(parent) {}

PluginWait::~PluginWait() {
    endWaits();
}

void PluginWait::waitFor(std::uint32_t milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
    m_waits.push_back(&loop);
    loop.exec();
    m_waits.pop_back();
}

void PluginWait::endWaits() {
    // Each waitFor returns only once the loops nested inside it have returned.
    for (QEventLoop* loop : m_waits) loop->quit();
}

}  // namespace vx
