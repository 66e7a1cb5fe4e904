#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QPushButton;

namespace vx {

class GameCatalogue;
class LibraryJobRunner;
class UserMessages;

// The replay folders of the games the program found: (game, folder).
using FoundFolders = std::vector<std::pair<int, std::string>>;

// The Library's Folders page: the folders with their number of replays,
// Add (the dialog lists the games' replay folders in its side bar), Remove,
// Refresh, and in one step the found games' replay folders that are not in
// the library yet.
class LibraryFoldersPage final : public QWidget {
    Q_OBJECT

public:
    LibraryFoldersPage(const GameCatalogue& games, LibraryJobRunner& runner, UserMessages& messages,
                       std::function<FoundFolders()> found, QWidget* parent = nullptr);

    QStringList folderList() const;
    // Adds folders in one job, then refreshes.
    void addFolders(const QStringList& folders);
    // The found folders not in the library yet.
    FoundFolders missingFoundFolders() const;

signals:
    void refreshRequested();
    void statusText(const QString& text);

private:
    void showSnapshot();
    void chooseAndAdd();
    void removeCurrent();

    const GameCatalogue& m_games;
    LibraryJobRunner& m_runner;
    UserMessages& m_messages;
    std::function<FoundFolders()> m_found;
    QListWidget* m_list;
    QPushButton* m_addFound;
};

}  // namespace vx
