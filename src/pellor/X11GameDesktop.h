#pragma once

#include <memory>

#include "pellor/PellorPorts.h"
#include "platform/linux/X11Desktop.h"

namespace vx::pellor {

// The desktop port on X11: the capture program's window by its title, the
// game's window in front by its class.
class X11GameDesktop final : public DesktopPort {
public:
    X11GameDesktop();
    bool available() const override { return m_x != nullptr; }
    bool captureWindowExists() override;
    bool gameWindowInFront() override;
    void key(int virtualKey, bool down) override;

private:
    std::unique_ptr<platform::X11Desktop> m_x;
};

}  // namespace vx::pellor
