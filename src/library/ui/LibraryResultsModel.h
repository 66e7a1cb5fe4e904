#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

#include "library/ReplayLibrary.h"

namespace vx {

class GameCatalogue;

// The finds of a library search as a table: played, game, map, players,
// length, game type, rating and the file. Made for many rows: the texts are
// made when a cell is drawn, and sorting works on the values.
class LibraryResultsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Played, Game, Map, Players, Length, Type, Rating, File, ColumnCount };

    explicit LibraryResultsModel(const GameCatalogue& games, QObject* parent = nullptr);

    void setEntries(std::vector<LibraryEntry> entries);
    const LibraryEntry& entry(int row) const { return m_entries[static_cast<std::size_t>(row)]; }
    const std::vector<LibraryEntry>& entries() const { return m_entries; }
    QString path(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;
    // Rows drag out as files.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // The players of a replay as one line ("Alpha, Beta vs Gamma" style: names by team).
    static QString PlayersLine(const ReplaySummary& summary);

private:
    const GameCatalogue& m_games;
    std::vector<QIcon> m_badges;  // by game
    std::vector<LibraryEntry> m_entries;
};

}  // namespace vx
