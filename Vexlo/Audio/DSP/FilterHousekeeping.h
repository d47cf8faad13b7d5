#pragma once
// Work a filter leaves to its owner's threads off the audio path, while
// blocks may run: freeing what the audio thread let go of, sizing the
// buffers it asked for, and what hosted plug-ins want done on the GUI
// thread. A filter that needs it offers this interface; the owner calls each
// periodically, one call at a time.

namespace Vexlo::Audio::DSP {

class IFilterHousekeeping
{
public:
    // On the owner's own thread (its message loop).
    virtual void DoHousekeeping() = 0;
    // Frees what the audio thread let go of. The owner calls it where the
    // values must go: on its main (GUI) thread when hosted plug-ins have to
    // be closed there, else right after DoHousekeeping.
    virtual void ReleaseRetired() = 0;
    // On the owner's main (GUI) thread.
    virtual void DoMainThreadWork() = 0;
    virtual ~IFilterHousekeeping() = default;
};

} // namespace Vexlo::Audio::DSP
