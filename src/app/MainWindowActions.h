#pragma once

class QAction;

namespace vx {

// The main window's actions by name, for whoever wires a window to them:
// the tools along the top, the Databases menu and the tray menu. An action
// for a window that does not exist yet stays disabled until it is wired.
struct MainWindowActions {
    // The tools, left to right (the Databases tool opens the Database
    // window; its arrow, the menu).
    QAction* whois = nullptr;
    QAction* find = nullptr;
    QAction* library = nullptr;
    QAction* databases = nullptr;
    QAction* kovt = nullptr;
    QAction* update = nullptr;
    QAction* help = nullptr;
    QAction* options = nullptr;
    QAction* close = nullptr;
    // The Databases menu.
    QAction* dbUpdateFromFile = nullptr;
    QAction* dbUpdateFromFolder = nullptr;
    QAction* dbUpdateWeb = nullptr;
    QAction* dbOptimize = nullptr;
    QAction* dbShare = nullptr;
    QAction* importMapPreviews = nullptr;
    // The tray menu.
    QAction* trayEngineToggle = nullptr;  // "K.O.V.T. Disabled" / "K.O.V.T. Enabled"
    QAction* trayEngineWindow = nullptr;  // "Open K.O.V.T. Options Window"
    QAction* trayUidDatabase = nullptr;   // "UID Database "
    QAction* trayFind = nullptr;          // "Find..."
    QAction* trayLibrary = nullptr;       // "Library..."
    QAction* trayClose = nullptr;         // "Close Vantrix"
};

}  // namespace vx
