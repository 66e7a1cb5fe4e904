/*
 * Filters a menu's input events, arming it on a press made inside the open menu and swallowing the
 * release of the click that opened it. Its triggered handler passes on only the choices made while
 * armed.
 */
#include "uikit/DeliberateChoice.h"

#include <QEvent>
#include <QMenu>

namespace vx {

DeliberateChoice::DeliberateChoice(QMenu& menu) : QObject(&menu) {
    menu.installEventFilter(this);
    // Disarmed on each opening, so a press from an earlier opening never counts.
    connect(&menu, &QMenu::aboutToShow, this, [this] { m_armed = false; });
    connect(&menu, &QMenu::triggered, this, [this](QAction* action) {
        const bool deliberate = m_armed;
        m_armed = false;
        if (deliberate) emit chosen(action);
    });
}

bool DeliberateChoice::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress) {
        m_armed = true;
    } else if (type == QEvent::MouseButtonRelease && !m_armed) {
        // The end of the click that opened the menu: the menu stays open.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vx
