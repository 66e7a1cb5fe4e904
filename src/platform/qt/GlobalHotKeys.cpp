#include "platform/qt/GlobalHotKeys.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include "platform/qt/HotKeyWord.h"

namespace vx::platform {

namespace {

struct X11 {
    Display* display = nullptr;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

X11 x11() {
    X11 out;
    auto* native = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (native == nullptr) return out;
    out.display = native->display();
    out.connection = native->connection();
    if (out.connection != nullptr) {
        const xcb_setup_t* setup = xcb_get_setup(out.connection);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        if (it.rem > 0) out.root = it.data->root;
    }
    return out;
}

// Caps Lock and Num Lock must not stop a hot key: each grab is made with
// every combination of the two.
constexpr unsigned kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr unsigned kUsedMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

}  // namespace

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent) {
    if (available()) qGuiApp->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    for (const auto& [id, g] : m_keys) grab(g, false);
    if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

bool GlobalHotKeys::available() const {
    const X11 x = x11();
    return x.connection != nullptr && x.display != nullptr && x.root != 0;
}

bool GlobalHotKeys::grab(const Grab& g, bool on) {
    const X11 x = x11();
    if (x.connection == nullptr) return false;
    bool ok = true;
    for (unsigned lock : kLockMasks) {
        const auto mods = static_cast<uint16_t>(g.modifiers | lock);
        const auto key = static_cast<xcb_keycode_t>(g.keycode);
        xcb_void_cookie_t cookie =
            on ? xcb_grab_key_checked(x.connection, 1, x.root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
               : xcb_ungrab_key_checked(x.connection, key, x.root, mods);
        if (xcb_generic_error_t* error = xcb_request_check(x.connection, cookie)) {
            ok = false;
            free(error);
        }
    }
    return ok;
}

GlobalHotKeys::Result GlobalHotKeys::registerKey(int id, int word) {
    if (!available()) return Result::Unsupported;
    if (isRegistered(id)) unregisterKey(id);
    const auto keysym = HotKeyWord::keysymOf(HotKeyWord::keyOf(word));
    if (!keysym) return Result::InvalidKey;
    const X11 x = x11();
    Grab g;
    g.keycode = XKeysymToKeycode(x.display, *keysym);
    if (g.keycode == 0) return Result::InvalidKey;
    if (word & HotKeyWord::kShift) g.modifiers |= XCB_MOD_MASK_SHIFT;
    if (word & HotKeyWord::kCtrl) g.modifiers |= XCB_MOD_MASK_CONTROL;
    if (word & HotKeyWord::kAlt) g.modifiers |= XCB_MOD_MASK_1;
    if (!grab(g, true)) {
        // Another program holds it: undo the part that may have been taken.
        grab(g, false);
        return Result::InUse;
    }
    m_keys[id] = g;
    return Result::Registered;
}

bool GlobalHotKeys::unregisterKey(int id) {
    const auto it = m_keys.find(id);
    if (it == m_keys.end()) return false;
    const bool ok = grab(it->second, false);
    m_keys.erase(it);
    return ok;
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || m_keys.empty()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const unsigned mods = press->state & kUsedMasks;
    for (const auto& [id, g] : m_keys) {
        if (g.keycode == press->detail && g.modifiers == mods) {
            emit activated(id);
            return true;
        }
    }
    return false;
}

}  // namespace vx::platform
