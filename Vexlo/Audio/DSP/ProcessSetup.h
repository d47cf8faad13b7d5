#pragma once
// How a filter is to be prepared for processing: handed by reference to
// IFilter::Initialize whenever the host resumes.

#include <cstdint>

namespace Vexlo::Audio::DSP {

struct CProcessSetup
{
    // Loads the default value of every input during Initialize. The plug-in
    // framework loads defaults itself and leaves this false.
    bool resetToDefaults = false;
    int32_t maxBlockSize = 0;
    // Variation sets that the parameter variations prepare per input kind;
    // the filter itself does not read it.
    int32_t variationSets = 1;
    // -1 selects the process description's own configuration.
    int32_t ioConfigurationIndex = -1;
    // -1: every channel of the selected configuration.
    int32_t inputCount = -1;
    int32_t outputCount = -1;
};

} // namespace Vexlo::Audio::DSP
