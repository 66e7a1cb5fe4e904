#pragma once

#include <QWidget>

#include <functional>

#include "library/LibraryStats.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace vx {

class GameCatalogue;
class LibraryJobRunner;
class UserMessages;

// The Library's Statistics page: whose games (everybody, a player by name
// or identity, one game or all), a summary line with the win rate and APM,
// charts (games per month, factions, maps, win rate per faction and map,
// opponents with wins and losses, APM over the months) and their export as
// PNG or CSV.
class LibraryStatisticsPage final : public QWidget {
    Q_OBJECT

public:
    LibraryStatisticsPage(const GameCatalogue& games, LibraryJobRunner& runner, UserMessages& messages,
                          std::function<ListedUids()> listedSnapshot, QWidget* parent = nullptr);

    void showStatistics(const StatsRequest& request);
    const LibraryStats& shownStats() const { return m_stats; }
    QWidget* panel() const { return m_panel; }

signals:
    void statusText(const QString& text);

private:
    void fromControls();
    void show(const LibraryStats& stats, const QString& title, bool onePlayer);
    void exportPng();
    void exportCsv();

    const GameCatalogue& m_games;
    LibraryJobRunner& m_runner;
    UserMessages& m_messages;
    std::function<ListedUids()> m_listedSnapshot;
    QComboBox* m_game;
    QLineEdit* m_player;
    QCheckBox* m_byUid;
    QLabel* m_summary;
    QWidget* m_panel;
    QGridLayout* m_charts;
    LibraryStats m_stats;
    QString m_title;
    bool m_onePlayer = false;
};

}  // namespace vx
