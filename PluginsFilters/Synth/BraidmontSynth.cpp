/*
 * Sets up the instrument edition's slot grid and the bus layouts it offers a host.
 * BuildConfigurations makes one split layout per input width through OutputBuses, then adds the
 * plain ones, and GetIOConfigurations keeps the finished table for all later calls.
 */
#include "PluginsFilters/Synth/BraidmontSynth.h"

#include <string>
#include <vector>

#include "Vexlo/Core/NumberText.h"

namespace PluginsFilters {

namespace {

using DSP::CBusInfo;
using DSP::CIOConfiguration;

// "Main" as wide as the input, then stereo auxiliary buses from "BM Aux 1",
// the last mono when the rest is odd; a mono input uses 8 mono buses.
std::vector<CBusInfo> OutputBuses(int inputs, int outputs)
{
    std::vector<CBusInfo> buses;
    buses.emplace_back("Main", 0, inputs);
    // For 3 inputs and 16 outputs, Main takes 3 and leaves 13: six stereo buses and a mono
    // seventh.
    const int width = inputs == 1 ? 1 : 2;
    int left = outputs - inputs;
    for (int number = 1; left > 0; ++number) {
        char name[16];
        Vexlo::Core::NumberText::Format(name, sizeof name, "BM Aux %d", number);
        const int channels = left >= width ? width : left;
        buses.emplace_back(name, 0, channels);
        left -= channels;
    }
    return buses;
}

DSP::CProcessInfo BuildConfigurations()
{
    std::vector<CIOConfiguration> configurations;
    for (int inputs = 1; inputs <= 8; ++inputs) {
        const int outputs = inputs == 1 ? 8 : 16;
        const std::vector<CBusInfo> buses = OutputBuses(inputs, outputs);
        configurations.emplace_back(inputs, outputs, nullptr, nullptr, nullptr, 0, static_cast<int>(buses.size()),
                                    nullptr, buses.data());
    }
    configurations.emplace_back(1, 2, nullptr);
    for (int channels = 1; channels <= 8; ++channels)
        configurations.emplace_back(channels, channels, nullptr);
    // The last argument is the index of the default, here the entry for 2 inputs, so nothing new
    // may go before it.
    return DSP::CProcessInfo(static_cast<int>(configurations.size()), configurations.data(), 1);
}

} // namespace

CBraidmontSynth::CBraidmontSynth() : CBraidmont(8, 16) {}

const DSP::CProcessInfo& CBraidmontSynth::GetIOConfigurations()
{
    // Built on the first call; concurrent first callers wait for that one build.
    static const DSP::CProcessInfo configurations = BuildConfigurations();
    return configurations;
}

} // namespace PluginsFilters
