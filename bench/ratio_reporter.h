#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console output, then a Markdown table of medians with each
// benchmark's ratio to the reference named for its case ("fill/ours/x" against
// "fill/opencv/x", and so on).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Comparison {
        std::string measured, reference;
    };
    explicit RatioReporter(std::vector<Comparison> comparisons) : comparisons_(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<Comparison> comparisons_;
    std::map<std::string, double> mediansMs_;
};

// Runs the registered benchmarks with nine repetitions (medians reported), then the
// table of ratios. Returns the process exit code.
int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Comparison> comparisons);
