#pragma once

#include <QWidget>

#include "library/LibraryQuery.h"

class QLabel;
class QTableView;

namespace vx {

class GameCatalogue;
class LibraryCriteriaPanel;
class LibraryJobRunner;
class LibraryResultsModel;
class UserMessages;

// The Library's Search page: the criteria with the saved searches on the
// left, the finds on the right (any number of rows, sortable, dragged out
// as files, a double-click shows the replay).
class LibrarySearchPage final : public QWidget {
    Q_OBJECT

public:
    LibrarySearchPage(const GameCatalogue& games, LibraryJobRunner& runner, UserMessages& messages,
                      QWidget* parent = nullptr);

    void search(const LibraryQuery& query);
    LibraryResultsModel& results() { return *m_results; }
    LibraryCriteriaPanel& criteria() { return *m_criteria; }

signals:
    void showReplayRequested(const QString& path);
    void statusText(const QString& text);

private:
    void searchFromPanel();
    void saveSearch();
    void deleteSearch(const QString& name);
    void loadSearch(const QStringList& arguments);
    void fitColumns();

    const GameCatalogue& m_games;
    LibraryJobRunner& m_runner;
    UserMessages& m_messages;
    LibraryCriteriaPanel* m_criteria;
    LibraryResultsModel* m_results;
    QTableView* m_table;
    QLabel* m_found;
};

}  // namespace vx
