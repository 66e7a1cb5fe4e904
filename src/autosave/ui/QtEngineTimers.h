#pragma once

#include <QObject>

#include "autosave/EngineHooks.h"

class QTimer;

namespace vx {

class AutoSaveEngine;

// The engine's poll timer, confirmation window and one-shot steps on the
// event loop.
class QtEngineTimers final : public QObject, public EngineTimersHook {
    Q_OBJECT

public:
    explicit QtEngineTimers(QObject* parent = nullptr);
    void setEngine(AutoSaveEngine* engine) { m_engine = engine; }

    void startPoll(int intervalMs) override;
    void stopPoll() override;
    bool pollRunning() const override;
    void startConfirmation(int intervalMs) override;
    void stopConfirmation() override;
    bool confirmationRunning() const override;
    void after(int ms, std::function<void()> step) override;

    QTimer* pollTimer() const { return m_poll; }
    QTimer* confirmationTimer() const { return m_confirmation; }

private:
    AutoSaveEngine* m_engine = nullptr;
    QTimer* m_poll;
    QTimer* m_confirmation;
    bool m_confirmationOpen = false;  // running, also with no end
};

}  // namespace vx
