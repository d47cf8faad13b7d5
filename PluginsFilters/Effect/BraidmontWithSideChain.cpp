#include "PluginsFilters/Effect/BraidmontWithSideChain.h"

#include <array>
#include <vector>

namespace PluginsFilters {

namespace {

using DSP::CBusInfo;
using DSP::CIOConfiguration;

// The main bus, unnamed, of k channels and the side chain after it: as wide
// as the main bus up to four channels, one channel from five on. The
// configuration gives each bus its first channel.
std::array<CBusInfo, 2> SideChainBuses(int k)
{
    return {CBusInfo("", 0, k), CBusInfo("Side Chain", 0, k <= 4 ? k : 1)};
}

DSP::CProcessInfo BuildConfigurations()
{
    std::vector<CIOConfiguration> configurations;
    for (int k = 1; k <= 8; ++k) {
        const std::array<CBusInfo, 2> buses = SideChainBuses(k);
        const int inputs = buses[0].GetChannelCount() + buses[1].GetChannelCount();
        // No output bus given: one "Output" bus holds every output.
        configurations.emplace_back(inputs, k, nullptr, nullptr, nullptr, 2, 0, buses.data(), nullptr);
    }
    configurations.emplace_back(1, 2, nullptr);
    for (int channels = 1; channels <= 8; ++channels)
        configurations.emplace_back(channels, channels, nullptr);
    return DSP::CProcessInfo(static_cast<int>(configurations.size()), configurations.data(), 1);
}

} // namespace

CBraidmontWithSideChain::CBraidmontWithSideChain() : CBraidmont(9, 8) {}

const DSP::CProcessInfo& CBraidmontWithSideChain::GetIOConfigurations()
{
    // Built once per process, whichever thread asks first.
    static const DSP::CProcessInfo configurations = BuildConfigurations();
    return configurations;
}

} // namespace PluginsFilters
