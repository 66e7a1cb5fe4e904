/*
 * Stores a window's normal geometry as four edge coordinates plus a maximised flag, and places
 * tool windows on their first show. The dynamic property kPlaced marks a window whose place has
 * been set, either by a restored geometry or by a first centring. This lets ShowInFront centre a
 * window only once and leave a restored place alone, provided RestorePlacement runs first.
 */
#include "uikit/WindowPlacement.h"

#include <QGuiApplication>
#include <QVariant>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace {
constexpr const char* kPlaced = "vxPlaced";
}

void RestorePlacement(QWidget& window, const Settings& settings, const std::string& windowName) {
    const std::string section = keys::placementSection(windowName);
    // When nothing was saved, the window is left as it is and stays unmarked.
    if (!settings.get(BoolKey{section, "Saved", false})) return;
    const QRect current = window.normalGeometry();
    // Any missing edge falls back to the same edge of the window's current normal geometry.
    auto intKey = [&](const char* name, int fallback) { return settings.get(IntKey{section, name, fallback}); };
    // QRect edges are inclusive: Left 100 and Right 699 give a width of 600.
    QRect r(QPoint(intKey("Left", current.left()), intKey("Top", current.top())),
            QPoint(intKey("Right", current.right()), intKey("Bottom", current.bottom())));
    // A place on a screen that is gone comes back to the first one.
    if (QGuiApplication::screenAt(r.topLeft()) == nullptr) r.moveTopLeft(QPoint(0, 0));
    // A rectangle of 50 pixels or less in either direction is ignored and the window is not
    // marked, so ShowInFront will still centre it.
    if (r.width() > 50 && r.height() > 50) {
        window.setGeometry(r);
        window.setProperty(kPlaced, true);
    }
    // Maximised is set after the geometry, so un-maximising returns to the restored rectangle.
    if (settings.has(section, "Maximized") && settings.get(BoolKey{section, "Maximized", false})) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

bool SavePlacement(const QWidget& window, Settings& settings, const std::string& windowName) {
    const std::string section = keys::placementSection(windowName);
    const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    // Every key is still written after a failure; since set is called before && ok, ok records
    // whether any write failed.
    bool ok = settings.set(BoolKey{section, "Saved", true}, true);
    ok = settings.set(IntKey{section, "Left", 0}, r.left()) && ok;
    ok = settings.set(IntKey{section, "Top", 0}, r.top()) && ok;
    ok = settings.set(IntKey{section, "Right", 0}, r.right()) && ok;
    ok = settings.set(IntKey{section, "Bottom", 0}, r.bottom()) && ok;
    ok = settings.set(BoolKey{section, "Maximized", false}, window.isMaximized()) && ok;
    return ok;
}

void CentreOver(QWidget& window, const QWidget* over) {
    QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QRect target = over != nullptr && over->isVisible() ? over->frameGeometry() : area;
    QRect r(QPoint(0, 0), window.size());
    r.moveCenter(target.center());
    // Inside the screen: the title bar stays reachable.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width())));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height())));
    window.move(r.topLeft());
}

void ShowInFront(QWidget& window) {
    if (!window.property(kPlaced).toBool()) {
        const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
        // The size the first show would give it (as show() does for a
        // window never resized).
        if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
        // With no owner the window is centred on the primary screen's available area.
        CentreOver(window, owner);
        window.setProperty(kPlaced, true);
    }
    // A minimised window is restored first so that raise and activate act on a visible window.
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace vx
