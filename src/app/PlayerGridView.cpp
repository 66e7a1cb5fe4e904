#include "app/PlayerGridView.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>

#include "app/PlayerGridModel.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace {
constexpr int kPlayerRows = 8;
// The widest a column grows to show a replay's text (its tooltip has the rest).
constexpr int kWidest = 240;
}  // namespace

PlayerGridView::PlayerGridView(Settings& settings, QWidget* parent)
    : QTableView(parent), m_settings(settings), m_model(new PlayerGridModel(this)), m_menu(new QMenu(this)) {
    // Rows 1 to 8 show the slots; a ninth row stays empty and unselectable.
    setModel(m_model);
    setObjectName(QStringLiteral("PlayerGrid"));
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
    setIconSize(QSize(20, 18));
    {
        // The selected row's text wears its player's colour: a light
        // highlight keeps every colour readable.
        QPalette pal = palette();
        pal.setColor(QPalette::Highlight, QColor(205, 222, 245));
        setPalette(pal);
    }
    for (int c = 0; c < keys::kGridColumns; ++c) setColumnWidth(c, m_settings.get(keys::gridColumn(c)));
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The APM column after the replay's own: room for "123.4" and its mark.
    setColumnWidth(PlayerGridModel::kApmColumn, 72);
    for (int r = 0; r <= kPlayerRows; ++r) setRowHeight(r, 20);
    // A column never cuts a replay's text short: it widens to its widest
    // cell (up to a limit; the whole text is the cell's tooltip beyond it).
    connect(m_model, &QAbstractItemModel::dataChanged, this, &PlayerGridView::fitColumns);
    m_menu->setObjectName(QStringLiteral("GridMenu"));
}

void PlayerGridView::fitColumns() {
    for (int c = 0; c <= PlayerGridModel::kApmColumn; ++c) {
        if (c == 1) continue;  // the name column takes the room that is left
        const int width = columnWidth(c);
        resizeColumnToContents(c);
        setColumnWidth(c, std::clamp(columnWidth(c), width, std::max(width, kWidest)));
    }
}

void PlayerGridView::saveColumns() {
    for (int c = 0; c < keys::kGridColumns; ++c) m_settings.set(keys::gridColumn(c), columnWidth(c));
}

}  // namespace vx
