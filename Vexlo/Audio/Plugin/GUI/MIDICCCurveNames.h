#pragma once
// The names the user sees for the MIDI response curves 0 to 12, in the
// control setup dialog and the settings dialog's MIDI panes. Inputs count
// from the fastest rise to the slowest; an output's curve acts the other way
// round (it maps the parameter onto the controller), so its list is the same
// names reversed. "Linear" is curve 6 in both.

#include <cstdint>

namespace Vexlo::Audio::Plugin {

inline constexpr int32_t kMIDICCCurveCount = 13;

// Null outside 0 to 12.
const char* GetMIDICCCurveDisplayName(int32_t curve, bool isOutput);

}  // namespace Vexlo::Audio::Plugin
