#pragma once
// A GUI state as it was read, value by value with what was present, so
// that a state the interface cannot show here (its skin is missing or
// broken on this machine) goes back into the plug-in state unchanged.

#include <cstdint>

#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::AppEngine {
class CGUISkinWidget;
}

namespace Vexlo::Audio::Plugin {

struct CStoredGUIState {
  bool hasVersion = false;
  int32_t version = 0;
  bool hasUseDefault = false;
  bool useDefault = true;
  bool hasSkinFile = false;
  Core::CCharString skinFile;
  bool hasChanged = false;
  bool changed = false;
  // The nested "skin": its own "version" and its model state.
  bool hasSkin = false;
  bool hasSkinVersion = false;
  int32_t skinVersion = 0;
  AppEngine::CModelState skinState;

  // The skin's state is read in the skin widget's format, applying nothing
  // (an incremental stream starts from the shown skin's values).
  void Read(const Serialization::IReadDataStream& stream, AppEngine::CGUISkinWidget& skin);
  // What was read, in the order it is written.
  void Write(Serialization::IWriteDataStream& stream) const;
};

}  // namespace Vexlo::Audio::Plugin
