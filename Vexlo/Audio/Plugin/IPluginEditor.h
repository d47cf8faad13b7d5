#pragma once

#include "Vexlo/Graphics/IConst2DSize.h"

namespace Vexlo::Audio::Plugin {

// A plug-in's own user interface, embedded in a window we give it. On Linux
// the parent is an X11 window: its id, cast to a pointer.
//
// Every operation runs on the GUI thread.
class IPluginEditor : public virtual Graphics::IConst2DSize
{
public:
    // Closes the editor when it is open.
    ~IPluginEditor() override = default;
    // Closes a previous opening first. True when the editor opened.
    virtual bool Open(void* parentView) = 0;
    // Nothing when closed. Leaves the size at 0 x 0.
    virtual void Close() = 0;
    // Called periodically while open: the plug-in's idle time, and the moment
    // a size the plug-in changed on its own is noticed.
    virtual void Idle() = 0;
};

} // namespace Vexlo::Audio::Plugin
