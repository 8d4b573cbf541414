// The benchmarks' targets are ratios of two pieces of work. A ratio of two
// medians taken minutes apart is decided by whatever else the machine did
// meanwhile; so each ratio here is measured pair by pair: the two sides run
// one after the other (in turns, first one, then the other, first), each
// pair gives one ratio, and the median of those ratios is reported with the
// quartiles as its spread.
//
// The times come from the standard library's steady clock around our own
// code, not from Google Benchmark: its table (the absolute times) is printed
// first, and the warning of the system's library that it "was built as
// DEBUG" concerns its own timing loop only, not the code it times, which is
// built as this build says (Release for `make bench`).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace orvale::bench {

// The number of pairs behind each ratio: odd, so that the median is one of them.
inline constexpr int kPairs = 21;

// Seconds that one run of `work` takes, over `repeats` runs in a row.
inline double secondsOf(const std::function<void()>& work, int repeats = 1)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / repeats;
}

// The value below which a share `q` (0..1) of the sorted `values` lie.
inline double quantile(const std::vector<double>& sorted, double q)
{
    if (sorted.empty()) return std::nan("");
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

struct PairedRatio {
    double median = std::nan("");
    double low = std::nan("");   // first quartile of the pairs' ratios
    double high = std::nan("");  // third quartile
    double overSeconds = std::nan("");   // median time of the upper side
    double underSeconds = std::nan("");  // median time of the lower side
    int pairs = 0;
};

// `over` / `under`, pair by pair, after one pair that warms both up. A side
// that is much shorter than the other runs `repeats` times in a row per
// pair, its time divided by them.
inline PairedRatio pairedRatio(const std::function<void()>& over, const std::function<void()>& under,
                               int overRepeats = 1, int underRepeats = 1, int pairs = kPairs)
{
    over();
    under();
    std::vector<double> ratios, overs, unders;
    for (int i = 0; i < pairs; ++i) {
        double o = 0;
        double u = 0;
        if (i % 2 == 0) {
            o = secondsOf(over, overRepeats);
            u = secondsOf(under, underRepeats);
        } else {
            u = secondsOf(under, underRepeats);
            o = secondsOf(over, overRepeats);
        }
        ratios.push_back(o / u);
        overs.push_back(o);
        unders.push_back(u);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(overs.begin(), overs.end());
    std::sort(unders.begin(), unders.end());
    PairedRatio r;
    r.median = quantile(ratios, 0.5);
    r.low = quantile(ratios, 0.25);
    r.high = quantile(ratios, 0.75);
    r.overSeconds = quantile(overs, 0.5);
    r.underSeconds = quantile(unders, 0.5);
    r.pairs = pairs;
    return r;
}

// One line: the label, the median ratio, its spread and its target, marked
// when it is over; then the two sides' median times.
inline void printRatio(std::string_view label, const PairedRatio& r, double limit)
{
    std::printf("%-40.*s = %7.4g  (quartiles %.4g .. %.4g, %d pairs; target <= %g)%s\n",
                static_cast<int>(label.size()), label.data(), r.median, r.low, r.high, r.pairs, limit,
                r.median <= limit ? "" : "  OVER");
    std::printf("%-40s   %.3f ms / %.3f ms\n", "", r.overSeconds * 1e3, r.underSeconds * 1e3);
    std::fflush(stdout);
}

// Runs the registered benchmarks (the table of absolute times), then
// `ratios`, which measures and prints the paired ratios.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nRatios, measured pair by pair:\n");
    ratios();
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvale::bench
