// Match facts from replay bodies: every real replay read for its facts,
// against a floor that reads the same files and touches every byte; and the
// largest real replay alone (what the main window reads after showing it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/match/ReadMatch.h"

namespace {

using namespace vx;
namespace fs = std::filesystem;

// The VX_CORPUS environment variable, when set, overrides the build-time VX_CORPUS_DIR.
fs::path corpusDir() {
    if (const char* env = std::getenv("VX_CORPUS")) return env;
    return VX_CORPUS_DIR;
}

// The list is built once on first call and reused by every benchmark. Passing an error_code means
// a missing corpus folder yields an empty list instead of an exception. Sorting fixes the order of
// files across runs.
const std::vector<std::string>& corpusFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(corpusDir(), ec)) {
            if (e.is_regular_file() && e.path().extension() != ".md") out.push_back(e.path().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

// The strict > keeps the first file, in sorted order, among files of equal size. The result stays
// empty when there are no files, or when none has a readable size above zero.
std::string largestFile() {
    std::string best;
    std::uintmax_t size = 0;
    for (const auto& f : corpusFiles()) {
        std::error_code ec;
        const auto s = fs::file_size(f, ec);
        if (!ec && s > size) {
            size = s;
            best = f;
        }
    }
    return best;
}

// Open, fstat, read the whole file, touch every byte, close.
void readAndTouch(const std::vector<std::string>& files) {
    std::string buffer;
    for (const auto& f : files) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        buffer.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // pread can return fewer bytes than asked, so it is called until the buffer is full. The
        // loop stops at end of file or on an error (n <= 0), leaving got as the byte count
        // actually read.
        while (got < buffer.size()) {
            const ssize_t n = ::pread(fd, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        // Summing every byte and handing the sum to DoNotOptimize forces each byte to be touched,
        // not just read into memory.
        unsigned sum = 0;
        for (std::size_t i = 0; i < got; ++i) sum += static_cast<unsigned char>(buffer[i]);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_CorpusReadFloor(benchmark::State& state) {
    if (corpusFiles().empty()) return state.SkipWithError("no real replays");
    for (auto _ : state) readAndTouch(corpusFiles());
    // Items are files, so the reported rate is files per second across the whole corpus.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(corpusFiles().size()));
}
BENCHMARK(BM_CorpusReadFloor)->Unit(benchmark::kMillisecond);

void BM_CorpusMatchFacts(benchmark::State& state) {
    if (corpusFiles().empty()) return state.SkipWithError("no real replays");
    const GameCatalogue games;
    for (auto _ : state) {
        for (const auto& f : corpusFiles()) {
            // Each file gets a fresh ReplayContext built inside the timed loop, so its
            // construction counts in the figure.
            ReplayContext ctx(games);
            benchmark::DoNotOptimize(ReadMatch(ctx, f));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(corpusFiles().size()));
}
BENCHMARK(BM_CorpusMatchFacts)->Unit(benchmark::kMillisecond);

void BM_LargestReplayMatchFacts(benchmark::State& state) {
    const std::string file = largestFile();
    if (file.empty()) return state.SkipWithError("no real replays");
    const GameCatalogue games;
    for (auto _ : state) {
        ReplayContext ctx(games);
        benchmark::DoNotOptimize(ReadMatch(ctx, file));
    }
    // The label shows which file was the largest, since it depends on the corpus.
    state.SetLabel(fs::path(file).filename().string());
}
BENCHMARK(BM_LargestReplayMatchFacts)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time beside the console's lines, for the ratio.
class TimesReporter final : public benchmark::ConsoleReporter {
public:
    // Each run's adjusted real time is stored under its name, in that benchmark's unit
    // (milliseconds here), and then printed as usual. A name that reports again overwrites its
    // earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for any name that never reported, so the checks below avoid dividing by
    // zero.
    const double floor = reporter.times["BM_CorpusReadFloor"];
    const double facts = reporter.times["BM_CorpusMatchFacts"];
    if (floor > 0 && facts > 0) {
        std::printf("match facts of %zu real replays: %.2f x the read-and-touch floor (target <= 3)\n",
                    corpusFiles().size(), facts / floor);
    }
    if (const double largest = reporter.times["BM_LargestReplayMatchFacts"]; largest > 0) {
        std::printf("match facts of the largest real replay: %.1f ms (target <= 50 ms in the window)\n", largest);
    }
    benchmark::Shutdown();
    return 0;
}
