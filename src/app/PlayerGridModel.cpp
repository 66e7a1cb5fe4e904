#include "app/PlayerGridModel.h"

#include <QBrush>
#include <QColor>

#include "uikit/QtText.h"

namespace vx {

PlayerGridModel::PlayerGridModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_headers{QStringLiteral("Player"), QStringLiteral("Name"), QStringLiteral("Faction"), QStringLiteral("Color"),
                QStringLiteral("Team"),   QStringLiteral("UID"),  QStringLiteral("DB")} {}

void PlayerGridModel::setRows(const std::array<ShownRow, kGridRows>& rows, const std::array<QIcon, kGridRows>& factions,
                              const std::array<QIcon, kGridRows>& states) {
    m_rows = rows;
    m_factions = factions;
    m_states = states;
    m_filled = true;
    emit dataChanged(index(0, 0), index(kGridRows - 1, kGridColumns - 1));
}

void PlayerGridModel::clear() {
    m_rows = {};
    m_factions = {};
    m_states = {};
    m_filled = false;
    emit dataChanged(index(0, 0), index(kGridRows - 1, kGridColumns - 1));
}

void PlayerGridModel::setStateIcon(int row, const QIcon& icon) {
    if (row < 0 || row >= kGridRows) return;
    m_states[static_cast<std::size_t>(row)] = icon;
    const QModelIndex cell = index(row, static_cast<int>(GridColumn::State));
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

void PlayerGridModel::setHeader(GridColumn column, const QString& caption) {
    m_headers[static_cast<int>(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, static_cast<int>(column), static_cast<int>(column));
}

int PlayerGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridRows + 1;
}

int PlayerGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant PlayerGridModel::data(const QModelIndex& index, int role) const {
    if (!m_filled || !index.isValid() || index.row() >= kGridRows) return {};
    const auto r = static_cast<std::size_t>(index.row());
    const ShownRow& row = m_rows[r];
    const auto column = static_cast<GridColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return qs(row.text[static_cast<std::size_t>(index.column())]);
        case Qt::BackgroundRole:
            return row.recorder ? QVariant(QBrush(QColor(233, 233, 233))) : QVariant();
        case Qt::ForegroundRole:
            if (!row.colour) return {};
            return QBrush(QColor((*row.colour >> 16) & 0xFF, (*row.colour >> 8) & 0xFF, *row.colour & 0xFF));
        case Qt::DecorationRole:
            if (column == GridColumn::Faction && !m_factions[r].isNull()) return m_factions[r];
            if (column == GridColumn::State && !m_states[r].isNull()) return m_states[r];
            return {};
        default:
            return {};
    }
}

QVariant PlayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size()) {
        return m_headers[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PlayerGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vx
