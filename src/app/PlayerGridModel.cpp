/*
 * The table model behind the player grid. It has kGridRows slot rows plus one more row that data
 * leaves empty, and the replay's columns followed by an APM column. setRows fills the replay
 * columns and marks the model filled. setMatch fills only the APM column, and it can arrive later
 * or be cleared on its own. data returns nothing until the model is filled, and it hands the APM
 * column to matchData. A player's colour gives the text ink, adjusted by contrast ratio against
 * the palette's Base colour, and also an unchanged colour chip beside the name.
 */
#include "app/PlayerGridModel.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "uikit/QtText.h"

namespace vx {

PlayerGridModel::PlayerGridModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_headers{QStringLiteral("Player"), QStringLiteral("Name"), QStringLiteral("Faction"), QStringLiteral("Color"),
                QStringLiteral("Team"),   QStringLiteral("UID"),  QStringLiteral("DB"),      QStringLiteral("APM")} {}

void PlayerGridModel::setRows(const std::array<ShownRow, kGridRows>& rows, const std::array<QIcon, kGridRows>& factions,
                              const std::array<QIcon, kGridRows>& states) {
    m_rows = rows;
    m_factions = factions;
    m_states = states;
    m_filled = true;
    // The whole table is signalled, because every slot column may have changed.
    emit dataChanged(index(0, 0), index(kGridRows - 1, kApmColumn));
}

void PlayerGridModel::clear() {
    m_rows = {};
    m_factions = {};
    m_states = {};
    // Clearing the rows also drops the APM data and marks, so a later setRows never shows facts
    // from an earlier replay.
    m_match = {};
    m_marks = {};
    m_filled = false;
    emit dataChanged(index(0, 0), index(kGridRows - 1, kApmColumn));
}

void PlayerGridModel::setMatch(const std::array<ShownMatchRow, kGridRows>& rows,
                               const std::array<QIcon, kGridRows>& marks) {
    m_match = rows;
    m_marks = marks;
    // Only the APM column is signalled. The slot columns keep their data and are not repainted.
    emit dataChanged(index(0, kApmColumn), index(kGridRows - 1, kApmColumn));
}

void PlayerGridModel::clearMatch() {
    setMatch({}, {});
}

void PlayerGridModel::setStateIcon(int row, const QIcon& icon) {
    // Rows outside the slots are ignored, including the ninth, empty row.
    if (row < 0 || row >= kGridRows) return;
    m_states[static_cast<std::size_t>(row)] = icon;
    const QModelIndex cell = index(row, static_cast<int>(GridColumn::State));
    // Only the picture of that one cell is signalled as changed.
    emit dataChanged(cell, cell, {Qt::DecorationRole});
}

void PlayerGridModel::setHeader(GridColumn column, const QString& caption) {
    // m_headers is indexed by column number, so the column must be below the header count.
    m_headers[static_cast<int>(column)] = caption;
    emit headerDataChanged(Qt::Horizontal, static_cast<int>(column), static_cast<int>(column));
}

int PlayerGridModel::rowCount(const QModelIndex& parent) const {
    // One row more than the slots. data never fills the last one.
    return parent.isValid() ? 0 : kGridRows + 1;
}

int PlayerGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kApmColumn + 1;
}

namespace {

QColor playerColour(std::uint32_t rgb) {
    // Unpacks 0xRRGGBB. For example, 0xFF8000 gives red 255, green 128 and blue 0.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

double luminance(const QColor& c) {
    // Relative luminance: each channel is linearised, then the channels are weighted. White gives
    // 1.0 and black gives 0.0.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21. White on black gives (1.0 + 0.05) / (0.0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The player's colour as text ink: itself when it reads on the background,
// else the same hue made darker (light themes) or lighter (dark ones) until
// it does.
QColor readableOn(const QColor& background, QColor ink) {
    // A background below 0.4 luminance counts as dark, and the ink is made lighter on it instead
    // of darker.
    const bool darkBackground = luminance(background) < 0.4;
    // Close to the 4.5:1 body text wants: gold, yellow and orange on white
    // darken until they read well, while pure red (4:1) stays as the game
    // shows it.
    for (int step = 0; step < 16 && contrast(background, ink) < 3.9; ++step) {
        // Each step scales the ink by 125%. After 16 steps the loop stops even if the 3.9 ratio
        // has not been reached.
        ink = darkBackground ? ink.lighter(125) : ink.darker(125);
    }
    return ink;
}

QIcon colourChip(const QColor& colour) {
    // A 12-pixel square with a dark grey outline, on a transparent background.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(colour);
    // The half-pixel offset puts the one-pixel outline exactly on whole pixels inside the 12-pixel
    // map.
    p.drawRect(QRectF(0.5, 0.5, 11, 11));
    return QIcon(pm);
}

}  // namespace

QVariant PlayerGridModel::data(const QModelIndex& index, int role) const {
    // Nothing is shown before setRows, and nothing in the ninth row.
    if (!m_filled || !index.isValid() || index.row() >= kGridRows) return {};
    const auto r = static_cast<std::size_t>(index.row());
    if (index.column() == kApmColumn) return matchData(r, role);
    const ShownRow& row = m_rows[r];
    const auto column = static_cast<GridColumn>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return qs(row.text[static_cast<std::size_t>(index.column())]);
        case Qt::BackgroundRole:
            // The recorder's row gets a fixed light grey, whatever the theme.
            return row.recorder ? QVariant(QBrush(QColor(233, 233, 233))) : QVariant();
        case Qt::ForegroundRole:
            if (!row.colour) return {};
            // The palette is read on each call, so a theme change is picked up at the next
            // repaint.
            return QBrush(readableOn(QGuiApplication::palette().color(QPalette::Base), playerColour(*row.colour)));
        case Qt::ToolTipRole: {
            // The whole text of a cell the column cuts short.
            const std::string& text = row.text[static_cast<std::size_t>(index.column())];
            return text.empty() ? QVariant() : QVariant(qs(text));
        }
        case Qt::DecorationRole:
            // The player's true colour on a chip beside the name.
            if (column == GridColumn::Name && row.colour) return colourChip(playerColour(*row.colour));
            if (column == GridColumn::Faction && !m_factions[r].isNull()) return m_factions[r];
            if (column == GridColumn::State && !m_states[r].isNull()) return m_states[r];
            return {};
        default:
            return {};
    }
}

QVariant PlayerGridModel::matchData(std::size_t row, int role) const {
    const ShownMatchRow& match = m_match[row];
    switch (role) {
        case Qt::DisplayRole:
            // The APM cell stays blank until setMatch gives the row some text.
            return match.apm.empty() ? QVariant() : QVariant(qs(match.apm));
        case Qt::DecorationRole:
            // The marks come from setMatch. A null icon, given for rows without a result mark,
            // shows nothing.
            return m_marks[row].isNull() ? QVariant() : QVariant(m_marks[row]);
        case Qt::ToolTipRole:
            return match.tip.empty() ? QVariant() : QVariant(qs(match.tip));
        case Qt::TextAlignmentRole:
            // Numbers are right-aligned so their decimal places line up.
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant PlayerGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal captions come from m_headers. Everything else is left to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size()) {
        return m_headers[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PlayerGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace vx
