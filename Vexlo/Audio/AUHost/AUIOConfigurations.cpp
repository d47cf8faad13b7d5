/*
 * Fills a processor description with the channel layouts a unit can run. The element counts of
 * both sides span a grid of bus combinations, and a builder holding those counts walks that grid
 * for each layout it is given and appends the results to the description's collection. The layouts
 * come from the unit's channel table when it answers one, otherwise from the formats of its buses.
 * The collection is emptied first, and the maximum channels, bus layouts and default index are
 * settled only after it has been filled.
 */
#include "Vexlo/Audio/AUHost/AUIOConfigurations.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

// The table is read into this many bytes, as hosts of the interface do.
constexpr uint32_t kChannelTableBytes = 512;
// Also read by DeriveFromTable, which leaves out fixed entries that the counts up to this limit
// already cover.
constexpr int kAnyCountLimit = 8;
// More elements than any real unit has; a unit answering a wild count must
// not make us build (and later set up) millions of bus combinations.
constexpr uint32_t kMaxElements = 64;

// Buses one after another with the given channel counts; none for a count
// of 0 (a side without channels has no buses).
std::vector<DSP::CBusInfo> MakeBuses(const int* channels, int count, int& total)
{
    // The running total doubles as the first channel of the next bus. Counts {2, 0, 1} give one
    // bus at channel 0 with 2 channels, one at channel 2 with 1 channel, and a total of 3.
    std::vector<DSP::CBusInfo> buses;
    total = 0;
    for (int b = 0; b < count; ++b) {
        if (channels[b] <= 0)
            continue;
        buses.emplace_back("", total, channels[b]);
        total += channels[b];
    }
    return buses;
}

// Each array must hold at least as many counts as its bus number says. The configuration is told
// the number of buses actually built, which is smaller than the number asked for when some counts
// are 0.
DSP::CIOConfiguration MakeConfiguration(const int* inputChannels, int inputBuses, const int* outputChannels,
                                        int outputBuses)
{
    int inputs = 0;
    int outputs = 0;
    const auto ins = MakeBuses(inputChannels, inputBuses, inputs);
    const auto outs = MakeBuses(outputChannels, outputBuses, outputs);
    return DSP::CIOConfiguration(inputs, outputs, "", nullptr, nullptr, static_cast<int>(ins.size()),
                                 static_cast<int>(outs.size()), ins.data(), outs.data());
}

class ConfigurationBuilder
{
public:
    ConfigurationBuilder(const AUElementCounts& elements, DSP::CProcessInfo::Configurations& target)
        : elements_(elements), target_(target)
    {
    }

    // One configuration per bus combination, every bus of a side with the
    // same channel count.
    void AddUniform(int inputChannels, int outputChannels)
    {
        // At least one entry, so the vector has an element even for a side without elements; that
        // entry is then not read, as the side's bus number is 0.
        const std::vector<int> ins(std::max(elements_.inputs, 1), inputChannels);
        const std::vector<int> outs(std::max(elements_.outputs, 1), outputChannels);
        AddPerBus(ins, outs);
    }

    // One configuration per bus combination, each bus with its own count.
    void AddPerBus(const std::vector<int>& inputChannels, const std::vector<int>& outputChannels)
    {
        ForEachCombination([&](int inputBuses, int outputBuses) {
            Append(MakeConfiguration(inputChannels.data(), inputBuses, outputChannels.data(), outputBuses));
        });
    }

    // For every bus combination, 1 to 8 channels per bus on both sides.
    void AddAnyCounts()
    {
        ForEachCombination([&](int inputBuses, int outputBuses) {
            for (int n = 1; n <= kAnyCountLimit; ++n) {
                const std::vector<int> ins(std::max(inputBuses, 1), n);
                const std::vector<int> outs(std::max(outputBuses, 1), n);
                Append(MakeConfiguration(ins.data(), inputBuses, outs.data(), outputBuses));
            }
        });
    }

private:
    template <class F>
    void ForEachCombination(F&& function)
    {
        // A side with elements starts at 1 bus, a side without any runs once with 0. With 2 inputs
        // and 1 output the calls are (1,1) and (2,1); with 0 inputs and 2 outputs they are (0,1)
        // and (0,2).
        for (int i = elements_.inputs > 0 ? 1 : 0; i <= elements_.inputs; ++i)
            for (int o = elements_.outputs > 0 ? 1 : 0; o <= elements_.outputs; ++o)
                function(i, o);
    }

    // Grows the collection by one and fills the new last place, so configurations keep the order
    // in which they were added and the first one becomes the default.
    void Append(const DSP::CIOConfiguration& configuration)
    {
        auto& vector = target_.GetVector();
        vector.SetSize(vector.GetSize() + 1);
        vector[vector.GetSize() - 1].Assign(configuration);
    }

    // Both are references, so the builder must not outlive the counts and the collection it was
    // given.
    const AUElementCounts& elements_;
    DSP::CProcessInfo::Configurations& target_;
};

int32_t ReadElementCount(AudioUnit unit, AudioUnitScope scope)
{
    uint32_t count = 0;
    uint32_t size = sizeof(count);
    if (AudioUnitGetProperty(unit, kAudioUnitProperty_ElementCount, scope, 0, &count, &size) != noErr || size == 0)
        return 1;
    // Limited while still unsigned, so a huge count cannot turn negative in the cast. A count of 0
    // that was read successfully stays 0 and means a side without buses.
    return static_cast<int32_t>(std::min(count, kMaxElements));
}

