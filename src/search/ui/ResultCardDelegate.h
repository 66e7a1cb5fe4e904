#pragma once

#include <QStyledItemDelegate>

namespace vx {

// Paints a result card: the file name as its caption, the game type and map,
// the map picture when there is one, and the players with their factions.
class ResultCardDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kWidth = 246;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vx
