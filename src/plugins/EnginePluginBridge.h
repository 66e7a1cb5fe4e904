#pragma once

#include "autosave/EngineHooks.h"
#include "plugins/PluginHost.h"

namespace vx {

// Hands the auto-save engine's notifications to the loaded plug-ins.
class EnginePluginBridge final : public EngineListenerHook {
public:
    explicit EnginePluginBridge(PluginHost& host) : m_host(host) {}
    void notify(bool startRecording, bool stopAndSave, const std::string& replayPath) override {
        m_host.statusChanged(startRecording, stopAndSave, replayPath);
    }

private:
    PluginHost& m_host;
};

}  // namespace vx
