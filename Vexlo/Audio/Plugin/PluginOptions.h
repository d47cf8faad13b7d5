#pragma once
// The switches a product gives its plug-in instances, copied unchanged into
// the internals and from there into the connections of the model and the
// user interface.

#include <cstdint>

namespace Vexlo::Audio::Plugin {

struct CPluginOptions {
  // Off: every state save answers success without writing anything.
  bool saveState = true;
  // Most states the undo history keeps; 0 stops it.
  int32_t historySize = 128;
  // Carried for the model and the user interface; the internals never read
  // them.
  bool passThrough[4] = {false, true, false, false};
  // Superseded input custom-property values (hosted plug-ins) are freed
  // through the main-thread command, on the thread that made them, instead
  // of the internals' own timer.
  bool releaseCustomPropertiesOnGUIThread = false;
  // MIDI program changes are applied through the main-thread command
  // instead of the internals' own timer.
  bool programChangesOnGUIThread = false;
};

}  // namespace Vexlo::Audio::Plugin
