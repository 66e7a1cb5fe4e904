/*
 * Holds the found cards in a vector and serves them to the list view through roles. The map
 * picture is looked up lazily, and file paths become file URLs when cards are dragged out. Rows
 * change only through clear, append, removeRows and setCaption, each wrapped in the matching model
 * signals so attached views stay in step.
 */
#include "search/ui/ResultCardModel.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "replays/MapPreview.h"
#include "uikit/QtText.h"

namespace vx {

namespace {
constexpr int kPictureHeight = 150;
constexpr int kPictureWidth = 226;
}  // namespace

ResultCardModel::ResultCardModel(std::filesystem::path mapsFolder, QObject* parent)
    : QAbstractListModel(parent), m_maps(std::move(mapsFolder)) {}

int ResultCardModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_cards.size());
}

// Results are cached by map key, including a null pixmap when no preview exists or it fails to
// load, so each map is looked for on disk at most once; clear() does not empty this cache. A found
// preview is scaled to fit 226 by 150 while keeping its shape, so a 452 by 200 image becomes 226
// by 100.
QPixmap ResultCardModel::picture(const std::string& mapKey) const {
    const QString key = qs(mapKey);
    if (const auto it = m_pictures.constFind(key); it != m_pictures.constEnd()) return *it;
    QPixmap pm;
    if (const auto preview = FindMapPreview(m_maps, mapKey)) {
        pm.load(qs(preview->file.string()));
        if (!pm.isNull()) pm = pm.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    m_pictures.insert(key, pm);
    return pm;
}

QVariant ResultCardModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ResultCard& c = m_cards[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return qs(c.caption);
        case Qt::ToolTipRole:
            return qs(c.file().string());
        case HeadlineRole:
            return qs(c.headline);
        case PlayersRole:
            return qs(c.players);
        case MapPictureRole:
            return picture(c.mapKey);
        case FileRole:
            return qs(c.file().string());
        default:
            return {};
    }
}

Qt::ItemFlags ResultCardModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QStringList ResultCardModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* ResultCardModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& i : indexes) urls << QUrl::fromLocalFile(data(i, FileRole).toString());
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

Qt::DropActions ResultCardModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

void ResultCardModel::clear() {
    beginResetModel();
    m_cards.clear();
    endResetModel();
}

void ResultCardModel::append(std::vector<ResultCard> cards) {
    if (cards.empty()) return;
    const int first = rowCount();
    // An empty batch returns early because an insert range whose last row is below its first is
    // not valid. With 3 rows and 2 new cards, the range is rows 3 to 4.
    beginInsertRows({}, first, first + static_cast<int>(cards.size()) - 1);
    for (auto& c : cards) m_cards.push_back(std::move(c));
    endInsertRows();
}

void ResultCardModel::removeRows(std::vector<int> rows) {
    // Sorting in descending order and dropping duplicates means each erase leaves the indices of
    // lower rows unchanged: rows 1, 3, 1 become 3, 1, so row 3 goes before row 1. Rows out of
    // range are skipped.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows) {
        if (r < 0 || r >= rowCount()) continue;
        beginRemoveRows({}, r, r);
        m_cards.erase(m_cards.begin() + r);
        endRemoveRows();
    }
}

void ResultCardModel::setCaption(int row, const std::string& caption) {
    if (row < 0 || row >= rowCount()) return;
    m_cards[static_cast<std::size_t>(row)].caption = caption;
    emit dataChanged(index(row), index(row));
}

}  // namespace vx
