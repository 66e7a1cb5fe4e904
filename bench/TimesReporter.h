#pragma once

// What the benchmark programs print under their tables: each figure beside
// its target, from the times kept as the runs are reported.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace vx::bench {

// Keeps each benchmark's time (by name and arguments) beside the console's
// lines: of a repeated one its median, which a busy moment of the machine
// moves least.
class TimesReporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a log keeps plain lines.
    TimesReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") times[name] = r.GetAdjustedRealTime();
            } else {
                times.emplace(name, r.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double operator[](const std::string& name) { return times[name]; }

    std::map<std::string, double> times;
};

// One line: the figure, its target and whether it is met (nothing when the
// benchmark did not run).
inline void TargetLine(const char* what, double value, const char* unit, double target) {
    if (value <= 0) return;
    std::printf("%-58s %8.2f %-3s (target <= %g) %s\n", what, value, unit, target,
                value <= target ? "met" : "NOT MET");
}

}  // namespace vx::bench
