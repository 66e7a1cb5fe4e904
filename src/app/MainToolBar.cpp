/*
 * Builds the main window's toolbar: eight text-only tools, an expanding spacer with Close at the
 * right end, and the Databases drop-down menu. Each action it creates is stored in the caller's
 * MainWindowActions so that other code can wire it by name. The constructor builds the menu first,
 * because the Databases tool needs it attached before showMenuArrow turns its button into a split
 * button with the shared arrow style. Menu actions are picked back out of the menu by position, so
 * the item order, separators included, must match the indices read afterwards.
 */
#include "app/MainToolBar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "app/MainWindowActions.h"
#include "uikit/MenuArrowStyle.h"

namespace vx {

MainToolBar::MainToolBar(MainWindowActions& actions, QWidget* parent)
    : QToolBar(QStringLiteral("Tools"), parent), m_arrowStyle(new MenuArrowStyle) {
    // The style is created without a parent in the initializer list; parenting it here means it is
    // deleted together with the toolbar.
    m_arrowStyle->setParent(this);
    setObjectName(QStringLiteral("MainToolBar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    buildDatabasesMenu(actions);
    // The main tools; each comes alive with the window it opens.
    QAction** places[] = {&actions.whois, &actions.find,   &actions.library, &actions.databases,
                         &actions.kovt,  &actions.update, &actions.help,    &actions.options};
    const char* const names[] = {"Whois", "Find", "Library", "Databases", "K.O.V.T.", "Update", "Help", "Options"};
    // names and places are parallel arrays, so entry i of names fills *places[i]; both must keep
    // the same order and the same length.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        QAction* a = addAction(QString::fromLatin1(names[i]));
        // Dots are stripped from the object name, so "K.O.V.T." becomes "ToolKOVT".
        a->setObjectName(QStringLiteral("Tool") + QString::fromLatin1(names[i]).remove(QLatin1Char('.')));
        a->setEnabled(false);
        *places[i] = a;
    }
    // A click opens the Database window, the arrow the menu.
    actions.databases->setEnabled(true);
    // The menu must be set before showMenuArrow, because the button's MenuButtonPopup mode opens
    // this menu from the arrow.
    actions.databases->setMenu(m_databasesMenu);
    showMenuArrow(actions.databases);
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer takes up all the spare width, which pushes Close to the far right.
    addWidget(spacer);
    actions.close = addAction(QStringLiteral("Close"));
    actions.close->setObjectName(QStringLiteral("ToolClose"));
}

void MainToolBar::buildDatabasesMenu(MainWindowActions& actions) {
    m_databasesMenu = new QMenu(QStringLiteral("Databases"), this);
    m_databasesMenu->setObjectName(QStringLiteral("DatabasesMenu"));
    struct Item {
        const char* text;
        const char* name;
        bool enabled;
    };
    // The web update and sharing come with their own windows; empty items
    // are separators.
    for (const Item& item : {Item{"Update from file...", "DbUpdateFromFile", true},
                             Item{"Update from folder...", "DbUpdateFromFolder", true},
                             Item{"Update MH Databases (web)", "DbUpdateWeb", false}, Item{nullptr, nullptr, false},
                             Item{"Optimize", "DbOptimize", true}, Item{nullptr, nullptr, false},
                             Item{"Share", "DbShare", false}, Item{nullptr, nullptr, false},
                             Item{"Import map previews", "ImportMapPreviews", true}}) {
        // An item with null text stands for a separator.
        if (item.text == nullptr) {
            m_databasesMenu->addSeparator();
            continue;
        }
        QAction* a = m_databasesMenu->addAction(QString::fromLatin1(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setEnabled(item.enabled);
    }
    // Separators count as actions in this list, so positions 3, 5 and 7 are separators and the
    // indices below skip them; adding or moving an item shifts these numbers.
    const QList<QAction*> items = m_databasesMenu->actions();
    actions.dbUpdateFromFile = items.at(0);
    actions.dbUpdateFromFolder = items.at(1);
    actions.dbUpdateWeb = items.at(2);
    actions.dbOptimize = items.at(4);
    actions.dbShare = items.at(6);
    actions.importMapPreviews = items.at(8);
}

void MainToolBar::showMenuArrow(QAction* action) {
    // widgetForAction gives no button for an action that is not on this toolbar, and such an
    // action is left unchanged.
    auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
    if (button == nullptr) return;
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setStyle(m_arrowStyle);
}

}  // namespace vx
