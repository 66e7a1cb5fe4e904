/*
 * Adds the row commands to the player grid's context menu and wires them to the shown replay. Each
 * action calls the m_row callback when it is triggered. ShownReplay turns that row into a name,
 * UID or whois value. update sets which actions are enabled from ShownReplay::commands for a given
 * row. The main window's whois action triggers the menu's Whois action, and update enables or
 * disables both together.
 */
#include "app/PlayerRowMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/PlayerGridModel.h"
#include "databases/UidAddress.h"
#include "replays/GameCatalogue.h"
#include "replays/ShownReplay.h"
#include "uikit/QtText.h"

namespace vx {

PlayerRowMenu::PlayerRowMenu(AppServices& services, MainWindow& window, const ShownReplay& shown,
                             std::function<int()> currentRow)
    : QObject(&window), m_services(services), m_window(window), m_shown(shown), m_row(std::move(currentRow)) {
    QMenu* menu = window.gridMenu();
    // Adding to the special list is only signalled. The dialog and the database change are left to
    // the receiver.
    m_addSpecial = menu->addAction(QStringLiteral("Add Selected PLayer To Special List..."), this,
                                   &PlayerRowMenu::addSpecialRequested);
    m_copyName = menu->addAction(QStringLiteral("Copy Name"), this, [this] {
        const std::string& name = m_shown.name(m_row());
        // An empty name leaves the clipboard unchanged.
        if (!name.empty()) QGuiApplication::clipboard()->setText(qs(name));
    });
    m_copyName->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    m_copyUid = menu->addAction(QStringLiteral("Copy UID"), this, [this] {
        // Copies the UID only while the grid shows a replay. Here an empty UID is still copied.
        if (m_window.playerGridModel()->filled()) QGuiApplication::clipboard()->setText(qs(m_shown.uid(m_row())));
    });
    m_copyIp = menu->addAction(QStringLiteral("Copy IP address"), this, [this] {
        const std::string& uid = m_shown.uid(m_row());
        if (!uid.empty()) QGuiApplication::clipboard()->setText(qs(UidToDottedAddress(uid)));
    });
    m_copyIp->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // The IP action stays hidden unless the dominos switch is on.
    m_copyIp->setVisible(services.switches.dominos);
    menu->addSeparator();
    m_whois = menu->addAction(QStringLiteral("Whois"), this, [this] {
        const int game = m_shown.game;
        const std::string& value = m_shown.whoisValue(m_row(), m_services.games[game]);
        if (!value.empty()) emit whoisRequested(game, qs(value));
    });
    menu->addAction(QStringLiteral("Apply Whois to another IP or UID..."), this,
                    [this] { emit customWhoisRequested(); });
    // Whois stays disabled until the first update gives it a row.
    m_whois->setEnabled(false);
    connect(window.actions().whois, &QAction::triggered, m_whois, &QAction::trigger);
    // Together with addActions on the grid, this makes Ctrl+C and Ctrl+S work only while the grid
    // or one of its children has focus.
    for (QAction* a : menu->actions()) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window.playerGrid()->addActions({m_copyName, m_copyIp});
}

void PlayerRowMenu::setIdCaption(const QString& caption) {
    // Only the id word changes, so the action always reads "Copy" followed by the caption.
    m_copyUid->setText(QStringLiteral("Copy ") + caption);
}

void PlayerRowMenu::update(int row) {
    // One call decides every action, given the row, the game's catalogue entry and whether the
    // grid shows a replay.
    const RowCommands c = m_shown.commands(row, m_services.games[m_shown.game], m_window.playerGridModel()->filled());
    m_copyUid->setEnabled(c.copyUid);
    m_addSpecial->setEnabled(c.addSpecial);
    m_copyName->setEnabled(c.copyName);
    m_copyIp->setEnabled(c.copyAddress);
    m_whois->setEnabled(c.whois);
    m_window.actions().whois->setEnabled(c.whois);
}

}  // namespace vx
