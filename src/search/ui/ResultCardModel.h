#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

#include <filesystem>
#include <vector>

#include "search/ResultCard.h"

namespace vx {

// The Find window's cards as a list model: the card texts, the map picture
// (looked up once per map and kept), and the files as URLs for dragging.
class ResultCardModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { HeadlineRole = Qt::UserRole + 1, PlayersRole, MapPictureRole, FileRole };

    // mapsFolder: the program folder's "maps", where previews are looked up.
    explicit ResultCardModel(std::filesystem::path mapsFolder, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    void clear();
    void append(std::vector<ResultCard> cards);
    const ResultCard& card(int row) const { return m_cards.at(static_cast<std::size_t>(row)); }
    const std::vector<ResultCard>& cards() const { return m_cards; }
    // Removes the rows given (any order).
    void removeRows(std::vector<int> rows);
    // A card's file was renamed on disk.
    void setCaption(int row, const std::string& caption);

private:
    QPixmap picture(const std::string& mapKey) const;

    std::filesystem::path m_maps;
    std::vector<ResultCard> m_cards;
    mutable QHash<QString, QPixmap> m_pictures;
};

}  // namespace vx
