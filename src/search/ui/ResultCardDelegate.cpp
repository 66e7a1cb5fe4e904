/*
 * Draws each found replay as a fixed-width card and reports its height, with sizeHint and paint
 * laying out the same stack: a bold caption, the folder, the headline, the optional map picture
 * and the word-wrapped players text. Both step down by the font height plus 4 for each text line
 * and by the picture height plus 4, so a change to one must be made in the other or cards will
 * clip or leave gaps.
 */
#include "search/ui/ResultCardDelegate.h"

#include <QFileInfo>
#include <QPainter>

#include "search/ui/ResultCardModel.h"

namespace vx {

namespace {

constexpr int kPad = 6;
constexpr int kPlayersHeight = 100;

// Line breaks become "\n" so that the text measured in sizeHint and the text drawn in paint wrap
// the same way.
QString playersText(const QModelIndex& index) {
    return index.data(ResultCardModel::PlayersRole).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

QSize ResultCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics fm(option.font);
    const QPixmap pm = index.data(ResultCardModel::MapPictureRole).value<QPixmap>();
    const QRect players = fm.boundingRect(QRect(0, 0, kWidth - 2 * kPad, kPlayersHeight), Qt::TextWordWrap,
                                          playersText(index));
    // Example: with a font height of 16, a picture 150 pixels high and players text measuring 40,
    // the height is 6 + 3*20 + 154 + 40 + 6 = 266. Players text taller than kPlayersHeight counts
    // as 100.
    const int height = kPad + 3 * (fm.height() + 4) + (pm.isNull() ? 0 : pm.height() + 4) +
                       std::min(players.height(), kPlayersHeight) + kPad;
    return {kWidth, height};
}

void ResultCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    // The card is inset 2 pixels on each side so neighbouring cards keep a gap. A selected card
    // gets a highlight border over a lighter highlight fill.
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(selected ? option.palette.highlight().color() : option.palette.mid().color());
    painter->setBrush(selected ? option.palette.highlight().color().lighter(170) : option.palette.base().color());
    painter->drawRoundedRect(r, 4, 4);

    const QFontMetrics fm(option.font);
    int y = r.top() + kPad;
    const int x = r.left() + kPad;
    const int w = r.width() - 2 * kPad;
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.text().color());
    painter->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, w));
    y += fm.height() + 4;
    // The folder, so that two finds of one name tell apart (its end kept).
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
    const QString folder = QFileInfo(index.data(ResultCardModel::FileRole).toString()).absolutePath();
    painter->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(folder, Qt::ElideLeft, w));
    y += fm.height() + 4;
    painter->setPen(option.palette.text().color());
    painter->drawText(QRect(x, y, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(index.data(ResultCardModel::HeadlineRole).toString(), Qt::ElideRight, w));
    y += fm.height() + 4;
    const QPixmap pm = index.data(ResultCardModel::MapPictureRole).value<QPixmap>();
    if (!pm.isNull()) {
        // The picture is centred across the text width.
        painter->drawPixmap(x + (w - pm.width()) / 2, y, pm);
        y += pm.height() + 4;
    }
    painter->drawText(QRect(x, y, w, std::min(kPlayersHeight, r.bottom() - y)), Qt::TextWordWrap,
                      playersText(index));
    painter->restore();
}

}  // namespace vx