// Channels per frame of each bus of a side; false at the first failure.
bool ReadBusChannels(AudioUnit unit, AudioUnitScope scope, int32_t buses, std::vector<int>& channels)
{
    for (int32_t b = 0; b < buses; ++b) {
        AudioStreamBasicDescription format{};
        // Set anew for each bus, because the call writes the size it delivered back into it.
        uint32_t size = sizeof(format);
        if (AudioUnitGetProperty(unit, kAudioUnitProperty_StreamFormat, scope, static_cast<AudioUnitElement>(b),
                                 &format, &size) != noErr)
            return false;
        // Limited to 32767 before the cast, so the count is never negative as an int.
        channels.push_back(static_cast<int>(std::min<uint32_t>(format.mChannelsPerFrame, INT16_MAX)));
    }
    return true;
}

void DeriveFromStreamFormats(AudioUnit unit, const AUElementCounts& elements, ConfigurationBuilder& builder)
{
    std::vector<int> ins;
    std::vector<int> outs;
    // Both sides are read before anything is added, so a failure on either leaves no half-built
    // set of configurations.
    if (!ReadBusChannels(unit, kAudioUnitScope_Input, elements.inputs, ins) ||
        !ReadBusChannels(unit, kAudioUnitScope_Output, elements.outputs, outs))
        return;
    // Pads a side without elements to a single 0; for other sides the size already matches.
    ins.resize(std::max(elements.inputs, 1), 0);
    outs.resize(std::max(elements.outputs, 1), 0);
    builder.AddPerBus(ins, outs);
}

void DeriveFromTable(const AUChannelInfo* table, int entries, ConfigurationBuilder& builder)
{
    // Starting from 0 means only negative entries move a minimum; a table of fixed counts leaves
    // both at 0 and goes to the second loop.
    int inputMinimum = 0;
    int outputMinimum = 0;
    for (int e = 0; e < entries; ++e) {
        inputMinimum = std::min<int>(inputMinimum, table[e].inChannels);
        outputMinimum = std::min<int>(outputMinimum, table[e].outChannels);
    }
    const bool anyCount = (inputMinimum == -1 && outputMinimum == -1) || (inputMinimum == -1 && outputMinimum == -2) ||
                          (inputMinimum == -2 && outputMinimum == -1);
    if (anyCount) {
        builder.AddAnyCounts();
        for (int e = 0; e < entries; ++e) {
            const int in = table[e].inChannels;
            const int out = table[e].outChannels;
            // Equal counts from 1 to 8 were already added by AddAnyCounts. An entry 2/2 is
            // therefore skipped, while 1/2 and 10/10 are added.
            if (in >= 0 && out >= 0 && !(in == out && in <= kAnyCountLimit))
                builder.AddUniform(in, out);
        }
        return;
    }
    for (int e = 0; e < entries; ++e) {
        const int in = table[e].inChannels;
        const int out = table[e].outChannels;
        if (in >= 0 && out >= 0) {
            builder.AddUniform(in, out);
        } else if (in <= 0 && out <= 0) {
            // A negative count is taken as an upper limit here, with every count from 0 up to it
            // combined with those of the other side. An entry -4/-6 gives 5 times 7, so 35 layouts
            // for each bus combination.
            for (int i = 0; i <= std::abs(in); ++i)
                for (int j = 0; j <= std::abs(out); ++j)
                    builder.AddUniform(i, j);
        }
    }
}

} // namespace

AUElementCounts ReadElementCounts(AudioUnit unit)
{
    return {ReadElementCount(unit, kAudioUnitScope_Input), ReadElementCount(unit, kAudioUnitScope_Output)};
}

// A null unit takes neither source: the collection stays empty and the default index becomes -1.
void DeriveIOConfigurations(AudioUnit unit, const AUElementCounts& elements, DSP::CProcessInfo& processInfo)
{
    auto& configurations = processInfo.GetConfigurationsCollection();
    configurations.GetVector().SetSize(0);
    ConfigurationBuilder builder(elements, configurations);
    AUChannelInfo table[kChannelTableBytes / sizeof(AUChannelInfo)] = {};
    uint32_t size = kChannelTableBytes;
    // An answer of zero bytes counts as no table, which sends the unit to its stream formats.
    const bool hasTable = unit &&
                          AudioUnitGetProperty(unit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global,
                                               0, table, &size) == noErr &&
                          size > 0;
    if (unit && !hasTable)
        DeriveFromStreamFormats(unit, elements, builder);
    else if (hasTable)
        DeriveFromTable(table, static_cast<int>(std::min<uint32_t>(size, kChannelTableBytes) / sizeof(AUChannelInfo)),
                        builder);
    // These work on the finished collection, so they have to follow the derivation.
    processInfo.UpdateMaxChannels();
    processInfo.SelectBusLayouts();
    processInfo.SetDefaultConfigurationIndex(configurations.GetVector().GetSize() > 0 ? 0 : -1);
}

} // namespace Vexlo::Audio::AUHost
