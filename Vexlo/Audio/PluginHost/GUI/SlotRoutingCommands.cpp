/*
 * Edits the slot's MIDI routing and its plug-in's audio I/O map by copy and replace. Each command
 * changes a copy and writes it to the property through SetInGesture, and only if the copy differs
 * from what was there. The MIDI commands share EditRouting and differ in the edit they pass to it.
 * The audio command must also rebuild the plug-in from its serialized state, and gives up before
 * touching the slot if that fails.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotRoutingCommands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Vexlo/Audio/DSP/ProcessorIOMap.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::Audio::PluginHost {

namespace {

// Endpoint types of a connection.
constexpr int32_t kProductPort = 0;
constexpr int32_t kSlot = 1;

// Adding 0.5 and truncating rounds a count that is not negative: 1.9999 becomes 2. A missing
// parameter counts as 0.
int Rounded(const IConstCaptureSlotParam* count) {
  return count != nullptr ? static_cast<int>(count->GetValue() + 0.5) : 0;
}

}  // namespace

// The property's capture lies inside the skin's and closes first, so the skin's gesture encloses
// the whole change.
void CSlotRoutingCommands::SetInGesture(ICaptureCustomProperty& property,
                                        const DataModel::Objects::IDynamicPropertyValue& value) {
  if (skinGesture_ != nullptr) skinGesture_->BeginCapture();
  property.BeginCapture();
  property.SetValue(value);
  property.EndCapture();
  if (skinGesture_ != nullptr) skinGesture_->EndCapture();
}

void CSlotRoutingCommands::EditAudioIO(IAudioIOEditor& editor) {
  const IAudioPluginPropertyValue* value = SlotPluginValue(objects_);
  if (value == nullptr || value->GetPluginItem() == nullptr || value->GetPluginItem()->Get() == nullptr) return;
  DSP::CProcessorIOMap map(value->GetIOMap());
  // Inputs and outputs are offered the same number of choices, the larger of the two: 2 connected
  // inputs and 6 outputs give 6 for both.
  const int choices = std::max(Rounded(objects_.connectedInputs), Rounded(objects_.connectedOutputs));
  const char* custom = objects_.customName != nullptr ? objects_.customName->GetValue() : nullptr;
  const std::string name = custom != nullptr && *custom != '\0' ? custom : value->GetPluginName().GetString();
  const std::string title = name + " Audio I/O";
  if (!editor.Edit(map, value->GetPluginItem()->Get()->GetProcessor(), choices, choices, title.c_str(), objects_.widget))
    return;
  // Confirming without a change ends here, which spares the plug-in a reload.
  if (!(map != value->GetIOMap())) return;

  // The copy is made by a round trip through memory: the value is written out, an object of the
  // same type is created, and it reads the data back. It must be prepared before it reads.
  Serialization::CMemDataObject stored;
  if (!value->Serialize(stored)) return;
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(static_cast<DataModel::Objects::IDynamicPropertyValue*>(
      Runtime::CreateObject(value->GetTypeId(), DataModel::Objects::IDynamicPropertyValue::kInterfaceId)));
  if (copy == nullptr) return;
  PrepareSlotValue(objects_, *copy);
  copy->DeSerialize(stored);
  auto* reloaded = static_cast<IAudioPluginPropertyValue*>(copy->GetMember(IAudioPluginPropertyValue::kInterfaceId));
  if (reloaded == nullptr) return;
  if (reloaded->GetPluginItem() == nullptr || reloaded->GetPluginItem()->Get() == nullptr) {
    if (objects_.widget != nullptr) {
      const std::string text = "Could not reload \"" + std::string(value->GetPluginName().GetString()) +
                               "\" with the new audio inputs and outputs.\n\nThe plug-in keeps its previous ones.";
      GUI::ShowCriticalMessageBox(text.c_str(), "Error Reloading the Plug-In");
    }
    return;
  }
  // The copy has loaded with the stored map, so the edited one is set on it before it goes into
  // the slot.
  reloaded->SetIOMap(map);
  SetInGesture(*objects_.pluginProperty, *copy);
}

// The edit answers whether it changed the table; on false the copy is dropped and no gesture
// begins. A slot index of -1 means there is no slot to route.
template <class TEdit>
void CSlotRoutingCommands::EditRouting(TEdit edit) {
  if (objects_.routingProperty == nullptr || objects_.slotIndex == -1) return;
  const auto* table = static_cast<const CMIDIRoutingTable*>(
      objects_.routingProperty->GetValue().GetMember(CMIDIRoutingTable::kClassId));
  if (table == nullptr) return;
  CMIDIRoutingTable copy(*table);
  if (!edit(copy)) return;
  SetInGesture(*objects_.routingProperty, copy);
}

void CSlotRoutingCommands::RemoveMIDIInput(int port, int channel) {
  // Port -1 and channel 0 go into the pattern as they are, and RemoveConnection does the matching.
  // Adding has to spell out the ports instead.
  const CMIDIRoutingTable::MIDIConnection pattern(kProductPort, port, kSlot, objects_.slotIndex, channel);
  EditRouting([&](CMIDIRoutingTable& table) { return table.RemoveConnection(pattern); });
}

void CSlotRoutingCommands::AddMIDIInput(int port, int channel) {
  const int slot = objects_.slotIndex;
  const int ports = static_cast<int>(objects_.midiInputPorts.size());
  EditRouting([&](CMIDIRoutingTable& table) {
    bool added = false;
    // With three ports, -1 runs k over 0, 1 and 2, while port 2 runs it over 2 alone. The |= calls
    // AddConnection for each port even after one was added.
    for (int k = port == -1 ? 0 : port; k < (port == -1 ? ports : port + 1); ++k)
      added |= table.AddConnection(CMIDIRoutingTable::MIDIConnection(kProductPort, k, kSlot, slot, channel));
    return added;
  });
}

void CSlotRoutingCommands::RemoveMIDIOutput(int port) {
  // For an output the slot is the source and the product port the target, the reverse of an input;
  // the channel is 0.
  const CMIDIRoutingTable::MIDIConnection pattern(kSlot, objects_.slotIndex, kProductPort, port, 0);
  EditRouting([&](CMIDIRoutingTable& table) { return table.RemoveConnection(pattern); });
}

void CSlotRoutingCommands::AddMIDIOutput(int port) {
  const int slot = objects_.slotIndex;
  const int ports = static_cast<int>(objects_.midiOutputPorts.size());
  EditRouting([&](CMIDIRoutingTable& table) {
    bool added = false;
    // With -1 and an empty port list the loop does not run, so nothing is reported as added and
    // the table stays as it was.
    for (int k = port == -1 ? 0 : port; k < (port == -1 ? ports : port + 1); ++k)
      added |= table.AddConnection(CMIDIRoutingTable::MIDIConnection(kSlot, slot, kProductPort, k, 0));
    return added;
  });
}

}  // namespace Vexlo::Audio::PluginHost
