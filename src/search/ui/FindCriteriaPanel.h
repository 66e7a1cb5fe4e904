#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "search/SearchCriteria.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace vx {

class GameCatalogue;

// The Find window's "Search By..." bar: one criterion group open beside
// "Basic Game", each group a header that opens its body. What is filled in
// becomes the search's criteria.
class FindCriteriaPanel final : public QWidget {
    Q_OBJECT

public:
    // The criterion groups, in the order of the group bar.
    enum Group { Faction = 0, Uid, Name, Rating, Version, GameType, BasicGame };
    static constexpr int kGroups = 7;

    explicit FindCriteriaPanel(const GameCatalogue& games, QWidget* parent = nullptr);

    // Opens a group (closing the others but "Basic Game").
    void openGroup(Group group);
    bool groupOpen(Group group) const;
    void setGame(int game);
    int game() const;
    // The criterion of the open group; nullopt when no searchable group is open.
    std::optional<SearchCriteria> criteria() const;

private:
    QWidget* buildBody(Group group);
    QWidget* buildFactions();
    QWidget* buildRating();
    void updateRatingRange();
    void nameChanged();

    const GameCatalogue& m_games;
    bool m_balloonShown = false;
    std::array<QToolButton*, kGroups> m_headers{};
    std::array<QWidget*, kGroups> m_bodies{};
    QStackedWidget* m_factionLists = nullptr;
    std::vector<QListWidget*> m_factionChecks;
    QRadioButton* m_restrictFactions = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_uid = nullptr;
    QSlider* m_rating = nullptr;
    QRadioButton* m_below = nullptr;
    QLineEdit* m_version = nullptr;
    QLineEdit* m_gameType = nullptr;
    QComboBox* m_gameList = nullptr;
};

}  // namespace vx
