// Sorting the MIDI of one block by time, at the sizes that select each of
// the sort's cache sizes (and 2048, the size of the host buffers), beside
// std::stable_sort of the same events (which allocates its buffer).

#include "Vexlo/Audio/MIDI/MIDISort.h"

#include "BenchmarkRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Vexlo::Audio::MIDI::CMIDIEvent;

std::vector<CMIDIEvent> RandomEvents(int count, int distinctTimes)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(0, distinctTimes - 1);
    std::vector<CMIDIEvent> events(static_cast<size_t>(count));
    for (CMIDIEvent& event : events)
        event.SetTime(pick(random));
    return events;
}

// Events from several producers at sample positions of a 512-sample block.
void BM_SortRandomTimes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<CMIDIEvent> input = RandomEvents(count, 512);
    std::vector<CMIDIEvent> events(input.size());
    for (auto _ : state) {
        events = input; // a plain copy, far cheaper than the sort
        Vexlo::Audio::MIDI::SortByTime(events.data(), count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortRandomTimes)->Arg(64)->Arg(256)->Arg(2048);

bool Earlier(const CMIDIEvent& a, const CMIDIEvent& b) { return a.GetTime() < b.GetTime(); }

void BM_StdStableSortRandomTimes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<CMIDIEvent> input = RandomEvents(count, 512);
    std::vector<CMIDIEvent> events(input.size());
    for (auto _ : state) {
        events = input;
        std::stable_sort(events.begin(), events.end(), Earlier);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StdStableSortRandomTimes)->Arg(64)->Arg(256)->Arg(2048);

// Two producers that each deliver in order, one after the other.
void BM_SortTwoOrderedRuns(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<CMIDIEvent> input(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        input[static_cast<size_t>(i)].SetTime((i % (count / 2)) * 2 + (i < count / 2 ? 0 : 1));
    std::vector<CMIDIEvent> events(input.size());
    for (auto _ : state) {
        events = input; // a plain copy, far cheaper than the sort
        Vexlo::Audio::MIDI::SortByTime(events.data(), count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortTwoOrderedRuns)->Arg(64)->Arg(256)->Arg(2048);

} // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SortRandomTimes", "BM_StdStableSortRandomTimes"})
