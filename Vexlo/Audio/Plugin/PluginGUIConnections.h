/*
 * Defines the set of references through which a user interface or skin model reaches a running
 * plug-in instance, and a plain holder for it. The owner fills the holder's public members, and
 * receivers read them through the abstract getters or take their own copy with CopyFrom. From
 * there the lists and values go to the code that publishes them as model objects, where a position
 * in a list becomes the number in an object's id. Because the set holds bare pointers, a receiver
 * has to test them for null before use, and a change of one member in the owner's set does not
 * reach copies made earlier.
 */
#pragma once
// Everything the plug-in model and the user interface may see or drive of a
// plug-in instance, handed over as one set of references. Any getter may
// answer null; none transfers ownership, and the filler's objects outlive
// every copy of the set.

#include "Vexlo/Audio/Plugin/PluginOptions.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectFactory.h"

namespace Vexlo::Math {
// Only pointers and references to these types pass through this header, so forward declarations
// are enough; code that calls into the objects has to include their own headers.
class IFunction;
class IBinaryFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Serialization {
class ISerializable;
class IHistoryManager;
}  // namespace Vexlo::Serialization

namespace Vexlo::Core {
class ICommand;
}  // namespace Vexlo::Core

namespace Vexlo::Audio::DSP {
class IConstFilterProductInfo;
class IProcessInfo;
}  // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {

class IPackageInfo;
class IAudioPluginModel;
class IMIDIController;
class IAudioPluginDefaultSettings;
class IPresetsManager;
class IAudioPluginDataPath;

namespace Connections {
namespace Objects = DataModel::Objects;
using CaptureParam = DataModel::TICaptureObject<double, Objects::IConstParamInfo>;
using ConstCaptureParam = DataModel::TIConstCaptureObject<double, Objects::IConstParamInfo>;
using Params = Containers::IVector<CaptureParam>;
using ConstParams = Containers::IConstVector<ConstCaptureParam>;
// A list whose elements can be written by their users: T is the value's type and TInfo its
// description. Large values such as curves travel as const references, strings as const char
// pointers.
template <class T, class TInfo>
using Inputs = Containers::IVector<DataModel::TICaptureObjectFactory<T, TInfo>>;
// The read-only counterpart: the vector itself is an IVector as above, but its elements offer the
// const capture interface only.
template <class T, class TInfo>
using Outputs = Containers::IVector<DataModel::TIConstCaptureObjectFactory<T, TInfo>>;
using InputStrings = Inputs<const char*, Objects::IConstStringInfo>;
using InputCurves = Inputs<const Math::IFunction&, Objects::IConstCurveInfo>;
using InputSurfaces = Inputs<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using InputCustomProperties =
    Inputs<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using OutputStrings = Outputs<const char*, Objects::IConstStringInfo>;
using OutputCurves = Outputs<const Math::IFunction&, Objects::IConstCurveInfo>;
using OutputSurfaces = Outputs<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using OutputCustomProperties =
    Outputs<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
}  // namespace Connections

// The getters are pure virtual, so a new one has to be added to the holder below and to its
// CopyFrom, or copies will lack it.
class IPluginGUIConnections {
 public:
  virtual const DSP::IConstFilterProductInfo* GetProductInfo() const = 0;
  virtual const IPackageInfo* GetPackageInfo() const = 0;
  // Gives the instance's audio inputs and outputs. The model takes the upper bounds of the
  // connection and bus counts from it and leaves those counts practically unbounded when it is
  // null.
  virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
  // The counts are value objects and not plain numbers, so a user can listen to their change event
  // instead of asking again.
  virtual const Core::TIConstValue<int>* GetConnectedInputsCount() const = 0;
  virtual const Core::TIConstValue<int>* GetConnectedOutputsCount() const = 0;
  virtual const Core::TIConstValue<int>* GetInputBussesCount() const = 0;
  virtual const Core::TIConstValue<int>* GetOutputBussesCount() const = 0;
  // The host's parameters: "Bypass" first, then the DSP object's inputs.
  virtual Connections::Params* GetInputParams() const = 0;
  // The element at position i is published as "dsp.input_string" followed by i, so the order of a
  // list is part of what a skin document relies on. The same holds for the other families.
  virtual Connections::InputStrings* GetInputStrings() const = 0;
  virtual Connections::InputCurves* GetInputCurves() const = 0;
  virtual Connections::InputSurfaces* GetInputSurfaces() const = 0;
  virtual Connections::InputCustomProperties* GetInputCustomProperties() const = 0;
  // Read-only for their users.
  virtual Connections::Params* GetOutputParams() const = 0;
  // Const in both respects: neither the list nor its elements can be changed through it. It is
  // published under ids of its own, "dsp.private_output" and the position.
  virtual const Connections::ConstParams* GetPrivateOutputParams() const = 0;
  virtual Connections::OutputStrings* GetOutputStrings() const = 0;
  virtual Connections::OutputCurves* GetOutputCurves() const = 0;
  virtual Connections::OutputSurfaces* GetOutputSurfaces() const = 0;
  virtual Connections::OutputCustomProperties* GetOutputCustomProperties() const = 0;
  virtual IAudioPluginModel* GetPluginModel() const = 0;
  // The whole plug-in state as one object.
  virtual Serialization::ISerializable* GetPluginState() const = 0;
  virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
  // Null when there is no MIDI control to show; the model then gets no "midi." objects at all.
  virtual IMIDIController* GetMIDIController() const = 0;
  virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
  // True while the instance's MIDI CC records follow the default settings.
  virtual Core::TIValue<bool>* GetMIDIInputUsesDefaults() const = 0;
  virtual Core::TIValue<bool>* GetMIDIOutputUsesDefaults() const = 0;
  virtual IPresetsManager* GetPresetsManager() const = 0;
  // Source of the user data folder that skin documents see as a constant; without it that constant
  // stays undefined.
  virtual const IAudioPluginDataPath* GetDataPath() const = 0;
  // Like the counts above, the rate and the block size are observable values, because both can
  // change while a user interface is connected.
  virtual const Core::TIConstValue<double>* GetSampleRate() const = 0;
  virtual const Core::TIConstValue<double>* GetMaxBlockSize() const = 0;
  // Returned by value, so this is the one getter whose answer needs no null test.
  virtual CPluginOptions GetOptions() const = 0;
  // To be run every 100 ms on the receiver's (the host's main) thread while
  // connected; null when the instance needs none.
  virtual Core::ICommand* GetGUIIdleCommand() const = 0;
  virtual ~IPluginGUIConnections() = default;
};

// The set as plain members, filled by its owner. It owns nothing; a copy
// copies references.
class CGUIConnections : public IPluginGUIConnections {
 public:
  // A new set is fully disconnected: the pointers below start as null and the options at their
  // defaults.
  CGUIConnections() = default;
  CGUIConnections(const CGUIConnections&) = default;
  // Member by member, which is what CopyFrom uses to empty the set. It needs another
  // CGUIConnections as its source; CopyFrom takes any implementation.
  CGUIConnections& operator=(const CGUIConnections&) = default;
  ~CGUIConnections() override = default;

