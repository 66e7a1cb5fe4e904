// Replay reading speed: one SAGE head summarised in memory, and a folder of
// 10,000 replays read through the dispatcher against a bare open/read/close loop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "ReadFloor.h"
#include "TimesReporter.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/ReplayRead.h"
#include "replays/SageReader.h"
#include "search/FolderWalk.h"
#include "search/SearchRunner.h"
#include "support/ReplayBuilder.h"

namespace {

using namespace vx;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// The sample has eight slots: three humans, one computer and four empty. It is cut to 1,600 bytes,
// the same head size the floor loops read; substr returns the whole replay if it is shorter.
std::string sampleHead() {
    SageReplayBuilder b(SageMagic::Generals);
    b.withSlots({SageSlot::human("Nimbus", 2, -1, 0), SageSlot::human("Halyard", -1, 7, 0),
             SageSlot::human("Marlin", 4, 12, 1), SageSlot::computer('H', 5, -1, 1),
             SageSlot::empty(), SageSlot::empty(), SageSlot::empty(), SageSlot::empty()});
    return b.build().substr(0, 1600);
}

// The catalogue, context and source are built once outside the loop, so only SummariseSageHead is
// timed. Each iteration writes into a fresh ReplayRead.
void BM_SummariseSageHead(benchmark::State& state) {
    const GameCatalogue games;
    ReplayContext ctx(games);
    const std::string head = sampleHead();
    MemoryReplaySource source(head);
    ReplayInput input{source, false};
    for (auto _ : state) {
        ReplayRead out;
        const ReadResult result =
            SummariseSageHead(ctx, head, kBuildGameType | kNoDatabaseUpdate, input, out);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SummariseSageHead);

// A folder of 10,000 replays of several games, made once per run.
class ReplayFolder {
public:
    // The folder comes from VX_BENCH_DIR, or the temporary folder when that is unset.
    // BM_SearchFolder recomputes the same root by the same rule, so the two must stay in step.
    ReplayFolder() {
        const char* dir = std::getenv("VX_BENCH_DIR");
        m_dir = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "vx-bench-replays";
        std::filesystem::create_directories(m_dir);
        // Three templates, one per game kind, are built in memory, each padded to 60,000 bytes.
        const std::string files[] = {
            SageReplayBuilder(SageMagic::Generals).padTo(60000).build(),
            SageReplayBuilder(SageMagic::Bfme2).padTo(60000).build(),
            SageReplayBuilder(SageMagic::Cnc3).padTo(60000).build(),
        };
        const char* ext[] = {".rep", ".BfME2Replay", ".CNC3Replay"};
        // i % 3 picks both the template and its extension. Index 0 recurs at i = 0, 3, …, 9999, so
        // 3,334 files are .rep and 3,333 are of each other kind.
        for (int i = 0; i < 10000; ++i) {
            const auto path = m_dir / ("replay" + std::to_string(i) + ext[i % 3]);
            m_paths.push_back(path.string());
            // A file that already exists is kept but still listed, so paths always names all
            // 10,000 and later runs skip rewriting them.
            if (std::filesystem::exists(path)) continue;
            std::ofstream out(path, std::ios::binary);
            out << files[i % 3];
        }
    }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::filesystem::path m_dir;
    std::vector<std::string> m_paths;
};

const ReplayFolder& folder() {
    static const ReplayFolder f;
    return f;
}

// This loop does a plain open, a single read of up to 1,600 bytes and a close, with no fstat and
// no tail read, unlike ReadHeadsAndTails.
void BM_FolderBareReads(benchmark::State& state) {
    const auto& paths = folder().paths();
    char buf[1600];
    for (auto _ : state) {
        for (const auto& p : paths) {
            const int fd = ::open(p.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, buf, sizeof buf));
            ::close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_FolderBareReads)->Unit(benchmark::kMillisecond);

void BM_FolderThroughDispatcher(benchmark::State& state) {
    const auto& paths = folder().paths();
    const GameCatalogue games;
    ReplayContext ctx(games);
    for (auto _ : state) {
        for (const auto& p : paths) {
            // Each path goes through the full dispatcher from its file name, with the same flags
            // as the in-memory benchmark.
            benchmark::DoNotOptimize(ReadReplay(ctx, p, kBuildGameType | kNoDatabaseUpdate));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_FolderThroughDispatcher)->Unit(benchmark::kMillisecond);

// The dispatcher's own work on each kind of file in the folder, from memory:
// what it adds to the floor below.
void BM_DispatcherInMemory(benchmark::State& state) {
    const GameCatalogue games;
    ReplayContext ctx(games);
    const std::string files[] = {
        SageReplayBuilder(SageMagic::Generals).padTo(60000).build(),
        SageReplayBuilder(SageMagic::Bfme2).padTo(60000).build(),
        SageReplayBuilder(SageMagic::Cnc3).padTo(60000).build(),
    };
    const char* names[] = {"a.rep", "a.BfME2Replay", "a.CNC3Replay"};
    // range(0) picks the kind: 0 Generals (.rep), 1 Bfme2, 2 Cnc3. The matching name gives the
    // dispatcher its extension.
    const auto kind = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        // A new source over the same string each iteration makes every read start from the
        // beginning.
        MemoryReplaySource source(files[kind]);
        benchmark::DoNotOptimize(
            ReadReplaySource(ctx, source, names[kind], kBuildGameType | kNoDatabaseUpdate, false));
    }
}
BENCHMARK(BM_DispatcherInMemory)->Arg(0)->Arg(1)->Arg(2)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor under the dispatcher's figure.
void BM_FolderFloor(benchmark::State& state) {
    const auto& paths = folder().paths();
    for (auto _ : state) bench::ReadHeadsAndTails(paths);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_FolderFloor)->Unit(benchmark::kMillisecond);

// A search's floor: what reading the heads needs, one file after another,
// without the rating tail (a search reads it only when rating is a criterion).
std::vector<std::string> zeroHourFiles() {
    std::vector<std::string> out;
    for (const auto& p : folder().paths()) {
        if (p.size() > 4 && p.compare(p.size() - 4, 4, ".rep") == 0) out.push_back(p);
    }
    return out;
}

void BM_SearchFloor(benchmark::State& state) {
    // The list is built once before timing, so the filtering is not part of the figure.
    const auto paths = zeroHourFiles();
    char buf[1600];
    for (auto _ : state) {
        for (const auto& p : paths) {
            const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            struct stat st {};
            ::fstat(fd, &st);
            benchmark::DoNotOptimize(::pread(fd, buf, sizeof buf, 0));
            ::close(fd);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(paths.size()));
}
BENCHMARK(BM_SearchFloor)->Unit(benchmark::kMillisecond);

// A search by player name over the folder: the walk, then the reads on the
// worker pool, finds handed back in order.
void BM_SearchFolder(benchmark::State& state) {
    // Called only so the replay files exist before the walk; its result is not needed.
    folder();
    const GameCatalogue games;
    SearchCriteria c;
    c.game = kZH;
    c.namePattern = "*NIMBUS*";
    // range(0) is the worker count; the benchmark runs with one worker and with two.
    const SearchRunner runner(games, c, static_cast<unsigned>(state.range(0)));
    const char* dir = std::getenv("VX_BENCH_DIR");
    const std::filesystem::path root =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "vx-bench-replays";
    std::size_t found = 0;
    std::size_t files = 0;
    for (auto _ : state) {
        // The walk is timed with the reads in every iteration, as a search does both.
        const auto walk = WalkReplayFolder(root, ".rep", true);
        files = walk.files.size();
        found = runner.run(walk.files, {}, [](const SearchMatch&) {}).found;
    }
    state.counters["found"] = static_cast<double>(found);
    // Items use the file count of the last walk, so the rate is files searched per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(files));
}
BENCHMARK(BM_SearchFolder)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vx::bench::TimesReporter t;
    benchmark::RunSpecifiedBenchmarks(&t);
    std::printf("\n");
    // The slowest of the three kinds of head.
    double worst = 0;
    // The slowest of the three kinds sets the figure checked against the target.
    for (const char* kind : {"BM_DispatcherInMemory/0", "BM_DispatcherInMemory/1", "BM_DispatcherInMemory/2"}) {
        worst = std::max(worst, t[kind]);
    }
    // BM_DispatcherInMemory sets no unit, so its times are in nanoseconds; dividing by 1000 turns,
    // for example, 850 into 0.85 us, checked against the target of 1.
    vx::bench::TargetLine("dispatcher, SAGE head in memory (slowest kind)", worst / 1000.0, "us", 1);
    benchmark::Shutdown();
    return 0;
}
