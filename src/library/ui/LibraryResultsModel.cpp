/*
 * Table model over the LibraryEntry rows of a search, one column per summary field plus the file.
 * setEntries replaces every row with a model reset; data formats each column per role, with full
 * paths and titles in tooltips. sort computes every row's key once, reorders m_entries in place
 * and moves persistent indexes to the rows' new places. Drags carry each dragged row's file once
 * as a local-file URL.
 */
#include "library/ui/LibraryResultsModel.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <map>

#include "library/LibraryQuery.h"
#include "replays/GameCatalogue.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"

namespace vx {

namespace {

QString lengthText(int seconds) {
    // Zero or negative lengths give an empty cell; 125 seconds shows as "2:05".
    if (seconds <= 0) return QString();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString playedText(const ReplaySummary& s) {
    // The key is read as day * 10000 + hours * 100 + minutes, and the day as year * 10000 + month
    // * 100 + day; a zero key gives an empty cell.
    const long long key = PlayedSortKey(s);
    if (key == 0) return QString();
    const long long day = key / 10000;
    const long long minutes = key % 10000;
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(day / 10000)
        .arg((day / 100) % 100, 2, 10, QLatin1Char('0'))
        .arg(day % 100, 2, 10, QLatin1Char('0'))
        .arg(minutes / 100, 2, 10, QLatin1Char('0'))
        .arg(minutes % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

LibraryResultsModel::LibraryResultsModel(const GameCatalogue& games, QObject* parent)
    : QAbstractTableModel(parent), m_games(games) {
    // One badge per catalogue game, indexed by game number, so data only looks one up when s.Game
    // < kGameCount.
    for (int g = 0; g < kGameCount; ++g) m_badges.push_back(icons::game(qs(games[g].Code)));
}

void LibraryResultsModel::setEntries(std::vector<LibraryEntry> entries) {
    // A reset because every row changes; views drop their selection and persistent indexes.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QString LibraryResultsModel::path(int row) const {
    return qs(entry(row).path());
}

QString LibraryResultsModel::PlayersLine(const ReplaySummary& summary) {
    std::map<int, QStringList> teams;
    for (const PlayerSlot& p : summary.Players) {
        if (p.Kind == 'X' || p.Faction == -2) continue;
        // Players without a team stand alone.
        const int team = p.Team >= 0 ? p.Team : 100 + static_cast<int>(teams.size());
        // The map keeps keys in ascending order, so teams are listed by number with teamless
        // players after.
        teams[team] << (p.Kind == 'C' ? QStringLiteral("(computer)") : qs(p.Name));
    }
    QStringList sides;
    for (const auto& [team, names] : teams) sides << names.join(QStringLiteral(", "));
    // Two teams of two give "A, B vs C, D".
    return sides.join(QStringLiteral(" vs "));
}

int LibraryResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int LibraryResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LibraryResultsModel::data(const QModelIndex& index, int role) const {
    // Also rejects rows past the current entries.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LibraryEntry& e = entry(index.row());
    const ReplaySummary& s = e.read.summary;
    if (role == Qt::ToolTipRole) {
        if (index.column() == Players) return PlayersLine(s);
        if (index.column() == File) return qs(e.path());
        if (index.column() == Game && s.Game < kGameCount) return qs(m_games[s.Game].Title);
        if (index.column() == Map) return qs(MapName(s));
        return {};
    }
    if (role == Qt::DecorationRole && index.column() == Game && s.Game < kGameCount) {
        return m_badges[static_cast<std::size_t>(s.Game)];
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Length || index.column() == Rating)) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Played:
            return playedText(s);
        case Game:
            return s.Game < kGameCount ? qs(m_games[s.Game].Code) : QString();
        case Map:
            return qs(MapName(s));
        case Players:
            return PlayersLine(s);
        case Length:
            return lengthText(s.Length);
        case Type:
            return qs(s.GameType);
        case Rating:
            // A rating of zero or below leaves the cell empty, while sorting uses the raw value.
            return s.Rating > 0 ? QVariant(static_cast<int>(s.Rating)) : QVariant();
        case File:
            // The cell shows the relative path; the tooltip gives the full one.
            return qs(e.relative);
        default:
            return {};
    }
}

QVariant LibraryResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const kHeaders[] = {"Played", "Game", "Map", "Players", "Length", "Type", "Rating", "File"};
    // The section indexes kHeaders directly, so the array's order must match the column numbers;
    // other sections give an empty header.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

Qt::ItemFlags LibraryResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Drag is enabled for mimeData; no cell is editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void LibraryResultsModel::sort(int column, Qt::SortOrder order) {
    // Announced before reading the persistent indexes, whose old rows are saved so they can be
    // mapped after the move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rowsBefore;
    for (const QModelIndex& i : before) rowsBefore.push_back(static_cast<std::size_t>(i.row()));
    // Keys made once per row: sorting 100,000 rows stays quick.
    std::vector<std::size_t> order_(m_entries.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Keys are computed once, then row numbers are stable-sorted, so equal keys keep their earlier
    // order.
    auto byNumber = [&](auto key) {
        std::vector<long long> keys(m_entries.size());
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = key(m_entries[i]);
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    };
    auto byText = [&](auto key) {
        std::vector<QString> keys(m_entries.size());
        for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = key(m_entries[i]);
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            // Text columns compare without regard to case.
            return QString::compare(keys[a], keys[b], Qt::CaseInsensitive) < 0;
        });
    };
    switch (column) {
        case Played:
            byNumber([](const LibraryEntry& e) { return PlayedSortKey(e.read.summary); });
            break;
        case Game:
            byNumber([](const LibraryEntry& e) { return static_cast<long long>(e.read.summary.Game); });
            break;
        case Map:
            byText([](const LibraryEntry& e) { return qs(MapName(e.read.summary)); });
            break;
        case Players:
            byText([](const LibraryEntry& e) { return PlayersLine(e.read.summary); });
            break;
        case Length:
            byNumber([](const LibraryEntry& e) { return static_cast<long long>(e.read.summary.Length); });
            break;
        case Type:
            byText([](const LibraryEntry& e) { return qs(e.read.summary.GameType); });
            break;
        case Rating:
            byNumber([](const LibraryEntry& e) { return static_cast<long long>(e.read.summary.Rating); });
            break;
        default:
            // The walk's order: folder, then place in the folder.
            byNumber([](const LibraryEntry& e) { return static_cast<long long>(e.order); });
            break;
    }
    // Descending reverses the ascending result, so rows with equal keys also come out reversed.
    if (order == Qt::DescendingOrder) std::reverse(order_.begin(), order_.end());
    std::vector<LibraryEntry> sorted;
    sorted.reserve(m_entries.size());
    std::vector<std::size_t> newRow(m_entries.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // newRow maps old rows to new ones: with order_ {2, 0, 1}, old row 2 becomes row 0, row 0
        // becomes row 1 and row 1 becomes row 2.
        newRow[order_[i]] = i;
        sorted.push_back(std::move(m_entries[order_[i]]));
    }
    m_entries = std::move(sorted);
    QModelIndexList after;
    for (qsizetype k = 0; k < before.size(); ++k) {
        // Each persistent index keeps its column and follows its row to the new place.
        after << index(static_cast<int>(newRow[rowsBefore[static_cast<std::size_t>(k)]]), before[k].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList LibraryResultsModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* LibraryResultsModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    std::vector<int> rows;
    for (const QModelIndex& i : indexes) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    // A row selected in several columns gives several indexes; sorting and unique leave one URL
    // per row.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows) urls << QUrl::fromLocalFile(path(r));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions LibraryResultsModel::supportedDragActions() const {
    // Only copying is offered, so a drop never asks the model to remove rows.
    return Qt::CopyAction;
}

}  // namespace vx
