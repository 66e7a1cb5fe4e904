/*
 * Builds the main window's tool windows (find, options, database, web update, the site and help
 * links, library) once in the constructor and wires the menu actions, tray actions and replay view
 * signals to them. The open methods reload a window's data before bringing it to the front. The
 * find and library windows pass a replay back through showReplay, which points the file browser at
 * its folder and selects it, and the replay view then shows it. The DatabaseController's job
 * signals keep the database window read-only while a job runs and reload it when tables change.
 */
#include "app/ToolWindows.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <array>
#include <filesystem>
#include <set>

#include "app/AppServices.h"
#include "app/EngineParts.h"
#include "app/InfoPanel.h"
#include "app/MainWindow.h"
#include "app/ReplayBrowser.h"
#include "app/ReplayView.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "databases/ui/DatabaseController.h"
#include "databases/ui/DatabaseWindow.h"
#include "databases/ui/WebUpdateWindow.h"
#include "databases/DatabaseTable.h"
#include "databases/PlayerDatabases.h"
#include "library/ui/LibraryWindow.h"
#include "core/Text.h"
#include "options/ui/OptionsWindow.h"
#include "platform/qt/HttpClient.h"
#include "search/ui/FindWindow.h"
#include "settings/ProgramFiles.h"
#include "uikit/WindowPlacement.h"
#include "uikit/JobTracker.h"
#include "uikit/QtText.h"
#include "uikit/WebPageWindow.h"
#include "updater/ui/SiteController.h"

namespace vx {

ToolWindows::ToolWindows(AppServices& services, MainWindow& window, ToolWindowParts parts)
    : QObject(&window), m_services(services), m_window(window), m_parts(std::move(parts)) {
    createFindWindow();
    createOptionsWindow();
    createDatabaseWindow();
    createSiteController();
    createLibraryWindow();
}

void ToolWindows::createFindWindow() {
    AppServices& s = m_services;
    m_findWindow = new FindWindow(
        FindWindowContext{s.games, s.settings, std::filesystem::path(s.programFolder) / files::kMaps, *s.messages,
                          s.trash, s.jobs.get()},
        &m_window);
    // The Window flag makes the find window a top-level window, though the main window is its
    // parent.
    m_findWindow->setWindowFlag(Qt::Window);
    // The menu action and the tray action are both enabled and open the same window.
    for (QAction* find : {m_window.actions().find, m_window.actions().trayFind}) {
        find->setEnabled(true);
        connect(find, &QAction::triggered, this, &ToolWindows::openFind);
    }
    // A card's replay in the main window: its folder in the tree, the file
    // selected, and the window in front a moment later.
    connect(m_findWindow, &FindWindow::showReplayRequested, this, &ToolWindows::showReplay);
}

void ToolWindows::createOptionsWindow() {
    AppServices& s = m_services;
    m_optionsWindow = new OptionsWindow(
        OptionsWindowContext{s.prefs, s.settings, s.games, *s.messages, &m_parts.sounds, m_parts.writeAssociation,
                             m_parts.clearAssociation,
                             [this](bool on) { m_window.setIdleTimerEnabled(on); }},
        &m_window);
    m_optionsWindow->setWindowFlag(Qt::Tool);
    // Ticking a game's databases in the options is passed straight to the controller.
    connect(m_optionsWindow, &OptionsWindow::databaseTickChanged, &m_parts.databases,
            &DatabaseController::setGameTicked);
    QAction* options = m_window.actions().options;
    options->setEnabled(true);
    // The options action and the autosave window's sound request both open the Sounds page.
    connect(options, &QAction::triggered, this, [this] { openOptions(OptionsWindow::Sounds); });
    connect(&m_parts.engine.window(), &AutoSaveWindow::configureSoundRequested, this,
            [this] { openOptions(OptionsWindow::Sounds); });
}

void ToolWindows::createDatabaseWindow() {
    AppServices& s = m_services;
    m_databaseWindow = new DatabaseWindow(
        DatabaseWindowContext{*s.databases, s.settings, s.messages,
                              [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
                              [] { QApplication::beep(); },
                              [this](const QString& url, const QString& caption) {
                                  // Each whois request opens a new page window parented to the
                                  // main window; links clicked in it open in the system browser.
                                  auto* whois = new WebPageWindow(
                                      caption, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); },
                                      &m_window);
                                  whois->load(url);
                                  ShowInFront(*whois);
                              }},
        &m_window);
    connect(m_window.actions().databases, &QAction::triggered, this,
            [this] { openDatabaseWindow(m_services.prefs->curGame); });
    m_window.actions().trayUidDatabase->setEnabled(true);
    connect(m_window.actions().trayUidDatabase, &QAction::triggered, this,
            [this] { openDatabaseWindow(m_services.prefs->curGame); });
    connect(&m_parts.databases, &DatabaseController::jobRunning, m_databaseWindow,
            [this](bool running) { m_databaseWindow->setEditable(!running); });
    connect(&m_parts.databases, &DatabaseController::tablesChanged, m_databaseWindow, &DatabaseWindow::reloadGame);

