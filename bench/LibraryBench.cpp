// The replay library's speed against the floors under it: a cold index of
// 10,000 replays against opening, stating and reading each file's head and
// tail; a refresh of an unchanged 100,000-replay library against a bare walk
// that stats every file; a search and the statistics over those 100,000.
//
// The trees are made once under VX_BENCH_DIR (default: the temporary folder)
// and kept for the next run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ReadFloor.h"
#include "core/WorkControl.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/ReplayLibrary.h"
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

// count Zero Hour replays in sub-folders of 1,000, each of its own day, map
// and players; one game in fifty has "Nimbus" in it.
class ReplayTree {
public:
    ReplayTree(std::size_t count, std::size_t bytes) : m_root(benchRoot() / ("tree-" + std::to_string(count))) {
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
            const std::string replay =
                SageReplayBuilder(SageMagic::Generals)
                    .date(date)
                    .map(maps[i % 4])
                    .seed(static_cast<std::int32_t>(i))
                    .times(1000, 1000 + static_cast<std::uint32_t>(600 + i % 1800))
                    .withSlots({SageSlot::human(first, 1, static_cast<int>(i % 3) + 2, 0),
                                SageSlot::human(second, 2, static_cast<int>(i % 5) - 1, 1)})
                    .padTo(bytes)
                    .build();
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
    static const ReplayTree t(100000, 3000);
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
BENCHMARK(BM_IndexFloor10k)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ColdIndex10k)->Unit(benchmark::kMillisecond)->Iterations(3);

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
BENCHMARK(BM_WalkAndStat100k)->Unit(benchmark::kMillisecond);

void BM_RefreshUnchanged100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    for (auto _ : state) {
        const RefreshCounts counts = library.refresh(NoWork());
        if (counts.indexed + counts.reread + counts.removed != 0) state.SkipWithError("the refresh found changes");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(tree100k().paths().size()));
}
BENCHMARK(BM_RefreshUnchanged100k)->Unit(benchmark::kMillisecond);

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

void BM_Stats100k(benchmark::State& state) {
    ReplayLibrary& library = library100k().library();
    StatsRequest request;
    request.games = {kZH};
    request.name = "Nimbus";
    std::size_t games = 0;
    for (auto _ : state) {
        games = ComputeLibraryStats(library, catalogue(), request, [](int, const std::string&) { return false; })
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
            ComputeLibraryStats(library, catalogue(), request, [](int, const std::string&) { return false; }).games);
    }
}
BENCHMARK(BM_StatsEverybody100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
