#include "platform/linux/X11Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <cstring>

#include "platform/linux/X11Keys.h"

namespace vx::platform {

namespace {

// Windows come and go while we look at them; a vanished window is not an error.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Sets the quiet error handler for one look at the window tree.
class QuietErrors final {
public:
    QuietErrors() : m_previous(XSetErrorHandler(&ignoreErrors)) {}
    ~QuietErrors() { XSetErrorHandler(m_previous); }

private:
    int (*m_previous)(Display*, XErrorEvent*);
};

constexpr int kTreeDepth = 4;  // root, frames, clients and their children

}  // namespace

struct X11Desktop::Connection {
    Display* display = nullptr;
    bool xtest = false;
    Atom netWmName = None;
    Atom utf8 = None;
    Atom netActive = None;

    std::string title(Window w) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(display, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr && type == utf8 && format == 8) {
            out.assign(reinterpret_cast<const char*>(data), count);
        }
        if (data != nullptr) XFree(data);
        if (!out.empty()) return out;
        char* name = nullptr;
        if (XFetchName(display, w, &name) != 0 && name != nullptr) {
            out = name;
            XFree(name);
        }
        return out;
    }

    bool findTitled(Window w, std::string_view wanted, int depth) const {
        if (title(w) == wanted) return true;
        if (depth >= kTreeDepth) return false;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &count) == 0) return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i) found = findTitled(children[i], wanted, depth + 1);
        if (children != nullptr) XFree(children);
        return found;
    }

    std::optional<WindowNames> names(Window w) const {
        XClassHint hint{};
        if (XGetClassHint(display, w, &hint) == 0) return std::nullopt;
        WindowNames n;
        if (hint.res_name != nullptr) n.instance = hint.res_name;
        if (hint.res_class != nullptr) n.className = hint.res_class;
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
        n.title = title(w);
        return n;
    }
};

std::unique_ptr<X11Desktop> X11Desktop::open() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    Display* display = XOpenDisplay(name);
    if (display == nullptr) return nullptr;
    auto c = std::make_unique<Connection>();
    c->display = display;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    c->xtest = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
    c->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    c->utf8 = XInternAtom(display, "UTF8_STRING", False);
    c->netActive = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(c)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

X11Desktop::~X11Desktop() {
    XCloseDisplay(m_x->display);
}

bool X11Desktop::windowTitled(std::string_view title) {
    const QuietErrors quiet;
    return m_x->findTitled(DefaultRootWindow(m_x->display), title, 0);
}

std::optional<X11Desktop::WindowNames> X11Desktop::activeWindow() {
    const QuietErrors quiet;
    Display* d = m_x->display;
    Window active = None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), m_x->netActive, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
        active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) XFree(data);
    if (active == None) {
        // No window manager that says: the focus itself.
        int revert = 0;
        XGetInputFocus(d, &active, &revert);
    }
    if (active == None || active == PointerRoot) return std::nullopt;
    // The focus may sit on a child of the client window, or on its frame.
    for (Window w = active; w != None;) {
        if (auto n = m_x->names(w)) return n;
        Window root = 0;
        Window parent = None;
        Window* children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &n) == 0) break;
        if (children != nullptr) XFree(children);
        if (parent == root) break;
        w = parent;
    }
    return std::nullopt;
}

bool X11Desktop::key(int virtualKey, bool down) {
    if (!m_x->xtest) return false;
    const auto keysym = KeysymOfVirtualKey(virtualKey);
    if (!keysym) return false;
    const KeyCode code = XKeysymToKeycode(m_x->display, *keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(m_x->display, code, down ? True : False, CurrentTime);
    XFlush(m_x->display);
    return true;
}

}  // namespace vx::platform
