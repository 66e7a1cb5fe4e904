#include "uikit/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

void RestorePlacement(QWidget& window, const Settings& settings, const std::string& windowName) {
    const std::string section = keys::placementSection(windowName);
    if (!settings.get(BoolKey{section, "Saved", false})) return;
    const QRect current = window.normalGeometry();
    auto intKey = [&](const char* name, int fallback) { return settings.get(IntKey{section, name, fallback}); };
    QRect r(QPoint(intKey("Left", current.left()), intKey("Top", current.top())),
            QPoint(intKey("Right", current.right()), intKey("Bottom", current.bottom())));
    // A place on a screen that is gone comes back to the first one.
    if (QGuiApplication::screenAt(r.topLeft()) == nullptr) r.moveTopLeft(QPoint(0, 0));
    if (r.width() > 50 && r.height() > 50) window.setGeometry(r);
    if (settings.has(section, "Maximized") && settings.get(BoolKey{section, "Maximized", false})) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

bool SavePlacement(const QWidget& window, Settings& settings, const std::string& windowName) {
    const std::string section = keys::placementSection(windowName);
    const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    bool ok = settings.set(BoolKey{section, "Saved", true}, true);
    ok = settings.set(IntKey{section, "Left", 0}, r.left()) && ok;
    ok = settings.set(IntKey{section, "Top", 0}, r.top()) && ok;
    ok = settings.set(IntKey{section, "Right", 0}, r.right()) && ok;
    ok = settings.set(IntKey{section, "Bottom", 0}, r.bottom()) && ok;
    ok = settings.set(BoolKey{section, "Maximized", false}, window.isMaximized()) && ok;
    return ok;
}

}  // namespace vx
