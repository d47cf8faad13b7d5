/*
 * Looks up a curve's display name, with one table serving both directions.
 */
#include "Vexlo/Audio/Plugin/GUI/MIDICCCurveNames.h"

namespace Vexlo::Audio::Plugin {

namespace {
constexpr const char* kInputCurveNames[kMIDICCCurveCount] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear",
    "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};
}  // namespace

const char* GetMIDICCCurveDisplayName(int32_t curve, bool isOutput) {
  if (curve < 0 || curve >= kMIDICCCurveCount) return nullptr;
  // For an output, curve 0 reads entry 12, "Slow 5", and curve 12 reads entry 0, "Fast 5".
  return kInputCurveNames[isOutput ? kMIDICCCurveCount - 1 - curve : curve];
}

}  // namespace Vexlo::Audio::Plugin
