// The Library window over a builder-made history of a few hundred games,
// driven offscreen; and its results model with 100,000 rows.
#include <QChartView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QMimeData>
#include <QPushButton>

#include <chrono>

#include "core/WorkControl.h"
#include "library/LibraryQuery.h"
#include "library/ReplayLibrary.h"
#include "library/ui/LibraryResultsModel.h"
#include "library/ui/LibraryCriteriaPanel.h"
#include "library/ui/LibraryDuplicatesPage.h"
#include "library/ui/LibrarySearchPage.h"
#include "library/ui/LibraryWindow.h"
#include "replays/GameCatalogue.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"
#include "uikit/RecordingMessages.h"

namespace vx {

namespace fs = std::filesystem;
using test::SageDate;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

class LibraryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void historyIsSearchedCountedAndCharted();
    void aHundredThousandRowsSortQuickly();
};

void LibraryWindowTest::historyIsSearchedCountedAndCharted() {
    test::TempDir home;
    const fs::path replays = home.path() / "replays";
    const char* const names[] = {"Alpha", "Beta", "Gamma", "Delta", "Echo", "Foxtrot"};
    const char* const maps[] = {"maps/tournament island", "maps/alpine assault", "maps/defcon6", "maps/twilight flame"};
    const int games = 300;
    // Player a and b of game i: never the same name twice in one game.
    auto playerA = [&](int i) { return std::string(names[i % 6]); };
    auto playerB = [&](int i) { return std::string(names[(i % 6 + 1 + (i / 6) % 5) % 6]); };
    int alphaGames = 0;
    for (int i = 0; i < games; ++i) alphaGames += playerA(i) == "Alpha" || playerB(i) == "Alpha" ? 1 : 0;
    for (int i = 0; i < games; ++i) {
        SageDate date;
        date.year = 2023 + (i / 150);
        date.month = 1 + (i / 13) % 12;
        date.day = 1 + i % 28;
        const std::string a = playerA(i);
        const std::string b = playerB(i);
        // A short game: the second player quits in two games of three, the first in the others.
        test::SageBodyBuilder body(SageMagic::Generals);
        const std::size_t loser = i % 3 == 0 ? 0 : 1;
        for (std::uint32_t second = 0; second < 60; ++second) {
            for (std::size_t p = 0; p < 2; ++p) {
                if (p == loser && second >= 30) {
                    if (second == 30) body.leave(second * 30, p);
                    continue;
                }
                for (std::uint32_t k = 0; k < 1 + (i + p) % 3; ++k) body.action(second * 30 + k, p);
            }
        }
        test::TempDir::writeTo(replays / (std::to_string(date.year)) / ("game" + std::to_string(i) + ".rep"),
                               SageReplayBuilder(SageMagic::Generals)
                                   .withSlots({SageSlot::human(a, 1, 2 + i % 3, 0, "0A0000" + std::to_string(10 + i % 6)),
                                               SageSlot::human(b, 2, 2 + (i / 3) % 3, 1, "0B000002")})
                                   .map(maps[i % 4])
                                   .date(date)
                                   .seed(i)
                                   .times(0x680D7D39, 0x680D7D39 + 600 + static_cast<std::uint32_t>(i) * 7)
                                   .body(body.bytes())
                                   .build());
    }
    const fs::path found = home.path() / "found";
    fs::create_directories(found);
    const GameCatalogue catalogue;
    {
        auto opened = ReplayLibrary::Open(home.path() / "program", catalogue);
        QVERIFY(opened.library);
        opened.library->addFolder(replays);
    }
    RecordingMessages messages;
    LibraryWindow window(LibraryWindowContext{catalogue, home.path() / "program", messages, nullptr, {}, nullptr,
                                              [&] { return FoundFolders{{kZH, found.string()}}; }});
    window.resize(1100, 760);
    window.show();
    QSignalSpy finished(&window, &LibraryWindow::jobFinished);
    QSignalSpy resultsRead(&window, &LibraryWindow::resultsPassFinished);
    // The folders are read off the GUI thread.
    QVERIFY(finished.wait(30000));
    QCOMPARE(window.folderList(), QStringList{QString::fromStdString(replays.string())});

    window.refreshNow();
    QVERIFY(window.busy());
    QVERIFY(finished.wait(60000));
    QCOMPARE(window.statusText(), QStringLiteral("indexed 300, re-read 0, removed 0, unreadable 0"));
    // Then the bodies, in the background.
    QVERIFY(resultsRead.wait(60000));
    QCOMPARE(window.resultsText(), QStringLiteral("results known for 300 of 300 games"));

    LibraryQuery query;
    query.games = {kZH};
    query.players = {"alpha"};
    window.search(query);
    QVERIFY(finished.wait(30000));
    QCOMPARE(window.results().rowCount(), alphaGames);
    // In the walk's order: the 2023 folder first.
    QVERIFY(window.results().path(0).contains(QStringLiteral("/2023/")));
    // The criteria panel gives back what it was given.
    query.result = PlayerResult::Won;
    query.minApmTenths = 305;
    query.playerCount = 2;
    query.hideSingleHuman = true;
    window.searchPage().criteria().setQuery(query);
    const auto back = window.searchPage().criteria().query();
    QVERIFY(back.has_value());
    QCOMPARE(back->result, query.result);
    QCOMPARE(back->minApmTenths, query.minApmTenths);
    QCOMPARE(back->playerCount, query.playerCount);
    QVERIFY(back->hideSingleHuman);

    StatsRequest request;
    request.games = {kZH};
    request.name = "Alpha";
    window.showStatistics(request);
    QVERIFY(finished.wait(30000));
    const LibraryStats& stats = window.shownStats();
    QCOMPARE(stats.games, static_cast<std::size_t>(alphaGames));
    QCOMPARE(stats.wins + stats.losses, static_cast<std::size_t>(alphaGames));
    for (const char* chart : {"ChartMonths", "ChartFactions", "ChartWinFactions", "ChartWinMaps", "ChartOpponents",
                              "ChartApm"}) {
        QVERIFY2(window.statisticsPanel()->findChild<QChartView*>(QString::fromLatin1(chart)) != nullptr, chart);
    }
    window.showPage(LibraryWindow::StatisticsPage);
    // Set VX_SCREENSHOT_DIR to look at the window as a user would.
    if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        // The pictures at a width where every column fits (the checks above
        // run at the window's usual width).
        window.resize(1240, 760);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(200);  // the charts and columns follow the new width
        window.grab().save(QString::fromUtf8(dir) + QStringLiteral("/library-statistics.png"));
        window.showPage(LibraryWindow::SearchPage);
        window.grab().save(QString::fromUtf8(dir) + QStringLiteral("/library-search.png"));
    }

    // A copy of a game is a duplicate: the older file stays, the copy is ticked.
    fs::copy_file(replays / "2023/game7.rep", replays / "game7 copy.rep");
    fs::last_write_time(replays / "2023/game7.rep", fs::file_time_type::clock::now() - std::chrono::hours(24));
    window.findDuplicates();
    QVERIFY(finished.wait(30000));
    QTreeWidget* dupes = window.duplicates();
    QCOMPARE(dupes->topLevelItemCount(), 1);
    QTreeWidgetItem* group = dupes->topLevelItem(0);
    QCOMPARE(group->childCount(), 2);
    QStringList ticked = window.duplicatesPage().tickedFiles();
    QCOMPARE(ticked, QStringList{QString::fromStdString((replays / "game7 copy.rep").string())});
    // Ticking the last one too is refused: a whole group never goes.
    for (int k = 0; k < 2; ++k) group->child(k)->setCheckState(0, Qt::Checked);
    QCOMPARE(window.duplicatesPage().tickedFiles().size(), 1);

    // The found game's replay folder is offered in one step.
    auto* addFound = window.findChild<QPushButton*>(QStringLiteral("LibraryAddFound"));
    QVERIFY(addFound != nullptr);
    QVERIFY(!addFound->isHidden());
    QCOMPARE(addFound->text(), QStringLiteral("Add the replay folders of Zero Hour"));
    addFound->click();
    QVERIFY(finished.wait(30000));
    QVERIFY(finished.wait(30000));  // the refresh that follows
    QCOMPARE(window.folderList().size(), 2);
    QVERIFY(addFound->isHidden());
}

