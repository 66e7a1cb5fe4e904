/*
 * Holds one Row per offered file for the updater's table. The wizard changes rows by 0-based
 * index; each setter ignores indexes out of range and emits dataChanged for the whole row so the
 * view repaints. data maps each column to the roles it answers. The progress column holds either
 * an int or the text "failed", and UpdateProgressDelegate draws it as a bar by telling the two
 * apart by type. checkedRows and savedPaths hand the wizard the results by row position.
 */
#include "updater/ui/UpdateRowsModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "uikit/QtText.h"

namespace vx {

UpdateRowsModel::UpdateRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset drops every earlier check, progress and path. Rows start checked, so everything
// offered is chosen by default.
void UpdateRowsModel::setFiles(const std::vector<UpdateFile>& files) {
    beginResetModel();
    m_rows.clear();
    for (const UpdateFile& f : files) {
        Row r;
        r.date = f.date;
        r.description = f.description;
        r.url = f.url;
        m_rows.push_back(std::move(r));
    }
    endResetModel();
}

void UpdateRowsModel::rowChanged(int index) {
    // Spans every column, because the check, progress and path cells can all change.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

void UpdateRowsModel::setChecked(int index, bool checked) {
    if (index < 0 || index >= size()) return;
    m_rows[static_cast<std::size_t>(index)].checked = checked;
    rowChanged(index);
}

void UpdateRowsModel::setProgress(int index, int percent) {
    // An unchanged percent returns early, so repeated reports cause no repaint.
    if (index < 0 || index >= size() || m_rows[static_cast<std::size_t>(index)].progress == percent) return;
    m_rows[static_cast<std::size_t>(index)].progress = percent;
    rowChanged(index);
}

// A saved row loses any earlier error and shows 100.
void UpdateRowsModel::setSaved(int index, const std::string& path) {
    if (index < 0 || index >= size()) return;
    Row& r = m_rows[static_cast<std::size_t>(index)];
    r.path = path;
    r.error.clear();
    r.progress = 100;
    rowChanged(index);
}

void UpdateRowsModel::setFailed(int index, const std::string& error) {
    if (index < 0 || index >= size()) return;
    Row& r = m_rows[static_cast<std::size_t>(index)];
    r.path.clear();
    r.error = error;
    r.progress = 0;
    rowChanged(index);
}

// Checks are kept, so the same choice can run again. One dataChanged covers the table, and is
// skipped when empty since index(-1, …) would be invalid.
void UpdateRowsModel::clearResults() {
    for (Row& r : m_rows) {
        r.path.clear();
        r.error.clear();
    }
    if (!m_rows.empty()) emit dataChanged(index(0, 0), index(size() - 1, ColumnCount - 1));
}

std::vector<int> UpdateRowsModel::checkedRows() const {
    std::vector<int> out;
    for (int i = 0; i < size(); ++i) {
        if (m_rows[static_cast<std::size_t>(i)].checked) out.push_back(i);
    }
    return out;
}

// One entry per row, empty where nothing was saved, so positions match row indexes.
std::vector<std::string> UpdateRowsModel::savedPaths() const {
    std::vector<std::string> out;
    for (const Row& r : m_rows) out.push_back(r.path);
    return out;
}

int UpdateRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : size();
}

int UpdateRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UpdateRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= size()) return {};
    const Row& r = m_rows[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case CheckColumn:
            // The check column answers only CheckStateRole, so it shows a box and no text.
            if (role == Qt::CheckStateRole) return r.checked ? Qt::Checked : Qt::Unchecked;
            return {};
        case DateColumn:
            return role == Qt::DisplayRole ? QVariant(qs(r.date)) : QVariant();
        case DescriptionColumn:
            if (role == Qt::DisplayRole) return qs(r.description);
            // A failed row says so and why.
            if (role == Qt::ForegroundRole && !r.error.empty()) return QBrush(Qt::red);
            if (role == Qt::ToolTipRole) return r.error.empty() ? qs(r.description) : qs(r.error);
            return {};
        case ProgressColumn:
            // The delegate relies on this type split: an int for progress, a string once failed.
            if (role == Qt::DisplayRole) return r.error.empty() ? QVariant(r.progress) : QVariant(QStringLiteral("failed"));
            return {};
        case UrlColumn:
            return role == Qt::DisplayRole ? QVariant(qs(r.url)) : QVariant();
        case PathColumn:
            return role == Qt::DisplayRole ? QVariant(qs(r.path)) : QVariant();
        default:
            return {};
    }
}

bool UpdateRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the check box can be edited; every other edit is refused.
    if (!index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole) return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags UpdateRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The check column is checkable but not selectable.
    if (index.column() == CheckColumn) return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant UpdateRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The check column falls to the default and has an empty header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case DateColumn: return QStringLiteral("Release date");
        case DescriptionColumn: return QStringLiteral("Description");
        case ProgressColumn: return QStringLiteral("Progress");
        case UrlColumn: return QStringLiteral("Url");
        case PathColumn: return QStringLiteral("File");
        default: return QString();
    }
}

void UpdateProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.minimum = 0;
    bar.maximum = 100;
    const QVariant value = index.data(Qt::DisplayRole);
    // A string value means the row failed. For example, 42 draws a bar at 42 reading "42%", while
    // "failed" draws an empty bar with that word.
    const bool failed = value.typeId() == QMetaType::QString;
    bar.progress = failed ? 0 : value.toInt();
    bar.text = failed ? value.toString() : QStringLiteral("%1%").arg(bar.progress);
    bar.textVisible = true;
    bar.state = option.state | QStyle::State_Horizontal;
    // Falls back to the application style when the view gives no widget.
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}

}  // namespace vx
