#pragma once

#include <QAbstractTableModel>
#include <QString>

namespace vx {

class DatabaseTable;

// A player list shown in a grid straight from its table: rows are read on
// demand, so a list of any length opens at once.
class DatabaseTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    DatabaseTableModel(DatabaseTable* table, QString idCaption, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    DatabaseTable* table() const { return m_table; }
    // The table changed behind the model (load, import, delete): show it anew.
    void reload();

private:
    DatabaseTable* m_table;
    QString m_idCaption;
};

}  // namespace vx
