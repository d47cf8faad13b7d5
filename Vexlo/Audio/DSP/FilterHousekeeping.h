#pragma once
// Work a filter leaves to its owner's thread off the audio path, while
// blocks may run: freeing what the audio thread let go of, sizing the
// buffers it asked for. A filter that needs it offers this interface; the
// owner calls it periodically, one call at a time.

namespace Vexlo::Audio::DSP {

class IFilterHousekeeping
{
public:
    virtual void DoHousekeeping() = 0;
    virtual ~IFilterHousekeeping() = default;
};

} // namespace Vexlo::Audio::DSP
