// The benchmarks' targets are ratios between runs of one program. This
// reporter keeps each run's time per iteration and prints the ratios after
// the usual table.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Single runs, or the medians when runs are repeated (--benchmark_repetitions).
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                seconds_[r.run_name.str()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
    }

    // Seconds per iteration of the run of that name ("BM_Read/10000"); NaN when it did not run.
    [[nodiscard]] double seconds(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? std::nan("") : it->second;
    }

    // One line: the label, the ratio and its limit, marked when it is over.
    static void printRatio(std::string_view label, double ratio, double limit)
    {
        if (std::isnan(ratio)) return;
        std::printf("%-44.*s = %7.4g (target <= %g)%s\n", static_cast<int>(label.size()), label.data(), ratio, limit,
                    ratio <= limit ? "" : "  OVER");
    }
    void printRatio(std::string_view label, const std::string& over, const std::string& under, double limit) const
    {
        printRatio(label, seconds(over) / seconds(under), limit);
    }

private:
    std::map<std::string, double> seconds_;
};

// Runs the registered benchmarks, then `printRatios` with what they measured.
inline int runBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvale::bench
