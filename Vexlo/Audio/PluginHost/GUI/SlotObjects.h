#pragma once
// What the commands of one grid slot work on: the model objects its skin
// action resolved (any may be null), and what only the action knows (its
// plug-in reference, its editor window, the slot's control assignments),
// reached through ISlotActionHooks.

#include <vector>

#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"

namespace Vexlo::GUI {
class IWidget;
}

namespace Vexlo::Audio::PluginHost {

class CParamsMappingTable;

using ICaptureCustomProperty =
    DataModel::TICaptureObject<const DataModel::Objects::IDynamicPropertyValue&,
                               DataModel::Objects::IConstCustomPropertyInfo>;
using ICaptureSlotString = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using IConstCaptureSlotParam = DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>;
using ICaptureSlotParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

struct CSlotObjects {
  ICaptureCustomProperty* pluginProperty = nullptr;
  ICaptureSlotString* customName = nullptr;
  ICaptureSlotString* pluginName = nullptr;
  // Read only: the start folder of the VST 2 dialogs.
  ICaptureSlotString* pluginFolder = nullptr;
  const IConstCaptureSlotParam* sampleRate = nullptr;
  const IConstCaptureSlotParam* maxBlockSize = nullptr;
  const IConstCaptureSlotParam* connectedInputs = nullptr;
  const IConstCaptureSlotParam* connectedOutputs = nullptr;
  const IConstCaptureSlotParam* inputBusses = nullptr;
  const IConstCaptureSlotParam* outputBusses = nullptr;
  ICaptureSlotParam* showEditor = nullptr;
  ICaptureSlotParam* bypass = nullptr;
  ICaptureSlotParam* trackUndo = nullptr;
  ICaptureCustomProperty* mappingProperty = nullptr;
  ICaptureCustomProperty* routingProperty = nullptr;
  // Row r of the mapping table drives control r; unresolved controls are null.
  std::vector<ICaptureSlotParam*> controls;
  std::vector<Core::CCharString> midiInputPorts;
  std::vector<Core::CCharString> midiOutputPorts;
  // -1 when the plug-in property's identifier carries no slot number.
  int slotIndex = -1;
  // Parent of every dialog; without it no dialog, choice or box is shown.
  GUI::IWidget* widget = nullptr;
  // The plug-in model's named objects, handed to new hosted plug-ins.
  const Runtime::INamedObjectsFactory* namedObjects = nullptr;
};

class ISlotActionHooks {
 public:
  // Whether the action's reference holds a loaded plug-in.
  virtual bool IsPluginLoaded() const = 0;
  // The editor window exists and its native window is created.
  virtual bool IsEditorWindowOpen() const = 0;
  virtual void SetEditorVisible(bool show, bool updateParameter) = 0;
  // Frees every control assignment of the slot in one edit of the mapping
  // property.
  virtual void RemoveAllAssignments() = 0;
  // Assigns hosted parameter p of this slot on a table copy (or unassigns
  // it when assigned); false when no row is left.
  virtual bool AssignParameter(CParamsMappingTable& table, int parameterIndex) = 0;
  virtual ~ISlotActionHooks() = default;
};

// The slot's audio set-up for a new hosted plug-in: the sample rate as it
// is, the other counts truncated, the defaults for absent parameters.
DSP::CAudioInitSettings GetAudioInitInfo(const CSlotObjects& objects);

// Gives a new value of the slot's property its services: the property's
// description, the plug-in model's named objects and the audio set-up.
void PrepareSlotValue(const CSlotObjects& objects, DataModel::Objects::IDynamicPropertyValue& value);

// The slot's hosted plug-in value, or null when the slot holds none.
const class IAudioPluginPropertyValue* SlotPluginValue(const CSlotObjects& objects);

}  // namespace Vexlo::Audio::PluginHost
