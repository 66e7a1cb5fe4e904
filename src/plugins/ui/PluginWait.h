#pragma once

#include <QObject>

#include <vector>

#include "plugins/PluginCalls.h"

class QEventLoop;

namespace vx {

// The plug-in calls of the program: a plug-in's wait runs the program's
// event loop (the window paints, timers fire, the engine polls) for that
// long; calls that arrive meanwhile are made after the waiting call returns,
// in order (see PluginCalls). The one place that waits on the GUI thread.
class PluginWait final : public QObject, public PluginCalls {
    Q_OBJECT

public:
    explicit PluginWait(QObject* parent = nullptr);
    ~PluginWait() override;

protected:
    void waitFor(std::uint32_t milliseconds) override;
    void endWaits() override;

private:
    std::vector<QEventLoop*> m_waits;
};

}  // namespace vx
