/*
 * Presents one player table to Qt views as a flat grid. Row counts, cells and row colours are read
 * from the table each time a view asks. A null table shows as an empty grid, and reload makes
 * every attached view drop what it knew and ask again.
 */
#include "databases/ui/DatabaseTableModel.h"

#include <QBrush>
#include <QColor>

#include "databases/DatabaseTable.h"
#include "uikit/QtText.h"

namespace vx {

DatabaseTableModel::DatabaseTableModel(DatabaseTable* table, QString idCaption, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_idCaption(std::move(idCaption)) {}

int DatabaseTableModel::rowCount(const QModelIndex& parent) const {
    // Flat model: only the invisible root has rows, and a null table has none.
    if (parent.isValid() || m_table == nullptr) return 0;
    return static_cast<int>(m_table->rowCount());
}

int DatabaseTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_table == nullptr) return 0;
    return m_table->columnCount();
}

QVariant DatabaseTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || m_table == nullptr ||
        static_cast<std::size_t>(index.row()) >= m_table->rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole) return qs(m_table->cell(row, index.column()));
    if (role == Qt::BackgroundRole) {
        // For example, 0x0000FF00 gives red 0, green 0xFF and blue 0, a green background.
        // kNoColour returns nothing, so the view keeps its default background.
        const std::uint32_t c = m_table->row(row).colour;
        if (c == kNoColour) return {};
        // Colours are kept as 0x00BBGGRR.
        return QBrush(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                             static_cast<int>((c >> 16) & 0xFF)));
    }
    return {};
}

QVariant DatabaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row headers count from 1, so row 0 is labelled 1.
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
        case 0: return m_idCaption;
        case 1: return QStringLiteral("Players");
        case 2: return QStringLiteral("Description");
        default: return {};
    }
}

// The empty begin/end pair tells views the whole model changed, so they re-read the row count and
// every cell they show.
void DatabaseTableModel::reload() {
    beginResetModel();
    endResetModel();
}


}  // namespace vx
