/*
 * Refills a connection set from any other implementation of the interface, one getter at a time.
 * Only references change hands, so the receiver can outlive the set it was given but not the
 * objects behind it.
 */
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"

namespace Vexlo::Audio::Plugin {

void CGUIConnections::CopyFrom(const IPluginGUIConnections* other) {
  if (other == this) return;
  // Assigning a fresh set also puts the options back to their defaults, so nothing of the former
  // instance stays behind after a disconnect.
  if (other == nullptr) {
    *this = CGUIConnections();
    return;
  }
  // The source is read through its virtual getters because it need not be a CGUIConnections. A
  // field added to the class needs its line here too; without it a refilled set would keep the
  // value of the previous connection.
  productInfo = other->GetProductInfo();
  packageInfo = other->GetPackageInfo();
  processInfo = other->GetProcessInfo();
  connectedInputsCount = other->GetConnectedInputsCount();
  connectedOutputsCount = other->GetConnectedOutputsCount();
  inputBussesCount = other->GetInputBussesCount();
  outputBussesCount = other->GetOutputBussesCount();
  inputParams = other->GetInputParams();
  inputStrings = other->GetInputStrings();
  inputCurves = other->GetInputCurves();
  inputSurfaces = other->GetInputSurfaces();
  inputCustomProperties = other->GetInputCustomProperties();
  outputParams = other->GetOutputParams();
  privateOutputParams = other->GetPrivateOutputParams();
  outputStrings = other->GetOutputStrings();
  outputCurves = other->GetOutputCurves();
  outputSurfaces = other->GetOutputSurfaces();
  outputCustomProperties = other->GetOutputCustomProperties();
  pluginModel = other->GetPluginModel();
  pluginState = other->GetPluginState();
  historyManager = other->GetHistoryManager();
  midiController = other->GetMIDIController();
  defaultSettings = other->GetDefaultSettings();
  midiInputUsesDefaults = other->GetMIDIInputUsesDefaults();
  midiOutputUsesDefaults = other->GetMIDIOutputUsesDefaults();
  presetsManager = other->GetPresetsManager();
  dataPath = other->GetDataPath();
  sampleRate = other->GetSampleRate();
  maxBlockSize = other->GetMaxBlockSize();
  options = other->GetOptions();
  guiIdleCommand = other->GetGUIIdleCommand();
}

}  // namespace Vexlo::Audio::Plugin
