#pragma once

namespace Vexlo::Audio::Plugin {

// One built-in program of a plug-in (or one preset file of our own), as the
// preset menus list it.
class IPreset
{
public:
    // Owned by the preset; valid at least until the next call on it.
    virtual const char* GetName() = 0;
    // Makes this program the plug-in's current one.
    virtual void Load() = 0;
    virtual ~IPreset() = default;
};

} // namespace Vexlo::Audio::Plugin
