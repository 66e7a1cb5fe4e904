#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace vx {

struct MainWindowActions;

// The program's tray icon and its menu (K.O.V.T. on/off and window, the UID
// database, Find, Library, Close); a click on the icon asks for the window.
class MainTray final : public QObject {
    Q_OBJECT

public:
    // Fills the tray menu's actions in.
    MainTray(MainWindowActions& actions, QWidget* window);

    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }
    void showEngineState(bool on);

signals:
    void restoreRequested();

private:
    MainWindowActions& m_actions;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
};

}  // namespace vx
