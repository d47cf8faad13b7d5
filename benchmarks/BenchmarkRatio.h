#pragma once
// A main for benchmarks that run a kernel beside its reference loop: after
// the usual table it prints, for every argument both ran with, the kernel's
// time over the reference's, so a run on a busy machine still compares two
// figures measured side by side. With repetitions the medians are compared.
// The times are CPU times: on a shared machine the wall clock also counts
// the time a benchmark waited for a core.
//
// Use: VEXLO_BENCHMARK_RATIOS({"Kernel", "Reference"}, ...) once per file.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchmarkRatio {

struct Pair
{
    const char* kernel;
    const char* reference;
};

class Recorder : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // A median replaces the single repetitions it summarises.
            Entry& entry = times[run.run_name.function_name][run.run_name.args];
            if (median || !entry.median)
                entry = {run.GetAdjustedCPUTime(), median};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(std::initializer_list<Pair> pairs) const
    {
        std::printf("\n%-36s %-28s %s\n", "kernel / reference", "argument", "ratio");
        for (const Pair& pair : pairs) {
            const auto kernel = times.find(pair.kernel);
            const auto reference = times.find(pair.reference);
            if (kernel == times.end() || reference == times.end())
                continue;
            for (const auto& [args, entry] : kernel->second) {
                const auto match = reference->second.find(args);
                if (match == reference->second.end() || match->second.time <= 0.0)
                    continue;
                const std::string names = std::string(pair.kernel) + " / " + pair.reference;
                std::printf("%-36s %-28s %.2fx\n", names.c_str(), args.empty() ? "-" : args.c_str(),
                            entry.time / match->second.time);
            }
        }
    }

private:
    struct Entry
    {
        double time = 0.0;
        bool median = false;
    };
    std::map<std::string, std::map<std::string, Entry>> times;
};

inline int Main(int argc, char** argv, std::initializer_list<Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    recorder.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchmarkRatio

#define VEXLO_BENCHMARK_RATIOS(...)                                   \
    int main(int argc, char** argv)                                   \
    {                                                                 \
        return BenchmarkRatio::Main(argc, argv, {__VA_ARGS__});       \
    }
