#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryQuery.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace vx {

class GameCatalogue;

// The criteria of a library search as the Search page asks for them: games,
// player, UID, map, game type, days, lengths, and from the games' bodies
// the player's result, APM and the real length; the number of players and
// games with a single human. Below them the saved searches.
class LibraryCriteriaPanel final : public QWidget {
    Q_OBJECT

public:
    explicit LibraryCriteriaPanel(const GameCatalogue& games, QWidget* parent = nullptr);

    // What the panel asks for now (nullopt: no game ticked).
    std::optional<LibraryQuery> query() const;
    void setQuery(const LibraryQuery& query);
    void setSavedSearches(const std::vector<std::pair<std::string, std::vector<std::string>>>& searches);
    QString currentSavedSearch() const;

signals:
    void searchRequested();
    void saveRequested();
    void deleteRequested(const QString& name);
    void savedSearchChosen(const QStringList& arguments);

private:
    void resultAllowed();

    const GameCatalogue& m_games;
    QListWidget* m_gameList;
    QLineEdit* m_player;
    QLineEdit* m_uid;
    QLineEdit* m_map;
    QLineEdit* m_type;
    QCheckBox* m_afterOn;
    QDateEdit* m_after;
    QCheckBox* m_beforeOn;
    QDateEdit* m_before;
    QSpinBox* m_minMinutes;
    QSpinBox* m_maxMinutes;
    QComboBox* m_result;
    QDoubleSpinBox* m_minApm;
    QDoubleSpinBox* m_maxApm;
    QSpinBox* m_minReal;
    QSpinBox* m_maxReal;
    QSpinBox* m_players;
    QCheckBox* m_hideSingle;
    QComboBox* m_saved;
};

}  // namespace vx
