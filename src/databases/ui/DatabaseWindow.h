#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "databases/ui/WhoisOpener.h"

class QLabel;
class QTabWidget;
class QTableView;

namespace vx {

class DatabaseSearchBar;
class DatabaseTableModel;
class PlayerDatabases;
class Settings;
class UserMessages;

// What the Database window works on and how it reaches the desktop.
struct DatabaseWindowContext {
    PlayerDatabases& store;
    Settings& settings;  // the [Web] addresses
    UserMessages* messages;
    std::function<void(const QString& url)> openUrl;
    std::function<void()> beep;
    // Shows a whois service page in a window of its own (caption "Whois" or
    // "WHOIS"); without it the address goes to openUrl.
    std::function<void(const QString& url, const QString& caption)> showWhois;
};

// "Database": every player list, one page per game and a tab per list, with
// search by UID and by name, Delete, Whois and "Dynamic UIDs".
class DatabaseWindow final : public QWidget {
    Q_OBJECT

public:
    explicit DatabaseWindow(DatabaseWindowContext context, QWidget* parent = nullptr);

    // Shows the page of a game and, when given, the tab of a list type.
    void showGame(int game, int type = -1);
    // The tables were loaded or changed outside the window.
    void reloadAll();
    // One game's tables changed (a database job's result): its grids show them anew.
    void reloadGame(int game);
    // While a database job works on a copy of the tables, the lists take no
    // hand edits (they would be lost under the job's result); the grids
    // still show the tables as they are.
    void setEditable(bool editable);
    // A name of the player panel: selects its row in the block of the player's
    // network and shows the window; false when no row qualifies.
    bool locateName(int game, int type, const QString& name, const QString& playerUid);
    // Greys out the pages of games whose databases are switched off.
    void updateEnabledPages();

    // The current grid and its model; null when no page is current.
    QTableView* currentView() const;
    DatabaseTableModel* currentModel() const;
    int currentGame() const;
    int selectedRow() const;
    void selectRow(int row);

    // The window's commands, as its buttons and menu run them.
    void deleteSelectedRow();
    void whoisSelectedRow();
    QString dynamicUidsText();
    // The whois lookup of an identity (or, for profile pages by name, a
    // player name) of a game: the whois service or the game's profile page.
    void whoisLookup(int game, const QString& value);
    // "Apply Whois to another IP or UID...": asks until the answer is valid
    // or the user gives up.
    void customWhois();
    void findNext();
    void findPrevious();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Tab {
        int game;
        int type;
        QTableView* view;
        DatabaseTableModel* model;
        QLabel* total;
    };
    const Tab* currentTab() const;
    // The current page when it has a table (and, with needRow, a selected
    // row); otherwise a beep and nullptr.
    const Tab* tabWithTable(bool needRow);
    void updateTotal(const Tab& tab);

    DatabaseWindowContext m_ctx;
    WhoisOpener m_whois;
    QTabWidget* m_games = nullptr;
    std::vector<QTabWidget*> m_pages;  // parallel to m_pageGames
    std::vector<int> m_pageGames;
    bool m_editable = true;
    std::vector<Tab> m_tabs;
    DatabaseSearchBar* m_search = nullptr;
};

}  // namespace vx
