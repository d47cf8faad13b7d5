#pragma once
// The instrument edition: the slot grid metering 8 inputs and 16 outputs,
// whose outputs split into a "Main" bus as wide as the input and auxiliary
// buses "BM Aux 1".."BM Aux 7".

#include "PluginsFilters/Braidmont.h"

namespace PluginsFilters {

class CBraidmontSynth : public CBraidmont
{
public:
    CBraidmontSynth();
    CBraidmontSynth(const CBraidmontSynth& other) = default;
    ~CBraidmontSynth() override = default;

    DSP::IFilter* Clone() const override { return new CBraidmontSynth(*this); }
    const DSP::IProcessInfo& GetProcessInfo() const override { return GetIOConfigurations(); }

    // 17 configurations, the default 2 in 16 out.
    static const DSP::CProcessInfo& GetIOConfigurations();
};

} // namespace PluginsFilters
