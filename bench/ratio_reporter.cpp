/*
 * Keeps the median time of each benchmark as results come in, then prints a table of ratios for
 * the named pairs. runWithRatios asks for repetitions, without which there are no medians;
 * ReportRuns stores them by function name and Finalize looks up both sides of each pair.
 */
#include "ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.aggregate_name != "median")
            continue;
        // Real time: the fill and the decode run on the calling thread alone.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The multiplier is units per second: 12.5 ms / 1000 = 0.0125 s, stored as 12.5.
        mediansMs_[run.run_name.function_name] = seconds * 1e3;
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n| benchmark | median ms | reference | reference ms | ratio |\n|---|---:|---|---:|---:|\n");
    for (const Comparison& c : comparisons_) {
        const auto m = mediansMs_.find(c.measured), r = mediansMs_.find(c.reference);
        // A pair with either median absent, say through a filter, gets no row.
        if (m == mediansMs_.end() || r == mediansMs_.end())
            continue;
        std::printf("| %s | %.3f | %s | %.3f | %.2f |\n", c.measured.c_str(), m->second, c.reference.c_str(),
                    r->second, m->second / r->second);
    }
}

int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Comparison> comparisons)
{
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=9", aggregates = "--benchmark_report_aggregates_only=true";
    // Appended last, so they override the same flags given by the user.
    args.push_back(reps.data());
    args.push_back(aggregates.data());
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
