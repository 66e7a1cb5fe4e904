/*
 * Implements the desktop port over one X11 connection opened at construction. When no display
 * opens, the pointer stays null: every query answers false and key presses are dropped.
 */
#include "pellor/X11GameDesktop.h"

#include "core/Text.h"
#include "pellor/GameWindows.h"

namespace vx::pellor {

namespace {

constexpr const char* kCaptureTitle = "GameCam";

}  // namespace

X11GameDesktop::X11GameDesktop() : m_x(platform::X11Desktop::open()) {}

bool X11GameDesktop::captureWindowExists() {
    return m_x != nullptr && m_x->windowTitled(kCaptureTitle);
}

bool X11GameDesktop::gameWindowInFront() {
    if (m_x == nullptr) return false;
    const auto active = m_x->activeWindow();
    if (!active) return false;
    // The active window counts as the game's when its instance or class name equals a listed name,
    // ignoring case.
    for (const std::string_view name : kGameWindowClasses) {
        if (text::iequals(active->instance, name) || text::iequals(active->className, name)) return true;
    }
    return false;
}

void X11GameDesktop::key(int virtualKey, bool down) {
    if (m_x != nullptr) m_x->key(virtualKey, down);
}

}  // namespace vx::pellor
