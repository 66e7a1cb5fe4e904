// The replay library's speed against the floors under it: a cold index of
// 10,000 replays against opening, stating and reading each file's head and
// tail; a refresh of an unchanged 100,000-replay library against a bare walk
// that stats every file; searches and the statistics over those 100,000
// (whose bodies say who won); the results pass over the real replays
// against reading and touching every byte of them. The last lines put each
// figure beside its target.
//
// The trees are made once under VX_BENCH_DIR (default: the temporary folder)
// and kept for the next run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ReadFloor.h"
#include "TimesReporter.h"
#include "core/WorkControl.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/ReplayLibrary.h"
#include "library/Sqlite.h"
#include "replays/GameCatalogue.h"
#include "support/ReplayBuilder.h"

namespace {

using namespace vx;
using test::SageDate;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

namespace fs = std::filesystem;

fs::path benchRoot() {
    const char* dir = std::getenv("VX_BENCH_DIR");
    return dir ? fs::path(dir) : fs::temp_directory_path() / "vx-bench-library";
}

// A short game of two players: both act, and in two games of three one of
// them quits halfway (which one alternates with every second game), so the
// other wins.
std::string playedBody(std::size_t i) {
    test::SageBodyBuilder body(SageMagic::Generals);
    const int loser = i % 3 == 0 ? -1 : static_cast<int>((i / 2) % 2);
    for (int second = 0; second < 40; ++second) {
        const auto frame = static_cast<std::uint32_t>(second * 30);
        for (std::size_t p = 0; p < 2; ++p) {
            if (loser == static_cast<int>(p) && second >= 20) {
                if (second == 20) body.leave(frame, p);
                continue;
            }
            if (second % 4 == 0) body.heartbeat(frame, p);
            if ((second + static_cast<int>(p)) % 3 == 0) body.action(frame, p);
        }
    }
    return body.bytes();
}

// count Zero Hour replays in sub-folders of 1,000, each of its own day, map
// and players; one game in fifty has "Nimbus" in it. With bodies, each
// replay holds a short played game (and is not padded).
class ReplayTree {
public:
    ReplayTree(std::size_t count, std::size_t bytes, bool bodies = false)
        : m_root(benchRoot() / ((bodies ? "played-" : "tree-") + std::to_string(count))) {
        const char* maps[] = {"maps/tournament island/tournament island.map", "maps/defcon6/defcon6.map",
                              "maps/alpine assault/alpine assault.map", "maps/twilight flame/twilight flame.map"};
        for (std::size_t i = 0; i < count; ++i) {
            const fs::path dir = m_root / ("season" + std::to_string(i / 1000));
            const fs::path path = dir / ("game" + std::to_string(i) + ".rep");
            m_paths.push_back(path.string());
            if (fs::exists(path)) continue;
            if (i % 1000 == 0) fs::create_directories(dir);
            SageDate date;
            date.year = 2020 + static_cast<int>(i / 365 % 6);
            date.month = static_cast<int>(i / 30 % 12) + 1;
            date.day = static_cast<int>(i % 28) + 1;
            const std::string first = i % 50 == 0 ? "Nimbus" : "Player" + std::to_string(i % 997);
            const std::string second = "Rival" + std::to_string(i % 389);
            SageReplayBuilder builder(SageMagic::Generals);
            builder.date(date)
                .map(maps[i % 4])
                .seed(static_cast<std::int32_t>(i))
                .times(1000, 1000 + static_cast<std::uint32_t>(600 + i % 1800))
                .withSlots({SageSlot::human(first, 1, static_cast<int>(i % 3) + 2, 0),
                            SageSlot::human(second, 2, static_cast<int>(i % 5) - 1, 1)})
                .padTo(bytes);
            if (bodies) builder.body(playedBody(i));
            const std::string replay = builder.build();
            std::ofstream(path, std::ios::binary) << replay;
        }
    }
    const fs::path& root() const { return m_root; }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    fs::path m_root;
    std::vector<std::string> m_paths;
};

const ReplayTree& tree10k() {
    static const ReplayTree t(10000, 60000);
    return t;
}
const ReplayTree& tree100k() {
    static const ReplayTree t(100000, 3000, true);
    return t;
}

// A library (its own program folder) over a tree, indexed once.
class IndexedLibrary {
public:
    IndexedLibrary(const ReplayTree& tree, const GameCatalogue& games) {
        const fs::path program = benchRoot() / ("program-" + tree.root().filename().string());
        fs::create_directories(program);
        auto opened = ReplayLibrary::Open(program, games);
        m_library = std::move(opened.library);
        m_library->addFolder(tree.root());
        m_library->refresh(NoWork());
        m_library->readBodies(NoWork());
    }
    ReplayLibrary& library() { return *m_library; }

private:
    std::unique_ptr<ReplayLibrary> m_library;
};

const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

IndexedLibrary& library100k() {
    static IndexedLibrary l(tree100k(), catalogue());
    return l;
}

// The floor of a cold index: what reading each replay cannot avoid.
void BM_IndexFloor10k(benchmark::State& state) {
    const auto& paths = tree10k().paths();
    for (auto _ : state) bench::ReadHeadsAndTails(paths);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_IndexFloor10k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A new library indexes the 10,000: walk, pooled reads, one transaction per chunk.
void BM_ColdIndex10k(benchmark::State& state) {
    const ReplayTree& tree = tree10k();
    const fs::path program = benchRoot() / "program-cold";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(program);
        fs::create_directories(program);
        auto opened = ReplayLibrary::Open(program, catalogue());
        opened.library->addFolder(tree.root());
        state.ResumeTiming();
        const RefreshCounts counts = opened.library->refresh(NoWork());
        if (counts.indexed != tree.paths().size()) state.SkipWithError("not every replay was indexed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tree.paths().size()));
}
BENCHMARK(BM_ColdIndex10k)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The floor of a refresh: the walk and one stat per file.
void BM_WalkAndStat100k(benchmark::State& state) {
    const ReplayTree& tree = tree100k();
    for (auto _ : state) {
        std::size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ++files;
        }
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tree.paths().size()));
}
BENCHMARK(BM_WalkAndStat100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RefreshUnchanged100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    for (auto _ : state) {
        const RefreshCounts counts = library.refresh(NoWork());
        if (counts.indexed + counts.reread + counts.removed != 0) state.SkipWithError("the refresh found changes");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tree100k().paths().size()));
}
BENCHMARK(BM_RefreshUnchanged100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A player's games (one in fifty) among the 100,000, in walk order.
void BM_Query100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    LibraryQuery query;
    query.games = {kZH};
    query.players = {"*nimbus*"};
    std::size_t found = 0;
    for (auto _ : state) {
        found = library.find(query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Query100k)->Unit(benchmark::kMillisecond);

// A map and a month range: narrower criteria over the same library.
void BM_QueryMapAndDays100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    LibraryQuery query;
    query.games = {kZH};
    query.maps = {"defcon*"};
    query.after = 20220101;
    query.before = 20221231;
    std::size_t found = 0;
    for (auto _ : state) {
        found = library.find(query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_QueryMapAndDays100k)->Unit(benchmark::kMillisecond);

// The games a player won: his games, then the result of his slot.
void BM_QueryWonByPlayer100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    LibraryQuery query;
    query.games = {kZH};
    query.players = {"nimbus"};
    query.result = PlayerResult::Won;
    std::size_t found = 0;
    for (auto _ : state) {
        found = library.find(query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_QueryWonByPlayer100k)->Unit(benchmark::kMillisecond);

void BM_Stats100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    StatsRequest request;
    request.games = {kZH};
    request.name = "Nimbus";
    std::size_t games = 0;
    for (auto _ : state) {
        games = ComputeLibraryStats(library, catalogue(), request, ListedUids{})
                    .games;
        benchmark::DoNotOptimize(games);
    }
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_Stats100k)->Unit(benchmark::kMillisecond);

void BM_StatsEverybody100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    StatsRequest request;
    request.games = {kZH};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ComputeLibraryStats(library, catalogue(), request, ListedUids{}).games);
    }
}
BENCHMARK(BM_StatsEverybody100k)->Unit(benchmark::kMillisecond);