  // Each getter of the other set once; null empties the set.
  void CopyFrom(const IPluginGUIConnections* other);

  // The getters answer the members as they stand at the call, so the owner can fill the set in any
  // order but should finish before handing it on.
  const DSP::IConstFilterProductInfo* GetProductInfo() const override { return productInfo; }
  const IPackageInfo* GetPackageInfo() const override { return packageInfo; }
  const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
  const Core::TIConstValue<int>* GetConnectedInputsCount() const override {
    return connectedInputsCount;
  }
  const Core::TIConstValue<int>* GetConnectedOutputsCount() const override {
    return connectedOutputsCount;
  }
  const Core::TIConstValue<int>* GetInputBussesCount() const override { return inputBussesCount; }
  const Core::TIConstValue<int>* GetOutputBussesCount() const override {
    return outputBussesCount;
  }
  Connections::Params* GetInputParams() const override { return inputParams; }
  Connections::InputStrings* GetInputStrings() const override { return inputStrings; }
  Connections::InputCurves* GetInputCurves() const override { return inputCurves; }
  Connections::InputSurfaces* GetInputSurfaces() const override { return inputSurfaces; }
  Connections::InputCustomProperties* GetInputCustomProperties() const override {
    return inputCustomProperties;
  }
  Connections::Params* GetOutputParams() const override { return outputParams; }
  const Connections::ConstParams* GetPrivateOutputParams() const override {
    return privateOutputParams;
  }
  Connections::OutputStrings* GetOutputStrings() const override { return outputStrings; }
  Connections::OutputCurves* GetOutputCurves() const override { return outputCurves; }
  Connections::OutputSurfaces* GetOutputSurfaces() const override { return outputSurfaces; }
  Connections::OutputCustomProperties* GetOutputCustomProperties() const override {
    return outputCustomProperties;
  }
  IAudioPluginModel* GetPluginModel() const override { return pluginModel; }
  Serialization::ISerializable* GetPluginState() const override { return pluginState; }
  Serialization::IHistoryManager* GetHistoryManager() const override { return historyManager; }
  IMIDIController* GetMIDIController() const override { return midiController; }
  IAudioPluginDefaultSettings* GetDefaultSettings() const override { return defaultSettings; }
  Core::TIValue<bool>* GetMIDIInputUsesDefaults() const override { return midiInputUsesDefaults; }
  Core::TIValue<bool>* GetMIDIOutputUsesDefaults() const override {
    return midiOutputUsesDefaults;
  }
  IPresetsManager* GetPresetsManager() const override { return presetsManager; }
  const IAudioPluginDataPath* GetDataPath() const override { return dataPath; }
  const Core::TIConstValue<double>* GetSampleRate() const override { return sampleRate; }
  const Core::TIConstValue<double>* GetMaxBlockSize() const override { return maxBlockSize; }
  // Hands out a copy: changing the result does not change the set.
  CPluginOptions GetOptions() const override { return options; }
  Core::ICommand* GetGUIIdleCommand() const override { return guiIdleCommand; }

