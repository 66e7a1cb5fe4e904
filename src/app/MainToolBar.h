#pragma once

#include <QToolBar>

class QMenu;

namespace vx {

class MenuArrowStyle;
struct MainWindowActions;

// The main window's tools along the top (Whois, Find, Library, Databases,
// K.O.V.T., Update, Help, Options ... Close) and the Databases menu behind
// its arrow. Each tool stays disabled until the window it opens is wired.
class MainToolBar final : public QToolBar {
    Q_OBJECT

public:
    // Fills the tools' and the Databases menu's actions in.
    MainToolBar(MainWindowActions& actions, QWidget* parent);

    QMenu* databasesMenu() const { return m_databasesMenu; }
    // A tool whose click does one thing and whose ▾ arrow opens its menu.
    void showMenuArrow(QAction* action);

private:
    void buildDatabasesMenu(MainWindowActions& actions);

    QMenu* m_databasesMenu = nullptr;
    MenuArrowStyle* m_arrowStyle = nullptr;
};

}  // namespace vx
