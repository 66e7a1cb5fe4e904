#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <array>

#include "replays/ShownReplay.h"
#include "replays/match/ShownMatch.h"

namespace vx {

// The player grid's rows as ShownReplay lays them out: eight slot rows (the
// recorder's on grey, each player's text in their colour, the faction and
// state pictures) and a ninth row that stays empty and cannot be selected.
// After the replay's own columns comes "APM", filled once the body is read:
// each player's actions per minute with the mark of his result or leave.
class PlayerGridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PlayerGridModel(QObject* parent = nullptr);

    // The rows of a shown replay with their pictures.
    void setRows(const std::array<ShownRow, kGridRows>& rows, const std::array<QIcon, kGridRows>& factions,
                 const std::array<QIcon, kGridRows>& states);
    // Empty slot rows.
    void clear();
    // A row's state picture changes (a player just put on a list).
    void setStateIcon(int row, const QIcon& icon);
    void setHeader(GridColumn column, const QString& caption);
    // The APM column's rows and their marks (empty rows stay blank).
    void setMatch(const std::array<ShownMatchRow, kGridRows>& rows, const std::array<QIcon, kGridRows>& marks);
    void clearMatch();

    // The column after the replay's own.
    static constexpr int kApmColumn = kGridColumns;
    // Whether the slot rows show a replay.
    bool filled() const { return m_filled; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant matchData(std::size_t row, int role) const;

    std::array<ShownRow, kGridRows> m_rows;
    std::array<QIcon, kGridRows> m_factions;
    std::array<QIcon, kGridRows> m_states;
    std::array<ShownMatchRow, kGridRows> m_match;
    std::array<QIcon, kGridRows> m_marks;
    QStringList m_headers;
    bool m_filled = false;
};

}  // namespace vx
