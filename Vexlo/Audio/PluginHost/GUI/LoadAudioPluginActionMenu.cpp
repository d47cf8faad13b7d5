// The slot action's menu: a click on the slot.

#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotMenuController.h"

namespace Vexlo::Audio::PluginHost {

// The controller is a temporary that ends with this statement, so it must not be needed once Show
// has returned.
void CLoadAudioPluginAction::Execute() { CSlotMenuController(*this).Show(); }

// Gathers what the menu works on, as it stands at the moment of the call; fetch it again after the
// slot changes. Nothing is tested here, so users must expect null where the action itself does, as
// with the widget or the mapping property.
CSlotObjects CLoadAudioPluginAction::GetSlotObjects() const {
  CSlotObjects objects;
  objects.pluginProperty = pluginProperty_;
  objects.customName = customNameString_;
  objects.pluginName = nameString_;
  objects.pluginFolder = pluginFolderString_;
  objects.sampleRate = sampleRate_;
  objects.maxBlockSize = maxBlockSize_;
  objects.connectedInputs = connectedInputs_;
  objects.connectedOutputs = connectedOutputs_;
  objects.inputBusses = inputBusses_;
  objects.outputBusses = outputBusses_;
  objects.showEditor = showEditorParam_;
  objects.bypass = bypassParam_;
  objects.trackUndo = trackUndoParam_;
  objects.mappingProperty = mappingProperty_;
  objects.routingProperty = routingProperty_;
  objects.controls = controls_;
  // The port names are converted one at a time, in the order of the attributes.
  for (const std::string& port : attributes_.midiInputPorts) objects.midiInputPorts.emplace_back(port.c_str());
  for (const std::string& port : attributes_.midiOutputPorts) objects.midiOutputPorts.emplace_back(port.c_str());
  objects.slotIndex = slotIndex_;
  objects.widget = widget_;
  return objects;
}

}  // namespace Vexlo::Audio::PluginHost
