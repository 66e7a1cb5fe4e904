#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

#include "updater/UpdateAnswer.h"

namespace vx {

// The Updater's list: one row per offered file, whether it is to be
// downloaded, how far its download is, where it was saved or why it failed.
// The view shows it; the wizard asks the model, never the cells.
class UpdateRowsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { CheckColumn = 0, DateColumn, DescriptionColumn, ProgressColumn, UrlColumn, PathColumn, ColumnCount };

    struct Row {
        bool checked = true;
        std::string date, description, url;
        int progress = 0;
        std::string path;   // the saved file, once the download is whole
        std::string error;  // why the download failed
    };

    explicit UpdateRowsModel(QObject* parent = nullptr);

    void setFiles(const std::vector<UpdateFile>& files);
    const Row& row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }
    int size() const { return static_cast<int>(m_rows.size()); }
    void setChecked(int index, bool checked);
    void setProgress(int index, int percent);
    void setSaved(int index, const std::string& path);
    void setFailed(int index, const std::string& error);
    // Before a new download run: no paths, no errors, no progress.
    void clearResults();
    std::vector<int> checkedRows() const;
    std::vector<std::string> savedPaths() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rowChanged(int index);

    std::vector<Row> m_rows;
};

// Draws the progress column as a bar ("failed" when the download failed).
class UpdateProgressDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vx
