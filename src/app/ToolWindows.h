#pragma once

#include <QObject>

#include <functional>

namespace vx {

struct AppServices;
struct AssociationResult;
class DatabaseController;
class DatabaseWindow;
class EngineParts;
class FindWindow;
class LibraryWindow;
class MainWindow;
class OptionsWindow;
class ReplayView;
class SiteController;
class WebUpdateWindow;
namespace platform {
class SoundPlayer;
}

// What the tool windows are wired to.
struct ToolWindowParts {
    DatabaseController& databases;
    ReplayView& view;
    EngineParts& engine;
    platform::SoundPlayer& sounds;
    std::function<void(std::function<void(const AssociationResult&)>)> writeAssociation;
    std::function<void(std::function<void(const AssociationResult&)>)> clearAssociation;
};

// The windows the main window opens (Find, Options, Database, the web
// update of the cheater lists) and the site's pages (updates, help, links),
// each wired to the main window's named actions and to the replay view.
class ToolWindows final : public QObject {
    Q_OBJECT

public:
    ToolWindows(AppServices& services, MainWindow& window, ToolWindowParts parts);

    FindWindow& find() { return *m_findWindow; }
    OptionsWindow& options() { return *m_optionsWindow; }
    DatabaseWindow& database() { return *m_databaseWindow; }
    WebUpdateWindow& webUpdate() { return *m_webUpdateWindow; }
    SiteController& site() { return *m_site; }
    LibraryWindow& library() { return *m_libraryWindow; }

    // Opens the Database window on a game's page.
    void openDatabaseWindow(int game);
    void openOptions(int page);
    // Opens the Find window on the main window's folder.
    void openFind();
    void openLibrary();

private:
    void createFindWindow();
    void createOptionsWindow();
    void createDatabaseWindow();
    void createSiteController();
    void createLibraryWindow();
    // The main window shows a replay found by Find or the library.
    void showReplay(const QString& file);

    AppServices& m_services;
    MainWindow& m_window;
    ToolWindowParts m_parts;
    FindWindow* m_findWindow = nullptr;
    OptionsWindow* m_optionsWindow = nullptr;
    DatabaseWindow* m_databaseWindow = nullptr;
    WebUpdateWindow* m_webUpdateWindow = nullptr;
    SiteController* m_site = nullptr;
    LibraryWindow* m_libraryWindow = nullptr;
};

}  // namespace vx