fs::path corpusDir() {
    if (const char* env = std::getenv("VX_CORPUS")) return env;
    return VX_CORPUS_DIR;
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(corpusDir(), ec)) {
        if (e.is_regular_file() && e.path().extension() != ".md") out.push_back(e.path().string());
    }
    return out;
}

// Open, fstat, read the whole file, touch every byte, close.
void BM_CorpusReadFloor(benchmark::State& state) {
    const std::vector<std::string> files = corpusFiles();
    if (files.empty()) return state.SkipWithError("no real replays");
    std::string buffer;
    for (auto _ : state) {
        for (const auto& f : files) {
            const int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat st {};
            ::fstat(fd, &st);
            buffer.resize(static_cast<std::size_t>(st.st_size));
            const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 0);
            ::close(fd);
            unsigned sum = 0;
            for (ssize_t i = 0; i < n; ++i) sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(BM_CorpusReadFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The second pass of a library over the real replays: every body read and its facts written.
void BM_ResultsPassCorpus(benchmark::State& state) {
    const fs::path program = benchRoot() / "program-corpus";
    fs::remove_all(program);
    fs::create_directories(program);
    auto library = ReplayLibrary::Open(program, catalogue()).library;
    library->addFolder(corpusDir());
    library->refresh(NoWork());
    std::size_t known = 0;
    for (auto _ : state) {
        state.PauseTiming();
        library->database().exec("UPDATE files SET body_stamp = NULL");
        state.ResumeTiming();
        known = library->readBodies(NoWork(), static_cast<unsigned>(state.range(0))).known;
    }
    state.counters["games"] = static_cast<double>(known);
}
BENCHMARK(BM_ResultsPassCorpus)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter t;
    benchmark::RunSpecifiedBenchmarks(&t);
    std::printf("\n");
    bench::TargetLine("query over 100,000: a player", t["BM_Query100k"], "ms", 50);
    bench::TargetLine("query over 100,000: map + date", t["BM_QueryMapAndDays100k"], "ms", 50);
    bench::TargetLine("query over 100,000: won by a player", t["BM_QueryWonByPlayer100k"], "ms", 50);
    bench::TargetLine("a player's statistics with results", t["BM_Stats100k"], "ms", 100);
    bench::TargetLine("everybody's statistics with results", t["BM_StatsEverybody100k"], "ms", 200);
    if (t["BM_WalkAndStat100k"] > 0) {
        bench::TargetLine("refresh of an unchanged 100,000 / bare walk + stat", t["BM_RefreshUnchanged100k"] / t["BM_WalkAndStat100k"],
                   "x", 1.2);
    }
    if (t["BM_IndexFloor10k"] > 0) {
        bench::TargetLine("cold index of 10,000 / read floor", t["BM_ColdIndex10k"] / t["BM_IndexFloor10k"], "x", 1.3);
    }
    if (t["BM_CorpusReadFloor"] > 0) {
        bench::TargetLine("results pass over the real replays / read-and-touch floor",
                   t["BM_ResultsPassCorpus/2"] / t["BM_CorpusReadFloor"], "x", 3);
    }
    benchmark::Shutdown();
    return 0;
}