  // Public so that the owner can assign them directly. The null defaults matter, as a member the
  // owner leaves out then reads as "not available" instead of as a stray pointer.
  const DSP::IConstFilterProductInfo* productInfo = nullptr;
  const IPackageInfo* packageInfo = nullptr;
  const DSP::IProcessInfo* processInfo = nullptr;
  const Core::TIConstValue<int>* connectedInputsCount = nullptr;
  const Core::TIConstValue<int>* connectedOutputsCount = nullptr;
  const Core::TIConstValue<int>* inputBussesCount = nullptr;
  const Core::TIConstValue<int>* outputBussesCount = nullptr;
  // For the lists, null and empty come to the same thing for the model: both give no objects and a
  // count of 0.
  Connections::Params* inputParams = nullptr;
  Connections::InputStrings* inputStrings = nullptr;
  Connections::InputCurves* inputCurves = nullptr;
  Connections::InputSurfaces* inputSurfaces = nullptr;
  Connections::InputCustomProperties* inputCustomProperties = nullptr;
  Connections::Params* outputParams = nullptr;
  const Connections::ConstParams* privateOutputParams = nullptr;
  Connections::OutputStrings* outputStrings = nullptr;
  Connections::OutputCurves* outputCurves = nullptr;
  Connections::OutputSurfaces* outputSurfaces = nullptr;
  Connections::OutputCustomProperties* outputCustomProperties = nullptr;
  IAudioPluginModel* pluginModel = nullptr;
  Serialization::ISerializable* pluginState = nullptr;
  Serialization::IHistoryManager* historyManager = nullptr;
  IMIDIController* midiController = nullptr;
  IAudioPluginDefaultSettings* defaultSettings = nullptr;
  Core::TIValue<bool>* midiInputUsesDefaults = nullptr;
  Core::TIValue<bool>* midiOutputUsesDefaults = nullptr;
  IPresetsManager* presetsManager = nullptr;
  const IAudioPluginDataPath* dataPath = nullptr;
  const Core::TIConstValue<double>* sampleRate = nullptr;
  const Core::TIConstValue<double>* maxBlockSize = nullptr;
  // The only member held by value; the rest are references to objects owned elsewhere.
  CPluginOptions options;
  Core::ICommand* guiIdleCommand = nullptr;
};

}  // namespace Vexlo::Audio::Plugin
