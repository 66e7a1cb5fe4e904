/*
 * Builds the statistics page: a row of controls above a scrolled panel that holds an HTML summary
 * label and a grid of charts. Pressing Show, or Return in the player box, turns the controls into
 * a StatsRequest. showStatistics then copies the listed UIDs and runs ComputeLibraryStats as a
 * runner job. On completion, show fills the summary and rebuilds the chart grid. show also keeps
 * the stats, the title and the one-player flag. The CSV export writes from those kept values, so
 * it reflects the last statistics shown, not the current controls. The PNG export grabs the panel
 * as drawn.
 */
#include "library/ui/LibraryStatisticsPage.h"

#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextStream>
#include <QVBoxLayout>

#include <memory>

#include "library/ui/LibraryCharts.h"
#include "library/ui/LibraryJobRunner.h"
#include "replays/GameCatalogue.h"
#include "replays/match/MatchFacts.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// How many entries the ranked charts show: maps, win rate per faction and per map, and opponents.
constexpr int kTopEntries = 10;

// Whole hours, then the minutes left over, padded to two digits. Example: 3725 s gives 3725/3600 =
// 1 and (3725/60)%60 = 2, so "1 h 02 min"; leftover seconds are dropped.
QString playTime(long long seconds) {
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

// Wraps TenthsText as a QString, for the values kept in tenths: win rates and APM.
QString tenths(std::uint64_t value) {
    return qs(TenthsText(value));
}

}  // namespace

