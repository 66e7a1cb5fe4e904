#pragma once

#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

#include "search/ResultCard.h"
#include "search/SearchCriteria.h"
#include "search/ui/FindCriteriaPanel.h"
#include "uikit/Job.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vx {

class FindCriteriaPanel;
class FindResultsPanel;
class GameCatalogue;
class JobTracker;
class ResultCardModel;
class Settings;
class UserMessages;
namespace platform {
class Trash;
}

// What the Find window works with; all owned by the program.
struct FindWindowContext {
    const GameCatalogue& games;
    Settings& settings;               // the window's placement
    std::filesystem::path mapsFolder; // map previews for the cards
    UserMessages& messages;
    platform::Trash* trash;
    JobTracker* jobs = nullptr;
};

// The Find window "Find ...": one criterion group open beside "Basic Game",
// the folder to search (with or without sub-folders) or the cards already
// found, Search and Stop, and the found replays as cards that can be copied,
// moved, sent to the trash, dragged out or shown in the main window. The
// search runs on worker threads; cards arrive in batches while it runs.
class FindWindow final : public QWidget {
    Q_OBJECT

public:
    // The criterion groups, in the order of the group bar.
    using Group = FindCriteriaPanel::Group;
    static constexpr Group Faction = FindCriteriaPanel::Faction;
    static constexpr Group Uid = FindCriteriaPanel::Uid;
    static constexpr Group Name = FindCriteriaPanel::Name;
    static constexpr Group Rating = FindCriteriaPanel::Rating;
    static constexpr Group Version = FindCriteriaPanel::Version;
    static constexpr Group GameType = FindCriteriaPanel::GameType;
    static constexpr Group BasicGame = FindCriteriaPanel::BasicGame;

    explicit FindWindow(FindWindowContext context, QWidget* parent = nullptr);
    ~FindWindow() override;

    // Opening from the main window: its folder into the field, "Select search method...".
    void openFrom(const QString& folder);
    void setGame(int game);
    int game() const;
    // Opens a group (closing the others but "Basic Game").
    void openGroup(Group group);
    bool groupOpen(Group group) const;
    // The criterion of the open group; nullopt when no searchable group is open.
    std::optional<SearchCriteria> criteria() const;

    void search();
    void stop();
    bool idle() const { return m_idle; }
    QString statusText() const;
    ResultCardModel& results() const { return *m_model; }
    QListView* cardList() const;

    // The found cards and their file work (copy, move, trash, select, show).
    FindResultsPanel& cards() const { return *m_results; }

signals:
    // A card was double-clicked: the main window shows that replay.
    void showReplayRequested(const QString& file);
    // A search ended (also by Stop) with this many cards.
    void searchFinished(int found);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildScope();
    void setBusy(bool busy);
    void setStatus(const QString& text);
    void finish(int found);
    void searchFolders(const SearchCriteria& c, const std::filesystem::path& root);
    void searchResults(const SearchCriteria& c);

    FindWindowContext m_ctx;
    ResultCardModel* m_model;
    bool m_idle = true;
    // A search: the rows that failed a refinement; the cards it finds as they come.
    using SearchJob = Job<std::vector<int>, std::vector<ResultCard>>;
    SearchJob* m_job;
    std::uint64_t m_generation = 0;  // results of an earlier search are ignored
    int m_found = 0;

    FindCriteriaPanel* m_criteria = nullptr;
    FindResultsPanel* m_results = nullptr;
    QLineEdit* m_folder = nullptr;
    QToolButton* m_folderButton = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QRadioButton* m_inFolders = nullptr;
    QRadioButton* m_inResults = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};

}  // namespace vx
