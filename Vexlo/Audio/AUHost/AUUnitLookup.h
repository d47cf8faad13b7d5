#pragma once
// Finding and opening hosted Audio Units.
//
// Units come from the in-process component registry (Platform/AudioUnit).
// This system has no component bundles: ListAudioUnits of a bundle path
// finds nothing, and ListAudioUnits() lists the registered units instead.
// Main thread.

#include <vector>

#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "Vexlo/Audio/AUHost/AUPluginAdapter.h"
#include "Vexlo/Audio/AUHost/AUPluginID.h"

namespace Vexlo::Audio::AUHost {

using AUPluginEntries = std::vector<AUPluginEntry>;

// Where component bundles are installed on the system the format comes
// from; kept for the slot action's file dialog.
const char* GetDefaultPluginsFolder();

// The units of one component bundle, in the bundle's order. Empty here:
// there are no bundles to read.
AUPluginEntries ListAudioUnits(const char* bundlePath);
// The registered units of the listed types, in registration order, each
// under its unit name (the text after the maker's "Maker: " prefix).
AUPluginEntries ListAudioUnits();

// A new adapter the caller owns, or null when the identity is all zero, no
// registered component matches it or the component does not open. The
// unit's parameter events are delivered on loop; OpenAudioUnit(identity)
// of the loader delivers them on the main run loop.
CAUPluginAdapter* OpenAudioUnit(const AUPluginID& id, AURunLoopRef loop);

// "Maker: Unit" split as the components name themselves: the unit's name
// after the first ':' (leading white space removed) and the maker before it
// (trailing white space removed); a name without ':' at a position above 0
// is the unit's name whole, with no maker.
void SplitComponentName(const char* componentName, Core::CCharString& name, Core::CCharString& maker);

} // namespace Vexlo::Audio::AUHost