LibraryStatisticsPage::LibraryStatisticsPage(const GameCatalogue& games, LibraryJobRunner& runner,
                                             UserMessages& messages, std::function<ListedUids()> listedSnapshot,
                                             QWidget* parent)
    : QWidget(parent), m_games(games), m_runner(runner), m_messages(messages),
      m_listedSnapshot(std::move(listedSnapshot)) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_game = new QComboBox(this);
    m_game->setObjectName(QStringLiteral("StatsGame"));
    // The first item carries -1 as its data, which fromControls reads as all games. Each game's
    // item carries its index g.
    m_game->addItem(QStringLiteral("All games"), -1);
    for (int g = 0; g < kGameCount; ++g) {
        m_game->addItem(icons::game(qs(games[g].Code)), qs(GameShortName(games[g])), g);
        // The item shows the short name, and its tip shows the full title.
        m_game->setItemData(m_game->count() - 1, qs(games[g].Title), Qt::ToolTipRole);
    }
    m_player = new QLineEdit(this);
    m_player->setObjectName(QStringLiteral("StatsPlayer"));
    m_player->setPlaceholderText(QStringLiteral("player name (empty: everybody)"));
    m_player->setClearButtonEnabled(true);
    m_byUid = new QCheckBox(QStringLiteral("by UID"), this);
    m_byUid->setObjectName(QStringLiteral("StatsByUid"));
    m_byUid->setToolTip(QStringLiteral("The text is a player's UID, not a name"));
    auto* show = new QPushButton(QStringLiteral("Show"), this);
    show->setObjectName(QStringLiteral("StatsShow"));
    auto* png = new QPushButton(QStringLiteral("Export PNG..."), this);
    png->setObjectName(QStringLiteral("StatsExportPng"));
    auto* csv = new QPushButton(QStringLiteral("Export CSV..."), this);
    csv->setObjectName(QStringLiteral("StatsExportCsv"));
    connect(show, &QPushButton::clicked, this, &LibraryStatisticsPage::fromControls);
    connect(m_player, &QLineEdit::returnPressed, this, &LibraryStatisticsPage::fromControls);
    connect(png, &QPushButton::clicked, this, &LibraryStatisticsPage::exportPng);
    connect(csv, &QPushButton::clicked, this, &LibraryStatisticsPage::exportCsv);
    row->addWidget(m_game);
    row->addWidget(m_player, 1);
    row->addWidget(m_byUid);
    row->addWidget(show);
    row->addWidget(png);
    row->addWidget(csv);
    layout->addLayout(row);

    // Made without a parent: the scroll area's setWidget takes it over. exportPng grabs this
    // widget and panel() hands it out.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("StatsPanel"));
    auto* panel = new QVBoxLayout(m_panel);
    m_summary = new QLabel(m_panel);
    m_summary->setObjectName(QStringLiteral("StatsSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::RichText);
    panel->addWidget(m_summary);
    // This grid is emptied and refilled on every show. Its stretch of 1 gives the charts the
    // height the summary does not use.
    m_charts = new QGridLayout;
    panel->addLayout(m_charts, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("StatsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_panel);
    layout->addWidget(scroll, 1);
}

void LibraryStatisticsPage::fromControls() {
    StatsRequest request;
    // The item data is -1 for "All games", otherwise a game index.
    const int game = m_game->currentData().toInt();
    if (game < 0) {
        for (int g = 0; g < kGameCount; ++g) request.games.push_back(g);
    } else {
        request.games = {game};
    }
    const std::string who = m_player->text().trimmed().toStdString();
    // Blank text leaves both uid and name unset, which means everybody. Otherwise the box picks
    // the field. Example: "Alpha" with the box unticked sets request.name.
    if (!who.empty()) (m_byUid->isChecked() ? request.uid : request.name) = who;
    showStatistics(request);
}

void LibraryStatisticsPage::showStatistics(const StatsRequest& request) {
    auto stats = std::make_shared<LibraryStats>();
    // The listed UIDs are copied here, before the job starts, so the job works on what was listed
    // at request time. Without a callback, an empty ListedUids is used.
    ListedUids listed = m_listedSnapshot ? m_listedSnapshot() : ListedUids();
    // A UID wins over a name; with neither, the title is "Everybody".
    const QString title = request.uid ? qs(*request.uid) : request.name ? qs(*request.name) : QStringLiteral("Everybody");
    const bool onePlayer = request.onePlayer();
    // request, stats and listed are captured by value. The catalogue is captured by reference, the
    // same one the page holds.
    const bool started = m_runner.run(
        QStringLiteral("Counting..."),
        [request, stats, listed, &games = m_games](ReplayLibrary& library, WorkControl&) {
            *stats = ComputeLibraryStats(library, games, request, listed);
        },
        [this, stats, title, onePlayer] { show(*stats, title, onePlayer); });
    // The statistics are not queued when the runner is busy; only the status says so.
    if (!started) emit statusText(QStringLiteral("The library is busy: try again when it is done."));
}

void LibraryStatisticsPage::show(const LibraryStats& stats, const QString& title, bool onePlayer) {
    // Kept for exportCsv and shownStats.
    m_stats = stats;
    m_title = title;
    m_onePlayer = onePlayer;
    // Percentage of games that are flagged, 0 when there are no games so nothing is divided by
    // zero. Example: 3 flagged of 40 gives 7.5, printed with one decimal.
    const double share =
        stats.games > 0 ? 100.0 * static_cast<double>(stats.flagged) / static_cast<double>(stats.games) : 0.0;
    // The label shows rich text, so the title is HTML-escaped. Otherwise a name holding '<' would
    // be read as markup.
    QString text = QStringLiteral("<b>%1</b>: %2 games, %3 played. ")
                       .arg(title.toHtmlEscaped())
                       .arg(stats.games)
                       .arg(playTime(stats.seconds));
    if (onePlayer) {
        // An empty rate prints as "unknown"; a known one prints through tenths, with " %" after
        // it.
        const auto rate = stats.winRateTenths();
        text += QStringLiteral("Won %1, lost %2, result unknown %3 (win rate %4); longest runs %5 won, %6 lost. ")
                    .arg(stats.wins)
                    .arg(stats.losses)
                    .arg(stats.unknown)
                    .arg(rate ? tenths(*rate) + QStringLiteral(" %") : QStringLiteral("unknown"))
                    .arg(stats.longestWins)
                    .arg(stats.longestLosses);
    } else {
        // For more than one player, the games split into decided and not decided instead of won
        // and lost.
        text += QStringLiteral("%1 games decided, %2 not. ").arg(stats.decided).arg(stats.undecided);
    }
    text += QStringLiteral("Average APM %1. %2 games (%3 %) with a player on a map-hacker or special list.")
                .arg(stats.apmTenths ? tenths(*stats.apmTenths) : QStringLiteral("unknown"))
                .arg(stats.flagged)
                .arg(share, 0, 'f', 1);
    m_summary->setText(text);

    // takeAt(0) is called until it returns null, which empties the grid. Each chart widget is
    // deleted with its layout item, so old charts do not stay behind the new ones.
    while (QLayoutItem* item = m_charts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    using namespace librarycharts;
    // Row 0 always holds games per month and factions. One player adds four charts in rows 1 and
    // 2. Everybody adds two charts in row 1 and one in row 2, column 0.
    m_charts->addWidget(CountBars(QStringLiteral("Games per month"), ContinuousMonths(stats.months, 24), false,
                                  QStringLiteral("ChartMonths")),
                        0, 0);
    // The pie shows the eight largest factions.
    m_charts->addWidget(CountPie(onePlayer ? QStringLiteral("Factions played") : QStringLiteral("Factions"),
                                 Top(stats.factions, 8), QStringLiteral("ChartFactions")),
                        0, 1);
    if (onePlayer) {
        // Each win-rate chart gets the won/lost map together with the matching count map, and
        // shows up to kTopEntries bars.
        m_charts->addWidget(WinRateBars(QStringLiteral("Win rate per faction"), stats.factionResults, stats.factions,
                                        kTopEntries, QStringLiteral("ChartWinFactions")),
                            1, 0);
        m_charts->addWidget(WinRateBars(QStringLiteral("Win rate per map"), stats.mapResults, stats.maps, kTopEntries,
                                        QStringLiteral("ChartWinMaps")),
                            1, 1);
        m_charts->addWidget(GamesWithResults(QStringLiteral("Top opponents (games, won\u2013lost)"),
                                             Top(stats.opponents, kTopEntries), stats.opponentResults,
                                             QStringLiteral("ChartOpponents")),
                            2, 0);
        // Only one player gets APM over the months. Everybody gets APM per faction instead, under
        // the same object name "ChartApm".
        m_charts->addWidget(ApmLine(QStringLiteral("APM per month"), stats.apmMonthsTenths, QStringLiteral("ChartApm")),
                            2, 1);
    } else {
        m_charts->addWidget(CountBars(QStringLiteral("Maps"), Top(stats.maps, kTopEntries), true,
                                      QStringLiteral("ChartMaps")),
                            1, 0);
        m_charts->addWidget(WinRateBars(QStringLiteral("Win rate per faction"), stats.factionResults, stats.factions,
                                        kTopEntries, QStringLiteral("ChartWinFactions")),
                            1, 1);
        m_charts->addWidget(ApmBars(QStringLiteral("Average APM per faction"), stats.apmFactionsTenths,
                                    QStringLiteral("ChartApm")),
                            2, 0);
    }
    // The status uses the plain title, not the escaped one.
    emit statusText(QStringLiteral("Statistics of %1: %2 games").arg(title).arg(stats.games));
}

void LibraryStatisticsPage::exportPng() {
    const QString file = m_messages.chooseSaveFile(QStringLiteral("Export the charts"),
                                                   QStringLiteral("PNG pictures (*.png)"), QStringLiteral("png"));
    if (file.isEmpty()) return;
    // grab renders the whole panel, including parts scrolled out of view. A failed save is
    // reported with the file's path.
    if (!m_panel->grab().save(file, "PNG")) m_messages.error(QStringLiteral("Can't write %1").arg(file));
}

void LibraryStatisticsPage::exportCsv() {
    const QString file = m_messages.chooseSaveFile(QStringLiteral("Export the statistics"),
                                                   QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (file.isEmpty()) return;
    QFile out(file);
    // Truncate keeps the tail of an older, longer file from staying after a shorter export.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_messages.error(QStringLiteral("Can't write %1: %2").arg(file, out.errorString()));
        return;
    }
    QTextStream s(&out);
    // CSV quoting: inner quotes are doubled and the text is wrapped in quotes. Example: Al"x
    // becomes "Al""x".
    auto quoted = [](const QString& text) {
        QString q = text;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    };
    const QString who = quoted(m_title);
    // Every line is kind, name, value. The totals use the page's title as their name.
    s << "Kind,Name,Count\n";
    s << "Games," << who << ',' << m_stats.games << '\n';
    s << "Seconds," << who << ',' << m_stats.seconds << '\n';
    s << "Flagged," << who << ',' << m_stats.flagged << '\n';
    if (m_onePlayer) {
        s << "Won," << who << ',' << m_stats.wins << '\n';
        s << "Lost," << who << ',' << m_stats.losses << '\n';
        s << "Unknown," << who << ',' << m_stats.unknown << '\n';
    } else {
        s << "Decided," << who << ',' << m_stats.decided << '\n';
        s << "Undecided," << who << ',' << m_stats.undecided << '\n';
    }
    // The APM line is written only when APM is known.
    if (m_stats.apmTenths) s << "APM," << who << ',' << tenths(*m_stats.apmTenths) << '\n';
    // Each count map is written one line per entry, labelled with its kind. Teammates appear only
    // here, not on any chart.
    for (const auto& [kind, counts] : {std::pair{"Month", &m_stats.months}, std::pair{"Faction", &m_stats.factions},
                                       std::pair{"Map", &m_stats.maps}, std::pair{"Opponent", &m_stats.opponents},
                                       std::pair{"Teammate", &m_stats.teammates}}) {
        for (const auto& [name, count] : *counts) s << kind << ',' << quoted(qs(name)) << ',' << count << '\n';
    }
    // Each won/lost map gives two lines per name. Example: map X with 3 wins and 2 losses gives
    // Map won,"X",3 and Map lost,"X",2.
    for (const auto& [kind, results] :
         {std::pair{"Faction", &m_stats.factionResults}, std::pair{"Map", &m_stats.mapResults},
          std::pair{"Opponent", &m_stats.opponentResults}, std::pair{"Month", &m_stats.monthResults}}) {
        for (const auto& [name, wl] : *results) {
            s << kind << " won," << quoted(qs(name)) << ',' << wl.wins << '\n';
            s << kind << " lost," << quoted(qs(name)) << ',' << wl.losses << '\n';
        }
    }
    for (const auto& [kind, apm] : {std::pair{"Month APM", &m_stats.apmMonthsTenths},
                                    std::pair{"Faction APM", &m_stats.apmFactionsTenths}}) {
        // APM values go out through tenths, as in the summary.
        for (const auto& [name, value] : *apm) s << kind << ',' << quoted(qs(name)) << ',' << tenths(value) << '\n';
    }
    // QTextStream buffers its output, so the error is checked after the flush, when every write
    // has reached the file.
    s.flush();
    if (out.error() != QFileDevice::NoError) m_messages.error(QStringLiteral("Can't write %1").arg(file));
}

}  // namespace vx
