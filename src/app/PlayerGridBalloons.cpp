/*
 * Replaces the player grid's own tooltips with balloons built from the shown replay. An event
 * filter on the grid's viewport swallows ToolTip events and hides the balloon when the pointer
 * leaves. When the mouse moves into another row, the filter asks balloonFor for a title and text.
 * balloonFor looks up the special-list reason in the database table of the replay's game and
 * passes it to ShownReplay::balloon. m_shown is held by reference, so the balloons always follow
 * the replay that is currently shown.
 */
#include "app/PlayerGridBalloons.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

#include "app/AppServices.h"
#include "databases/DatabaseTable.h"
#include "databases/PlayerDatabases.h"
#include "replays/ShownReplay.h"
#include "uikit/QtText.h"

namespace vx {

namespace {
// How long a balloon stays on screen, in milliseconds.
constexpr int kBalloonMs = 5000;
}  // namespace

PlayerGridBalloons::PlayerGridBalloons(QTableView* grid, AppServices& services, const ShownReplay& shown)
    : QObject(grid), m_grid(grid), m_services(services), m_shown(shown) {
    grid->viewport()->installEventFilter(this);
}

std::pair<QString, QString> PlayerGridBalloons::balloonFor(int row, int column) const {
    // Points outside any row (rowAt gives -1) and the ninth, empty row get no balloon.
    if (row < 0 || row >= kGridRows) return {};
    const ReplaySummary& rec = m_shown.read.summary;
    const PlayerSlot& slot = rec.Players[static_cast<std::size_t>(row)];
    std::string reason;
    const DatabaseTable* specials = m_services.databases->table(rec.Game, DbType::Special);
    // The reason is read only when the slot's special row lies inside the table. Otherwise it
    // stays empty.
    if (slot.Special && specials != nullptr && slot.SpecRow >= 0 &&
        static_cast<std::size_t>(slot.SpecRow) < specials->rowCount()) {
        reason = specials->row(static_cast<std::size_t>(slot.SpecRow)).desc;
    }
    const auto [title, text] = m_shown.balloon(row, static_cast<GridColumn>(column), reason);
    return {qs(title), qs(text)};
}

bool PlayerGridBalloons::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid->viewport()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ToolTip) return true;  // the grid's own hints are off
    if (event->type() == QEvent::Leave) QToolTip::hideText();
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = m_grid->rowAt(pos.y());
        const int column = m_grid->columnAt(pos.x());
        // m_row and m_mouse change only when a balloon is actually shown. Moving within the same
        // row therefore never shows the balloon again, and rows without text leave the last
        // balloon's row as it was.
        if (row != m_row && pos != m_mouse) {
            const auto [title, text] = balloonFor(row, column);
            if (!text.isEmpty()) {
                m_row = row;
                m_mouse = pos;
                // The title is shown in bold. The text is HTML-escaped first, and only then are
                // its CRLF pairs turned into line breaks.
                QToolTip::showText(m_grid->viewport()->mapToGlobal(pos),
                                   QStringLiteral("<b>") + title + QStringLiteral("</b><br>") +
                                       text.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")),
                                   m_grid, QRect(), kBalloonMs);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vx