    // The HTTP client is owned by this object, so it lives as long as the tool windows.
    auto* client = new platform::HttpClient(this);
    m_webUpdateWindow = new WebUpdateWindow(
        WebUpdateContext{*s.databases, s.settings, s.messages, [] { QApplication::beep(); },
                         [this](DatabaseJob job) { m_parts.databases.run(std::move(job)); },
                         [&s](int game) { return s.listsOffNotice(game); }, s.jobs.get()},
        client, &m_window);
    m_window.actions().dbUpdateWeb->setEnabled(true);
    connect(m_window.actions().dbUpdateWeb, &QAction::triggered, this, [this] {
        ShowInFront(*m_webUpdateWindow);
    });
    // When an update finishes, the database window reloads every game's tables.
    connect(m_webUpdateWindow, &WebUpdateWindow::finished, m_databaseWindow, &DatabaseWindow::reloadAll);
    connect(&m_parts.view, &ReplayView::locateName, this, [this](const QString& name, int type, const QString& uid) {
        m_databaseWindow->reloadAll();
        m_databaseWindow->updateEnabledPages();
        // The game comes from the replay on screen, not from the current game in the preferences.
        m_databaseWindow->locateName(m_parts.view.shownReplay().summary.Game, type, name, uid);
    });
    connect(&m_parts.view, &ReplayView::whoisRequested, m_databaseWindow, &DatabaseWindow::whoisLookup);
    connect(&m_parts.view, &ReplayView::customWhoisRequested, m_databaseWindow, &DatabaseWindow::customWhois);
}

void ToolWindows::createSiteController() {
    AppServices& s = m_services;
    m_site = new SiteController(
        SiteControllerContext{s.settings, s.prefs, s.system.registry(), *s.messages, s.programFolder, s.version, &m_window,
                              [this](const QString& text) { m_window.setMessagePanel(text); },
                              [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
                              [](const QString& program, const QStringList& arguments) {
                                  // startDetached's return value tells the site controller whether
                                  // the program started.
                                  return QProcess::startDetached(program, arguments);
                              },
                              qs(s.layout.program("vantrix-update").string()), qs(s.layout.helpFile().string())},
        this);
    QAction* update = m_window.actions().update;
    update->setEnabled(true);
    connect(update, &QAction::triggered, m_site, &SiteController::startUpdater);
    // The help menu is built only when the window has a help action; clicking the action itself
    // runs the menu's default entry.
    if (QAction* help = m_window.actions().help) {
        auto* menu = new QMenu(&m_window);
        menu->setObjectName(QStringLiteral("HelpMenu"));
        m_site->fillHelpMenu(menu);
        help->setEnabled(true);
        help->setMenu(menu);
        connect(help, &QAction::triggered, menu, [menu] { menu->defaultAction()->trigger(); });
        m_window.showMenuArrow(help);
    }
    // The info panel's links are filled by the site controller.
    m_site->fillLinks(m_window.infoPanel()->links());
}

void ToolWindows::openDatabaseWindow(int game) {
    // Tables are reloaded and pages enabled again before the window is shown, so edits made
    // elsewhere appear.
    m_databaseWindow->reloadAll();
    m_databaseWindow->updateEnabledPages();
    m_databaseWindow->showGame(game);
    ShowInFront(*m_databaseWindow);
}

void ToolWindows::openOptions(int page) {
    // The window reads the settings again on each opening before the page is shown.
    m_optionsWindow->loadFromSettings();
    m_optionsWindow->showPage(page);
    ShowInFront(*m_optionsWindow);
}

void ToolWindows::showReplay(const QString& file) {
    const QFileInfo info(file);
    // The folder is set before the file is selected, so the browser lists the file first.
    m_window.setBrowserFolder(info.absolutePath());
    m_window.browser()->selectPath(file);
    QTimer::singleShot(100, &m_window, [this] {
        // showNormal restores a minimised window before it is raised and activated.
        m_window.showNormal();
        m_window.raise();
        m_window.activateWindow();
    });
}

void ToolWindows::createLibraryWindow() {
    AppServices& s = m_services;
    PlayerDatabases& store = *s.databases;
    // The store is captured by reference, and the copy is made each time the callback runs.
    // Example: two games with three special players each give six (game, uid) pairs, with each uid
    // in upper case; games without a table are skipped.
    auto listed = [&store]() {
        // The lists as they are now, copied: the job reads them on its own thread.
        ListedUids uids;
        for (int g = 0; g < kGameCount; ++g) {
            for (DbType type : {DbType::MapHacker, DbType::Special}) {
                const DatabaseTable* t = std::as_const(store).table(g, type);
                if (t == nullptr) continue;
                for (std::size_t r = 0; r < t->rowCount(); ++r) uids.emplace_back(g, text::toUpper(t->row(r).uid));
            }
        }
        return uids;
    };
    // Games with no discovered replay folder are left out of the list.
    auto found = [&s]() {
        FoundFolders folders;
        for (int g = 0; g < kGameCount; ++g) {
            if (std::string folder = s.discoveredReplayFolder(g); !folder.empty()) folders.emplace_back(g, folder);
        }
        return folders;
    };
    m_libraryWindow = new LibraryWindow(
        LibraryWindowContext{s.games, std::filesystem::path(s.programFolder), *s.messages, s.trash, listed,
                             s.jobs.get(), found},
        &m_window);
    for (QAction* a : {m_window.actions().library, m_window.actions().trayLibrary}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &ToolWindows::openLibrary);
    }
    connect(m_libraryWindow, &LibraryWindow::showReplayRequested, this, &ToolWindows::showReplay);
    // Replays the engine saves are indexed in the library as they are written.
    connect(&m_parts.engine, &EngineParts::replaySaved, m_libraryWindow, &LibraryWindow::indexFile);
}

void ToolWindows::openLibrary() {
    ShowInFront(*m_libraryWindow);
}

void ToolWindows::openFind() {
    // Find opens on the folder the file browser shows now.
    m_findWindow->openFrom(m_window.browserFolder());
}

}  // namespace vx