void LibraryWindowTest::aHundredThousandRowsSortQuickly() {
    const GameCatalogue catalogue;
    std::vector<LibraryEntry> entries(100000);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LibraryEntry& e = entries[i];
        e.folder = "/r";
        e.relative = "game" + std::to_string(i) + ".rep";
        e.order = i;
        e.read.summary.Game = kZH;
        e.read.summary.Length = static_cast<std::int32_t>((i * 7919) % 5000);
        e.read.summary.Date = std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/2024";
        e.read.summary.Map = "ZH\\map " + std::to_string(i % 97);
        e.read.summary.Players[0].Kind = 'H';
        e.read.summary.Players[0].Name = "P" + std::to_string(i % 1000);
    }
    LibraryResultsModel model(catalogue);
    model.setEntries(std::move(entries));
    QCOMPARE(model.rowCount(), 100000);
    const auto start = std::chrono::steady_clock::now();
    model.sort(LibraryResultsModel::Length, Qt::AscendingOrder);
    model.sort(LibraryResultsModel::Map, Qt::DescendingOrder);
    model.sort(LibraryResultsModel::File, Qt::AscendingOrder);
    const auto took = std::chrono::steady_clock::now() - start;
    // The bound is for plain builds; a sanitizer build runs many times slower.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    const auto bound = std::chrono::seconds(120);
#else
    const auto bound = std::chrono::seconds(10);
#endif
    QVERIFY2(took < bound, "sorting 100,000 rows took too long");
    // Back in the walk's order.
    QCOMPARE(model.entry(0).relative, std::string("game0.rep"));
    QCOMPARE(model.entry(99999).relative, std::string("game99999.rep"));
    model.sort(LibraryResultsModel::Length, Qt::AscendingOrder);
    for (int r = 1; r < 1000; ++r) QVERIFY(model.entry(r - 1).read.summary.Length <= model.entry(r).read.summary.Length);
    // Rows drag out as the files they are.
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0), model.index(0, 3), model.index(1, 0)}));
    QCOMPARE(data->urls().size(), 2);
    QVERIFY(data->urls().front().isLocalFile());
}

}  // namespace vx

QTEST_MAIN(vx::LibraryWindowTest)
#include "LibraryWindowTest.moc"
