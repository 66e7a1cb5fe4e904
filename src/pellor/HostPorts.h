/*
 * Adapts the plug-in host's function table to Pellor's clock and status ports.
 */
#pragma once

#include "pellor/PellorPorts.h"
#include "plugins/VantrixPlugin.h"

namespace vx::pellor {

// Pellor's page and waits through the host's function table.
class HostPorts final : public ClockPort, public StatusPort {
public:
    explicit HostPorts(VxHost* host) : m_host(host) {}

    void wait(int milliseconds) override;
    bool addPage(const std::string& caption, const std::string& tabCaption, int tabIcon) override;
    void setDescription(const std::string& text) override;
    void setStatus(const std::string& text, std::uint32_t colourBgr) override;
    void error(const std::string& text) override;

private:
    // Used by every call without a check, so the host must stay valid while these ports are in
    // use.
    VxHost* m_host;
};

}  // namespace vx::pellor
