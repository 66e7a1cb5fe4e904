// Player database speed on a 200,000-row UID table: load, save, the add rule,
// the UID lookup and the optimiser.
#include <cstdio>
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "databases/DatabaseXml.h"
#include "databases/Optimiser.h"
#include "databases/PlayerDatabases.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramFolder.h"
#include "settings/Settings.h"

namespace {

using namespace vx;
namespace fs = std::filesystem;

constexpr std::size_t kRows = 200000;

// Formats the value as exactly eight zero-padded uppercase hex digits; the 12-byte buffer holds
// those eight plus the terminator. For example, network 5 with low bits 0x00AB gives (5 << 16) |
// 0xAB = 0x000500AB, which prints as "000500AB".
std::string hex8(std::uint32_t v) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Blocks of one to four names; identities spread over 3,000 networks, with
// names that recur within a network as players do.
std::vector<DbRow> makeRows(std::size_t count, std::uint32_t seed) {
    // A fixed seed gives the same 200,000 rows on every run, so timings from different runs
    // compare like with like.
    std::mt19937 rng(seed);
    std::vector<DbRow> rows;
    rows.reserve(count);
    while (rows.size() < count) {
        // The network fills the upper 16 bits and a random value fills the lower 16, so UIDs from
        // one network share their leading hex digits.
        const std::uint32_t network = rng() % 3000;
        DbRow head;
        head.uid = hex8((network << 16) | (rng() & 0xFFFF));
        head.name = "Player" + std::to_string(rng() % 150000);
        rows.push_back(head);
        // Zero to three alias rows follow each head row, which makes blocks of one to four rows.
        const int aliases = static_cast<int>(rng() % 4);
        // The size check can cut the last block short, so the result holds exactly count rows.
        for (int a = 0; a < aliases && rows.size() < count; ++a) {
            DbRow alias;
            // Alias rows carry a single space as their UID rather than a hex identity;
            // BM_AddKnownIdentityNewName skips rows with this value.
            alias.uid = " ";
            alias.name = "Player" + std::to_string(rng() % 150000);
            rows.push_back(alias);
        }
    }
    return rows;
}

// Members initialise in declaration order: home comes before settings and store, registry before
// games, and games and settings before store. The rows are generated before the constructor body
// writes them out.
struct Setup {
    fs::path home = fs::temp_directory_path() / "vx-bench-databases";
    platform::MemoryRegistry registry;
    GameCatalogue games = BuildGameCatalogue(registry);
    Settings settings{home / "Options.ini", WithTrailingSeparator(home)};
    PlayerDatabases store{games, settings, WithTrailingSeparator(home), [](int) { return true; }};
    std::vector<DbRow> rows = makeRows(kRows, 7);

    // The XML file and the size setting are written before loadAll, so the load finds the full
    // 200,000-row table on disk.
    Setup() {
        fs::create_directories(home / "Databases" / "ZH");
        DatabaseTable table(DbType::Uid);
        table.assign(rows);
        const std::string xml = FormatDatabaseXml(table);
        std::FILE* f = std::fopen((home / "Databases" / "ZH" / "UID.xml").c_str(), "wb");
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
        settings.set(keys::databaseSize("ZH", "UID"), static_cast<int>(kRows));
        store.loadAll();
    }
};

// A function-local static is built on first use and shared by every benchmark, so the table is
// written and loaded once per process. Rows added by earlier benchmarks stay in the shared store
// for later ones.
Setup& setup() {
    static Setup s;
    return s;
}

void BM_LoadUidTable(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) benchmark::DoNotOptimize(s.store.loadTable(kZH, DbType::Uid));
    state.counters["rows"] = static_cast<double>(s.store.table(kZH, DbType::Uid)->rowCount());
}
BENCHMARK(BM_LoadUidTable)->Unit(benchmark::kMillisecond);

void BM_SaveUidTable(benchmark::State& state) {
    Setup& s = setup();
    // The table is loaded outside the timed loop, so each iteration times only the save.
    s.store.loadTable(kZH, DbType::Uid);
    for (auto _ : state) {
        // The flag is set again before every save, so each iteration saves a table marked as
        // modified.
        s.store.table(kZH, DbType::Uid)->modified = true;
        s.store.saveTable(kZH, DbType::Uid);
    }
}
BENCHMARK(BM_SaveUidTable)->Unit(benchmark::kMillisecond);

void BM_AddPlayer(benchmark::State& state) {
    Setup& s = setup();
    s.store.loadTable(kZH, DbType::Uid);
    // UIDs are built the same way as in makeRows, so newcomers land in the same networks. Their
    // "Newcomer" names never equal the generated "Player" names.
    std::mt19937 rng(3);
    for (auto _ : state) {
        const std::uint32_t network = rng() % 3000;
        const std::string uid = hex8((network << 16) | (rng() & 0xFFFF));
        const std::string name = "Newcomer" + std::to_string(rng() % 500000);
        // Each added player stays in the shared table, which grows over the iterations.
        benchmark::DoNotOptimize(s.store.addPlayer(name, uid, kZH, DbType::Uid, kNoColour));
    }
}
BENCHMARK(BM_AddPlayer)->Unit(benchmark::kMicrosecond);

void BM_AddKnownIdentityNewName(benchmark::State& state) {
    Setup& s = setup();
    s.store.loadTable(kZH, DbType::Uid);
    std::mt19937 rng(5);
    for (auto _ : state) {
        // rng() % 50000 times 2 picks an even index from 0 to 99998; for example, 123 picks row
        // 246. That row may be an alias with no identity.
        const std::string& uid = s.rows[(rng() % (kRows / 4)) * 2].uid;
        // Skipped iterations still count toward the iteration total, so they lower the reported
        // time per iteration.
        if (uid == " ") continue;
        benchmark::DoNotOptimize(s.store.addPlayer("Alias" + std::to_string(rng()), uid, kZH,
                                                   DbType::Uid, kNoColour));
    }
}
BENCHMARK(BM_AddKnownIdentityNewName)->Unit(benchmark::kMicrosecond);

void BM_UidLookup(benchmark::State& state) {
    Setup& s = setup();
    s.store.loadTable(kZH, DbType::Uid);
    // About 80,000 head UIDs exist among 3,000 × 65,536 possible values, so nearly every lookup
    // misses.
    std::mt19937 rng(11);
    for (auto _ : state) {
        const std::uint32_t network = rng() % 3000;
        benchmark::DoNotOptimize(s.store.lookup(hex8((network << 16) | (rng() & 0xFFFF)), kZH, 25));
    }
}
BENCHMARK(BM_UidLookup)->Unit(benchmark::kMicrosecond);

void BM_OptimiseUidTable(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        // Timing is paused while each iteration builds a fresh table from the same rows, so every
        // timed optimise starts from identical input.
        state.PauseTiming();
        DatabaseTable table(DbType::Uid);
        table.assign(s.rows);
        state.ResumeTiming();
        benchmark::DoNotOptimize(OptimiseTable(table));
    }
}
// The count is fixed at three iterations because each one optimises all 200,000 rows.
BENCHMARK(BM_OptimiseUidTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
