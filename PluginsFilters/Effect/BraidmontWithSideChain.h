#pragma once
// The effect edition: the slot grid metering 9 inputs and 8 outputs, whose
// configurations carry a "Side Chain" input bus after the main input bus.
// The side-chain channels are further grid inputs, numbered after the main
// bus's channels.

#include "PluginsFilters/Braidmont.h"

namespace PluginsFilters {

class CBraidmontWithSideChain : public CBraidmont
{
public:
    CBraidmontWithSideChain();
    CBraidmontWithSideChain(const CBraidmontWithSideChain& other) = default;
    ~CBraidmontWithSideChain() override = default;

    DSP::IFilter* Clone() const override { return new CBraidmontWithSideChain(*this); }
    const DSP::IProcessInfo& GetProcessInfo() const override { return GetIOConfigurations(); }

    // 17 configurations, the default 4 in (2 main, 2 side chain) 2 out; the
    // same object for every instance.
    static const DSP::CProcessInfo& GetIOConfigurations();
};

} // namespace PluginsFilters
