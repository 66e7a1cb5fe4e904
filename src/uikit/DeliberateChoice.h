#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vx {

// Hands on a menu's choice only when the user made it inside the menu: a
// click that began on the open menu, or a key pressed while it was open.
// The release of the click that opened the menu (over its first item, say,
// when the menu opens over its button) chooses nothing and leaves the menu
// open.
class DeliberateChoice final : public QObject {
    Q_OBJECT

public:
    explicit DeliberateChoice(QMenu& menu);

signals:
    void chosen(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_armed = false;
};

}  // namespace vx
