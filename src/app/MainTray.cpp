/*
 * Creates the system tray icon and its context menu. It fills the tray fields of MainWindowActions
 * with five entries that start disabled, then a separator and "Close Vantrix". A plain click on
 * the icon (Trigger) emits restoreRequested. showEngineState keeps the tray icon and the toggle
 * entry's icon and text in step with the engine's on/off state.
 */
#include "app/MainTray.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/MainWindowActions.h"
#include "uikit/IconFactory.h"

namespace vx {

MainTray::MainTray(MainWindowActions& actions, QWidget* window)
    : QObject(window), m_actions(actions), m_menu(new QMenu(window)), m_icon(new QSystemTrayIcon(icons::trayIcon(false), this)) {
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    // Entries for windows that do not exist yet stay disabled.
    QAction** places[] = {&actions.trayEngineToggle, &actions.trayEngineWindow, &actions.trayUidDatabase,
                         &actions.trayFind, &actions.trayLibrary};
    // texts is parallel to places, so each text fills the action slot at the same index.
    const char* const texts[] = {"K.O.V.T. Disabled", "Open K.O.V.T. Options Window", "UID Database ", "Find...",
                                 "Library..."};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        *places[i] = m_menu->addAction(QString::fromLatin1(texts[i]));
        (*places[i])->setEnabled(false);
    }
    actions.trayEngineToggle->setObjectName(QStringLiteral("TrayEngineToggle"));
    actions.trayEngineToggle->setIcon(icons::engineState(false));
    m_menu->addSeparator();
    actions.trayClose = m_menu->addAction(QStringLiteral("Close Vantrix"));
    actions.trayClose->setObjectName(QStringLiteral("TrayClose"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // Only Trigger asks for the window; other activations, such as a context-menu request, are
        // left to Qt.
        if (r == QSystemTrayIcon::Trigger) emit restoreRequested();
    });
    // The icon stays hidden when there is no system tray, and MainWindow::idleTimeout reads that
    // visibility to choose between hiding and minimising.
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_icon->show();
}

void MainTray::showEngineState(bool on) {
    m_icon->setIcon(icons::trayIcon(on));
    m_actions.trayEngineToggle->setIcon(icons::engineState(on));
    m_actions.trayEngineToggle->setText(on ? QStringLiteral("K.O.V.T. Enabled") : QStringLiteral("K.O.V.T. Disabled"));
}

}  // namespace vx
