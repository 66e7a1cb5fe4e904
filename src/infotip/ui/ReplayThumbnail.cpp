/*
 * Paints a replay card with QPainter onto a transparent square image. The card holds the game's
 * icon and the map caption at the top, then one line per shown player in team order, then the date
 * in a band at the bottom. Every length derives from unit, a sixteenth of the side, so the layout
 * scales with the size asked. The player line height is the room left below the title divided by
 * the count of shown players, and it decides whether name and faction sit on two rows or one.
 */
#include "infotip/ui/ReplayThumbnail.h"

#include <QPainter>

#include <algorithm>

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "replays/SummaryLabels.h"
#include "replays/SummaryText.h"
#include "replays/TeamOrder.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"

namespace vx {

namespace {

QColor fromRgb(std::uint32_t rgb) {
    // Reads 0xRRGGBB from the low 24 bits; the top byte is ignored.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

QImage DrawReplayThumbnail(const ReplayRead& read, const GameCatalogue& games, int size,
                           const std::vector<int>& winners) {
    size = std::clamp(size, 16, 1024);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ReplaySummary rec = read.summary;
    const int gameIndex = rec.Game < kGameCount ? rec.Game : 0;
    const GameClass& game = games[gameIndex];
    const std::string caption = MapCaption(rec, games);
    const std::array<int, kSlotCount> order = SlotOrderByTeam(rec.Players);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For a 256-pixel image, unit is 16, the card is inset by 4 pixels, and the title starts 64
    // pixels right of the card's edge.
    const qreal unit = size / 16.0;
    const QRectF card(unit * 0.25, unit * 0.25, size - unit * 0.5, size - unit * 0.5);
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, unit * 0.08)));
    p.setBrush(QColor(248, 248, 244));
    p.drawRoundedRect(card, unit * 0.6, unit * 0.6);

    // The game's badge in the corner.
    const int badge = static_cast<int>(unit * 3);
    const QPixmap icon = icons::game(qs(game.Code)).pixmap(badge, badge);
    p.drawPixmap(QPointF(card.left() + unit * 0.5, card.top() + unit * 0.5), icon);

    QFont font = p.font();
    font.setPixelSize(std::max(6, static_cast<int>(unit * 1.2)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    const QRectF title(card.left() + unit * 4, card.top() + unit * 0.5, card.width() - unit * 4.5, unit * 3);
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, qs(caption));

    // The players fill the card: a line each, as tall as the room allows
    // (a 1v1 gets big lines), each with its faction's emblem and colour.
    int shown = 0;
    for (const PlayerSlot& slot : rec.Players) shown += IsShownPlayer(slot) ? 1 : 0;
    qreal y = card.top() + unit * 4;
    const qreal room = card.bottom() - unit * 1.8 - y;
    // Trace at size 256: y is 68 and room is 155.2. Two players give 77.6, clamped to 41.6, which
    // is two-row; eight players give 19.4, raised to 20, which is one row.
    const qreal line = std::clamp(room / std::max(shown, 1), unit * 1.25, unit * 2.6);
    // Tall lines hold the name over the faction; short ones both in a row.
    const bool twoLines = line >= unit * 2.0;
    font.setBold(false);
    font.setPixelSize(std::max(5, static_cast<int>(twoLines ? line * 0.4 : unit * 0.95)));
    QFont small = font;
    small.setPixelSize(std::max(5, static_cast<int>(line * 0.32)));
    p.setFont(font);
    const int emblem = std::max(8, static_cast<int>(line * 0.85));
    for (const int index : order) {
        // order holds slot indexes, so index is the header slot that winners is matched against.
        const PlayerSlot& slot = rec.Players[static_cast<std::size_t>(index)];
        // Lines that would reach the date band are skipped and y does not advance, so all later
        // lines go too. At size 256 with eight players and a line of 20, seven fit (the last at y
        // 188) and the eighth is left off.
        if (!IsShownPlayer(slot) || y + line > card.bottom() - unit * 1.6) continue;
        qreal x = card.left() + unit * 0.5;
        p.drawPixmap(QPointF(x, y + (line - emblem) / 2), icons::factionEmblem(game, slot.Faction, emblem));
        x += emblem + unit * 0.3;
        if (game.has(kColoursKnown)) {
            // The chip is drawn only for a colour the game's table has; x moves past it so the
            // text starts after it.
            if (const auto c = game.colourIndex(slot.Colour)) {
                p.setBrush(fromRgb(game.ColourValues[*c]));
                p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, unit * 0.06)));
                const qreal chip = line * 0.4;
                p.drawRect(QRectF(x, y + (line - chip) / 2, chip, chip));
                x += chip + unit * 0.3;
            }
        }
        p.setPen(QColor(30, 30, 30));
        const std::string name = slot.Kind == 'H' ? slot.Name : summary_text::ComputerName(slot, game);
        // Teams 0 to 3 show 1-based, e.g. team 1 as " (2)"; any other team shows nothing.
        const std::string team = slot.Team >= 0 && slot.Team <= 3 ? " (" + std::to_string(slot.Team + 1) + ")" : "";
        qreal width = card.right() - unit * 0.4 - x;
        if (std::find(winners.begin(), winners.end(), index) != winners.end()) {
            // The winners' crown at the end of their line.
            const int crown = std::max(6, static_cast<int>(std::min(line * 0.7, unit * 1.6)));
            // Room for the crown is taken from the text's width before eliding, so a long name
            // stops short of it.
            width -= crown + unit * 0.2;
            p.drawPixmap(QPointF(card.right() - unit * 0.4 - crown, y + (line - crown) / 2),
                         icons::mark(icons::Mark::Winner, crown));
        }
        if (twoLines) {
            p.setFont(font);
            p.drawText(QRectF(x, y, width, line * 0.55), Qt::AlignLeft | Qt::AlignBottom,
                       QFontMetrics(font).elidedText(qs(name), Qt::ElideRight, static_cast<int>(width)));
            p.setFont(small);
            p.setPen(QColor(90, 90, 90));
            p.drawText(QRectF(x, y + line * 0.55, width, line * 0.45), Qt::AlignLeft | Qt::AlignTop,
                       QFontMetrics(small).elidedText(qs(game.factionName(slot.Faction) + team), Qt::ElideRight,
                                                      static_cast<int>(width)));
        } else {
            p.drawText(QRectF(x, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(font).elidedText(qs(name + " - " + game.factionName(slot.Faction) + team),
                                                     Qt::ElideRight, static_cast<int>(width)));
        }
        y += line;
    }
    // The time is appended after a space only when it is present.
    if (!game.has(kNoDate) && !rec.Date.empty()) {
        font.setPixelSize(std::max(5, static_cast<int>(unit * 0.95)));
        p.setFont(font);
        p.setPen(QColor(100, 100, 100));
        p.drawText(QRectF(card.left() + unit * 0.6, card.bottom() - unit * 1.6, card.width() - unit * 1.2, unit * 1.4),
                   Qt::AlignRight | Qt::AlignVCenter, qs(rec.Date + (rec.Time.empty() ? "" : " " + rec.Time)));
    }
    return image;
}

}  // namespace vx
