// The "dsp." and "midi." objects of a plug-in instance in a skin model, and
// the PLUGIN_ constants.
//
// Each published item is one bundle owned by the model: its value wrapper,
// its proxy, its pause switch and the registrations of the change
// commands, destroyed in the reverse order of their making, so that nothing
// outlives what it listens to. The model's own registrations never own
// them: its dictionaries go before its owned objects.

#include "Vexlo/Audio/Plugin/PluginModelObjects.h"

#include <cfloat>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Core/ValueToString.h"
#include "Vexlo/CoreUtilities/CallbackHelper.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/DataModel/CaptureTimerProxy.h"
#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::Audio::Plugin {

namespace {

using AppEngine::ISkinModel;
using AppEngine::ISkinModelExposure;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using ParamKind = AppEngine::ParamKind;

// Characters reserved up front for a generated id. The longest patterns stay well below it:
// "midi.output12.enabled" has 21.
constexpr int kIdentifierRoom = 50;
// Type codes as the parameter descriptions carry them: written with SetType here, and compared
// with what GetType answers for the plug-in's own parameters.
constexpr unsigned kBooleanType = 0;
constexpr unsigned kIntegerType = 1;
constexpr unsigned kRealType = 2;
constexpr unsigned kTriggerType = 3;

// Without an exposure everything is published; with one, only the ids it names. Callers ask before
// they make a bundle, so a plug-in with hundreds of parameters costs little when the document uses
// three.
bool Accepts(const ISkinModelExposure* exposure, const char* id) {
  return exposure == nullptr || exposure->IsExposed(id);
}

// What one published item made, destroyed last-made first.
class CPublishedBundle : public Core::IDestroy {
 public:
  CPublishedBundle() = default;
  // The parts are owned uniquely, and other objects hold the addresses of some of them, so a
  // bundle stays where it was made.
  CPublishedBundle(const CPublishedBundle&) = delete;
  CPublishedBundle& operator=(const CPublishedBundle&) = delete;
  // The standard does not fix the order in which a vector destroys its elements, so they are
  // popped one by one. A listener thus goes before its proxy, and the proxy before the wrapper it
  // reads.
  ~CPublishedBundle() override {
    while (!parts_.empty()) parts_.pop_back();
  }

  // Takes ownership and gives the same pointer back, so that an object can be made and kept in one
  // expression. The order of the calls is the order of dependence: whatever a part refers to must
  // have been owned earlier.
  template <class T>
  T* Own(T* object) {
    // The adapter gives unrelated types the one destroyable interface that the vector stores.
    parts_.push_back(std::make_unique<CoreUtilities::TDestroyAdapter<T>>(object));
    return object;
  }
  // A null command means that nobody wants the event, and nothing is registered. The event has to
  // belong to a part owned earlier or to something that outlives the model.
  void Listen(Core::IEventProvider& event, Core::ICommand* command) {
    if (command != nullptr) Own(new CoreUtilities::CCallbackHelper(event, *command));
  }

 private:
  std::vector<std::unique_ptr<Core::IDestroy>> parts_;
};

// A bundle handed to the model at once, so that the model owns it whatever
// the registrations answer.
CPublishedBundle& NewBundle(ISkinModel& model) {
  auto* bundle = new CPublishedBundle;
  model.AddOwnedObject(bundle);
  return *bundle;
}

// The real-valued default text ("%.2f", "{value}") stays whatever type the
// description is given afterwards.
void Describe(CParamInfo& info, const char* name, const char* unit, unsigned type, double min,
              double max, double defaultValue = 0.0, const char* format = "%.2f") {
  // The name and unit are plain arguments, but the text conversion is always the formatted number.
  // A caller that wants another one, as the "Enabled" fields do, sets it after this call.
  info.SetName(name);
  info.SetUnit(unit);
  info.SetValueToText(new DataModel::Objects::CParamValueToText(format, false, "{value}"), true);
  info.SetMinValue(min);
  info.SetMaxValue(max);
  info.SetDefaultValue(defaultValue);
  info.SetType(type);
}

// Builds ids in one reused buffer, so that a loop over many parameters does not make a string for
// each. The returned pointer is good only until the next Format on the same object; the loops
// below finish with one id before they format the next.
class CIdentifier {
 public:
  CIdentifier() { text_.Reserve(kIdentifierRoom); }
  const char* Format(const char* pattern, int index) {
    text_.Format(pattern, index);
    return text_.GetString();
  }
  // For ids with a field behind the number: "midi.input%d.%s" with 3 and "cc" gives
  // "midi.input3.cc".
  const char* Format(const char* pattern, int index, const char* field) {
    text_.Format(pattern, index, field);
    return text_.GetString();
  }

 private:
  Core::CCharString text_;
};

// --- Plug-in values ----------------------------------------------------------

template <class T>
void PublishValue(ISkinModel& model, const ISkinModelExposure* exposure, const char* id,
                  const Core::TIConstValue<T>* value, const char* name, const char* unit,
                  unsigned type, double max, bool poll) {
  // A value the instance does not offer leaves its id out of the model altogether, instead of
  // showing a zero.
  if (value == nullptr || !Accepts(exposure, id)) return;
  using Owner = const Core::TIConstValue<T>;
  using Wrapper = DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T>;
  CPublishedBundle& bundle = NewBundle(model);
  // Makes a plain observable value look like a described parameter. The wrapper hears the value's
  // own change event and has to be owned before the proxy, which keeps reading it.
  auto* wrapper = bundle.Own(new Wrapper(value, &Core::TIConstValue<T>::GetValue,
                                         &value->GetValueChangedEvent()));
  Describe(wrapper->GetInfo(), name, unit, type, 0.0, max);
  // The model sees the proxy, not the source, so refreshes run on the model's timer.
  auto* proxy = bundle.Own(new CConstCaptureParamTimerProxy(*wrapper, model.GetTimerProvider()));
  proxy->SetPollMode(poll);
  // Registered under the read-only proxy kind; the input parameters further down use the writable
  // one.
  model.AddObject(id, static_cast<ParamKind::RTimerProxy*>(proxy), exposure, 0);
}

// Upper bound for a count. INT_MAX stands for "no limit known" and fits exactly into the double
// that the description takes.
int CountOrUnbounded(const DSP::IProcessInfo* info, int (*count)(const DSP::IProcessInfo&)) {
  return info != nullptr ? count(*info) : INT_MAX;
}

// The ranges are fixed at publishing time: the limits are read from the process info once and do
// not follow later changes, whereas the values themselves do.
void PublishPluginValues(const IPluginGUIConnections& c, ISkinModel& model,
                         const ISkinModelExposure* exposure, bool poll) {
  const DSP::IProcessInfo* process = c.GetProcessInfo();
  PublishValue(model, exposure, "dsp.sample_rate", c.GetSampleRate(), "Sample Rate", "Hz",
               kRealType, DBL_MAX, poll);
  PublishValue(model, exposure, "dsp.max_block_size", c.GetMaxBlockSize(), "Max Block Size",
               "samples", kRealType, DBL_MAX, poll);
  // With two entries in the process info's inputs the description runs from 0 to 2, so a document
  // can show how many of the possible ones are connected.
  PublishValue(model, exposure, "dsp.connected_inputs_count", c.GetConnectedInputsCount(),
               "Connected Audio Inputs", "", kIntegerType,
               CountOrUnbounded(process, [](const DSP::IProcessInfo& p) { return p.GetInputs().GetCount(); }),
               poll);
  PublishValue(model, exposure, "dsp.connected_outputs_count", c.GetConnectedOutputsCount(),
               "Connected Audio Outputs", "", kIntegerType,
               CountOrUnbounded(process, [](const DSP::IProcessInfo& p) { return p.GetOutputs().GetCount(); }),
               poll);
  // For busses the limit comes from the DSP helper and not from the length of the input list.
  PublishValue(model, exposure, "dsp.input_busses_count", c.GetInputBussesCount(),
               "Audio Input Busses", "", kIntegerType,
               CountOrUnbounded(process, &DSP::GetMaxInputBusesCount), poll);
  PublishValue(model, exposure, "dsp.output_busses_count", c.GetOutputBussesCount(),
               "Audio Output Busses", "", kIntegerType,
               CountOrUnbounded(process, &DSP::GetMaxOutputBusesCount), poll);
}

// --- Families ------------------------------------------------------------------

// The pause switch beside a proxy: 1 while the proxy does not refresh.
template <class Proxy, void (Proxy::*SetPaused)(bool)>
void PublishPauseSwitch(ISkinModel& model, const ISkinModelExposure* exposure, CPublishedBundle& bundle,
                        Proxy& proxy, const char* objectId, bool namedAfterObject) {
  // "dsp.input0" becomes "dsp.input0.paused". The copy is needed because the caller's buffer still
  // holds the object's own id.
  Core::CCharString id(objectId);
  id.AppendText(".paused");
  // The switch has an exposure check of its own, but the callers get here only after the object
  // itself was accepted. It is therefore an addition to a published object and does not appear
  // alone.
  if (!Accepts(exposure, id.GetString())) return;
  using Wrapper = DataModel::TCaptureValueWrapper<Proxy, IConstParamInfo, CParamInfo, bool, bool>;
  // Reads and writes the proxy's pause state directly. It joins the proxy's bundle after the
  // proxy, so it is destroyed first. No change event is passed, unlike for the MIDI settings.
  auto* wrapper = bundle.Own(new Wrapper(&proxy, &Proxy::IsPaused, SetPaused));
  // Output parameters give the switch the object's own id as its name, the other families the id
  // with ".paused"; the id it is registered under has the suffix in both cases.
  Describe(wrapper->GetInfo(), namedAfterObject ? objectId : id.GetString(), "", kBooleanType, 0.0,
           1.0);
  model.AddObject(id.GetString(), static_cast<ParamKind::WWrapper*>(wrapper), exposure, 0);
}

// The commands run when an input changes. Either may be null, which Listen takes as "do not
// register".
struct CFamilyCommands {
  Core::ICommand* onChange = nullptr;
  Core::ICommand* onStateChange = nullptr;
};

// Lets the loops and the count constants treat a missing list as an empty one.
template <class List>
int CountOf(const List* list) {
  return list != nullptr ? list->GetCount() : 0;
}

// Publishes each accepted host parameter as a writable proxy with its listeners and pause switch,
// all in one bundle.
void PublishInputParams(ISkinModel& model, const ISkinModelExposure* exposure, Connections::Params* list,
                        const CFamilyCommands& commands, bool poll) {
  CIdentifier id;
  for (int i = 0; i < CountOf(list); ++i) {
    const char* name = id.Format("dsp.input%d", i);
    // Skipping keeps the numbering: if only the third parameter is named, it is still "dsp.input2"
    // and not "dsp.input0".
    if (!Accepts(exposure, name)) continue;
    CPublishedBundle& bundle = NewBundle(model);
    Connections::CaptureParam& source = list->GetItem(i);
    auto* proxy = bundle.Own(new CCaptureParamTimerProxy(source, model.GetTimerProvider()));
    proxy->SetPollMode(poll);
    model.AddObject(name, static_cast<ParamKind::WTimerProxy*>(proxy), exposure, 0);
    // The listeners hang on the proxy and not on the source, so they run when the model's view of
    // the value changes. This command covers triggers too; the next one does not.
    bundle.Listen(proxy->GetValueChangedEvent(), commands.onChange);
    // A trigger's changes are actions, not a new state.
    if (source.GetInfo().GetType() != kTriggerType)
      bundle.Listen(proxy->GetValueChangedEvent(), commands.onStateChange);
    // The pause functions are taken from the read-only base of the proxy, so the template is named
    // with that base and the writable proxy is passed as one.
    PublishPauseSwitch<CConstCaptureParamTimerProxy, &CConstCaptureParamTimerProxy::Pause>(
        model, exposure, bundle, *proxy, name, false);
  }
}

// Serves the public and the private outputs, whose lists differ in element type; the pattern keeps
// their ids apart. No change commands are taken, since an output moves by itself and is not an
// edit by the user.
template <class List>
void PublishOutputParams(ISkinModel& model, const ISkinModelExposure* exposure, const List* list,
                         const char* pattern, bool poll) {
  CIdentifier id;
  for (int i = 0; i < CountOf(list); ++i) {
    const char* name = id.Format(pattern, i);
    if (!Accepts(exposure, name)) continue;
    CPublishedBundle& bundle = NewBundle(model);
    auto* proxy =
        bundle.Own(new CConstCaptureParamTimerProxy(list->GetItem(i), model.GetTimerProvider()));
    proxy->SetPollMode(poll);
    model.AddObject(name, static_cast<ParamKind::RTimerProxy*>(proxy), exposure, 0);
    // The final true names the switch after the output itself.
    PublishPauseSwitch<CConstCaptureParamTimerProxy, &CConstCaptureParamTimerProxy::Pause>(
        model, exposure, bundle, *proxy, name, true);
  }
}

// The same path for input curves, strings, surfaces and custom properties. Kind selects the
// interface the model registers, T and Info the value and its description. There is no poll choice
// here, and no exception for triggers, which exist only among the parameters.
template <class Kind, class T, class Info, class List>
void PublishInputObjects(ISkinModel& model, const ISkinModelExposure* exposure, List* list,
                         const char* pattern, const CFamilyCommands& commands) {
  using Proxy = DataModel::TCaptureObjectTimerProxy<T, Info>;
  using Base = DataModel::TConstCaptureObjectTimerProxy<T, Info>;
  CIdentifier id;
  for (int i = 0; i < CountOf(list); ++i) {
    const char* name = id.Format(pattern, i);
    if (!Accepts(exposure, name)) continue;
    CPublishedBundle& bundle = NewBundle(model);
    auto* proxy = bundle.Own(new Proxy(&list->GetItem(i), model.GetTimerProvider()));
    // Kind::WTimerProxy is the writable interface of the family, for instance that of CurveKind
    // for "dsp.input_curve0".
    model.AddObject(name, static_cast<typename Kind::WTimerProxy*>(proxy), exposure, 0);
    bundle.Listen(proxy->GetValueChangedEvent(), commands.onChange);
    bundle.Listen(proxy->GetValueChangedEvent(), commands.onStateChange);
    // As with the parameters, the pause functions belong to the read-only base, here under the
    // name SetPaused.
    PublishPauseSwitch<Base, &Base::SetPaused>(model, exposure, bundle, *proxy, name, false);
  }
}

// Read-only twin of the function above: the same numbering and exposure rules, but no commands,
// and the proxy class serves directly as the owner of the pause state.
template <class Kind, class T, class Info, class List>
void PublishOutputObjects(ISkinModel& model, const ISkinModelExposure* exposure, List* list,
                          const char* pattern) {
  using Proxy = DataModel::TConstCaptureObjectTimerProxy<T, Info>;
  CIdentifier id;
  for (int i = 0; i < CountOf(list); ++i) {
    const char* name = id.Format(pattern, i);
    if (!Accepts(exposure, name)) continue;
    CPublishedBundle& bundle = NewBundle(model);
    auto* proxy = bundle.Own(new Proxy(&list->GetItem(i), model.GetTimerProvider()));
    model.AddObject(name, static_cast<typename Kind::RTimerProxy*>(proxy), exposure, 0);
    PublishPauseSwitch<Proxy, &Proxy::SetPaused>(model, exposure, bundle, *proxy, name, false);
  }
}

// --- MIDI ------------------------------------------------------------------------

void PublishLastMessage(ISkinModel& model, const ISkinModelExposure* exposure,
                        IMIDIController& controller) {
  // Made without asking the exposure, because the refresh period below is offered in any case and
  // needs the proxy.
  CPublishedBundle& bundle = NewBundle(model);
  // Follows the controller's latest CC message on the model's timer. The timer provider is
  // dereferenced here, so the model must have one by now.
  auto* proxy = bundle.Own(
      new CConstMIDICCMessageTimerProxy(controller.GetLastMessage(), *model.GetTimerProvider()));
  // Only its refresh period is offered, whatever the document names.
  auto* object = new Runtime::CDynamicObject(1);
  // The proxy already belongs to the bundle; this entry only refers to it and must not become a
  // second owner.
  object->AddMember(new Core::TOwnership<Core::IRefreshTime>(proxy, 0), Runtime::InterfaceIds::kIRefreshTime);
  // Goes straight into the dictionary, past the exposure filter that AddObject takes for the other
  // objects.
  model.GetObjectsDictionary().AddObject("midi.last_message", object, 1);

  using Owner = const IConstMIDICCMessage;
  using Wrapper = DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, int32_t>;
  // A table, so that both fields share one loop; a further one needs only a getter and its range.
  struct Field {
    const char* id;
    const char* name;
    int32_t (IConstMIDICCMessage::*getter)() const;
    double min, max, defaultValue;
  };
  // A received message has a real channel, so its range starts at 1. The channel of a setting,
  // published below, starts at 0.
  const Field fields[] = {
      {"midi.last_message.channel", "Channel", &IConstMIDICCMessage::GetChannel, 1.0, 16.0, 1.0},
      {"midi.last_message.cc", "CC", &IConstMIDICCMessage::GetNumber, 0.0, 127.0, 0.0}};
  for (const Field& field : fields) {
    if (!Accepts(exposure, field.id)) continue;
    // Both fields read the same proxy and listen to its one change event, so they are refreshed
    // together and need no timer proxy of their own. They are therefore registered as plain
    // wrappers.
    auto* wrapper = bundle.Own(new Wrapper(proxy, field.getter, &proxy->GetChangedEvent()));
    Describe(wrapper->GetInfo(), field.name, "", kIntegerType, field.min, field.max, field.defaultValue);
    model.AddObject(field.id, static_cast<ParamKind::RWrapper*>(wrapper), exposure, 0);
  }
}

// The two general commands plus one for changes of CC settings only, which differs between the
// input and the output side. Any of them may be null.
struct CCCCommands {
  Core::ICommand* onChange;
  Core::ICommand* onStateChange;
  Core::ICommand* onCCChange;
};

// One field of a CC setting as a writable parameter behind a proxy.
template <class T>
void PublishSettingField(ISkinModel& model, const ISkinModelExposure* exposure, const char* id,
                         IMIDICCSetting& setting, T (IMIDICCSetting::*getter)() const,
                         void (IMIDICCSetting::*setter)(T), const CCCCommands& commands, bool poll,
                         const std::function<void(CParamInfo&)>& describe) {
  // Asked before the bundle is made, so a field that the document does not name leaves nothing in
  // the model.
  if (!Accepts(exposure, id)) return;
  using Wrapper = DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, T, T>;
  CPublishedBundle& bundle = NewBundle(model);
  // The fields of one setting share its single change event: a change of the CC number also wakes
  // the wrappers for channel, min, max and enabled.
  auto* wrapper =
      bundle.Own(new Wrapper(&setting, getter, setter, nullptr, nullptr, &setting.GetChangedEvent()));
  // The caller fills in the description, since only it knows the parameter the setting belongs to.
  // This comes before the proxy is made, so the proxy starts on a complete description.
  describe(wrapper->GetInfo());
  auto* proxy = bundle.Own(new CCaptureParamTimerProxy(*wrapper, model.GetTimerProvider()));
  proxy->SetPollMode(poll);
  model.AddObject(id, static_cast<ParamKind::WTimerProxy*>(proxy), exposure, 0);
  // An edit of a setting counts as a change, as a new state and as a CC change, in this order of
  // registration.
  bundle.Listen(proxy->GetValueChangedEvent(), commands.onChange);
  bundle.Listen(proxy->GetValueChangedEvent(), commands.onStateChange);
  bundle.Listen(proxy->GetValueChangedEvent(), commands.onCCChange);
}

// Publishes five fields for each CC setting: channel, cc, min, max and enabled. Setting i is
// matched with parameter i of the same direction, whose name and range it borrows.
template <class Params>
void PublishCCSettings(ISkinModel& model, const ISkinModelExposure* exposure,
                       Containers::IVector<IMIDICCSetting>& settings, const Params* params,
                       const char* prefix, const CCCCommands& commands, bool poll) {
  // "midi.input" turns into "midi.input%d.%s"; number and field are filled in per setting.
  Core::CCharString pattern(prefix);
  pattern.AppendText("%d.%s");
  CIdentifier id;
  static const CParamInfo kNoParameter;
  for (int i = 0; i < settings.GetCount(); ++i) {
    IMIDICCSetting& setting = settings.GetItem(i);
    // The index is tested against the list before GetItem, so the two lists may differ in length.
    // On the input side setting 0 belongs to "Bypass", the first host parameter.
    const IConstParamInfo& param = params != nullptr && i < params->GetCount()
                                       ? params->GetItem(i).GetInfo()
                                       : static_cast<const IConstParamInfo&>(kNoParameter);
    const Core::CCharString paramName(param.GetName());
    // Builds a fresh string on each call and leaves the parameter's name alone: "Gain" gives "Gain
    // Channel", then "Gain CC". The temporary lives until the end of the statement that uses it,
    // so its GetString pointer must not be kept.
    auto named = [&](const char* suffix) {
      Core::CCharString name(paramName);
      name.AppendText(suffix);
      return name;
    };
    PublishSettingField<int32_t>(
        model, exposure, id.Format(pattern.GetString(), i, "channel"), setting,
        &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, commands, poll,
        [&](CParamInfo& info) {
          // The range has 17 values, 0 to 16. The "%.0f" format shows whole numbers, 5 and not
          // 5.00.
          Describe(info, named(" Channel").GetString(), "", kIntegerType, 0.0, 16.0, 0.0, "%.0f");
        });
    PublishSettingField<int32_t>(
        model, exposure, id.Format(pattern.GetString(), i, "cc"), setting, &IMIDICCSetting::GetNumber,
        &IMIDICCSetting::SetNumber, commands, poll, [&](CParamInfo& info) {
          Describe(info, named(" CC").GetString(), "", kIntegerType, 0.0, 127.0, 65.0, "%.0f");
        });
    // The two limits differ only in accessors and wording, so one pass handles min and the next
    // max.
    for (const bool isMin : {true, false}) {
      PublishSettingField<double>(
          model, exposure, id.Format(pattern.GetString(), i, isMin ? "min" : "max"), setting,
          isMin ? &IMIDICCSetting::GetMin : &IMIDICCSetting::GetMax,
          isMin ? &IMIDICCSetting::SetMin : &IMIDICCSetting::SetMax, commands, poll,
          [&](CParamInfo& info) {
            // Min and max are values of the parameter itself, so they take over its whole
            // description, range and text included. The name is set afterwards so that it replaces
            // the copied one.
            info.SetFrom(param);
            info.SetName(named(isMin ? " min" : " max").GetString());
          });
    }
    PublishSettingField<bool>(
        model, exposure, id.Format(pattern.GetString(), i, "enabled"), setting,
        &IMIDICCSetting::IsMIDIEnabled, &IMIDICCSetting::SetMIDIEnabled, commands, poll,
        [&](CParamInfo& info) {
          Describe(info, named(" Enabled").GetString(), "", kBooleanType, 0.0, 1.0);
          // Replaces the numeric text that Describe has just installed, so it has to come second:
          // 0 reads "Off" and 1 "On".
          info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), true);
        });
  }
}

// --- Constants ---------------------------------------------------------------------

template <class List>
void DefineCount(Containers::INamedAttributes& defines, const char* name, const List* list) {
  // The parser's constants are strings, so the number is converted first. A null list gives "0".
  Core::CCharString text;
  Core::ValueToString<int>(CountOf(list), text);
  defines.SetValue(name, text.GetString());
}

}  // namespace

// Entry point that fills a model from a connection set. A null exposure publishes everything, and
// null commands leave their events unheard; the model loader passes the names found by its
// pre-pass and no CC commands. The objects keep referring to the instance, so what the connections
// point to has to outlive the model.
void PublishPluginObjects(const IPluginGUIConnections& c, ISkinModel& model,
                          const ISkinModelExposure* exposure, Core::ICommand* onChange,
                          Core::ICommand* onStateChange, Core::ICommand* onInputCCChange,
                          Core::ICommand* onOutputCCChange, bool pollSources) {
  using namespace DataModel::Objects;
  using AppEngine::CurveKind;
  using AppEngine::CustomPropertyKind;
  using AppEngine::StringKind;
  using AppEngine::SurfaceKind;
  using Math::IBinaryFunction;
  using Math::IFunction;

  PublishPluginValues(c, model, exposure, pollSources);
  // One pair of commands serves all the input families, so a listener learns that something
  // changed but not which object it was.
  const CFamilyCommands commands{onChange, onStateChange};
  PublishInputParams(model, exposure, c.GetInputParams(), commands, pollSources);
  PublishOutputParams(model, exposure, c.GetOutputParams(), "dsp.output%d", pollSources);
  // Private outputs get their own numbering, so "dsp.output0" and "dsp.private_output0" are
  // different objects.
  PublishOutputParams(model, exposure, c.GetPrivateOutputParams(), "dsp.private_output%d",
                      pollSources);
  PublishInputObjects<CurveKind, const IFunction&, IConstCurveInfo>(
      model, exposure, c.GetInputCurves(), "dsp.input_curve%d", commands);
  PublishOutputObjects<CurveKind, const IFunction&, IConstCurveInfo>(
      model, exposure, c.GetOutputCurves(), "dsp.output_curve%d");
  PublishInputObjects<StringKind, const char*, IConstStringInfo>(
      model, exposure, c.GetInputStrings(), "dsp.input_string%d", commands);
  PublishOutputObjects<StringKind, const char*, IConstStringInfo>(
      model, exposure, c.GetOutputStrings(), "dsp.output_string%d");
  PublishInputObjects<SurfaceKind, const IBinaryFunction&, IConstSurfaceInfo>(
      model, exposure, c.GetInputSurfaces(), "dsp.input_surface%d", commands);
  PublishOutputObjects<SurfaceKind, const IBinaryFunction&, IConstSurfaceInfo>(
      model, exposure, c.GetOutputSurfaces(), "dsp.output_surface%d");
  PublishInputObjects<CustomPropertyKind, const IDynamicPropertyValue&, IConstCustomPropertyInfo>(
      model, exposure, c.GetInputCustomProperties(), "dsp.input_property%d", commands);
  PublishOutputObjects<CustomPropertyKind, const IDynamicPropertyValue&, IConstCustomPropertyInfo>(
      model, exposure, c.GetOutputCustomProperties(), "dsp.output_property%d");

  IMIDIController* controller = c.GetMIDIController();
  // The MIDI part comes last because of this early return: anything added below it would be
  // missing for an instance without a controller.
  if (controller == nullptr) return;
  PublishLastMessage(model, exposure, *controller);
  // The settings are paired with the parameters of their own direction, and the two calls differ
  // in the third command, so a listener can tell input edits from output edits.
  PublishCCSettings(model, exposure, controller->GetInputSettings(), c.GetInputParams(), "midi.input",
                    CCCCommands{onChange, onStateChange, onInputCCChange}, pollSources);
  PublishCCSettings(model, exposure, controller->GetOutputSettings(), c.GetOutputParams(),
                    "midi.output", CCCCommands{onChange, onStateChange, onOutputCCChange},
                    pollSources);
}

// The constants have to be defined before the document is parsed, as they are substituted into its
// text. They are a snapshot: a later change in the instance does not reach a document already
// read.
void DefinePluginConstants(const IPluginGUIConnections& c, Containers::INamedAttributes& defines) {
  // Without process info the two audio counts stay undefined, unlike the list counts at the end,
  // which fall back to "0".
  if (const DSP::IProcessInfo* process = c.GetProcessInfo()) {
    Core::CCharString text;
    Core::ValueToString<int>(process->GetInputs().GetCount(), text);
    defines.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", text.GetString());
    Core::ValueToString<int>(process->GetOutputs().GetCount(), text);
    defines.SetValue("PLUGIN_AUDIO_OUTPUTS_COUNT", text.GetString());
  }
  if (const DSP::IConstFilterProductInfo* product = c.GetProductInfo()) {
    defines.SetValue("PLUGIN_NAME", product->GetName());
    defines.SetValue("PLUGIN_VERSION", product->GetVersion());
    defines.SetValue("PLUGIN_COPYRIGHT", product->GetCopyright());
    defines.SetValue("PLUGIN_MANUFACTURER", product->GetVendorName());
  }
  {
    // The function returns an array that the caller has to free; the unique pointer holds it until
    // the value has been set. Null becomes an empty text, so this constant is defined in every
    // case.
    const std::unique_ptr<char[]> data(GetPluginDataFolderPath());
    defines.SetValue("PLUGIN_DATA_PATH", data ? data.get() : "");
  }
  if (const IAudioPluginDataPath* paths = c.GetDataPath())
    defines.SetValue("PLUGIN_USER_DOCUMENTS_PATH", paths->GetUserDataFolderPath());
  // The count includes "Bypass": a DSP object with 4 inputs gives "5", and the ids run from
  // "dsp.input0" to "dsp.input4". A document can thus loop from 0 to the count less one.
  DefineCount(defines, "PLUGIN_INPUT_PARAMS_COUNT", c.GetInputParams());
  DefineCount(defines, "PLUGIN_INPUT_CURVES_COUNT", c.GetInputCurves());
  DefineCount(defines, "PLUGIN_INPUT_SURFACES_COUNT", c.GetInputSurfaces());
  DefineCount(defines, "PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", c.GetInputCustomProperties());
  DefineCount(defines, "PLUGIN_OUTPUT_PARAMS_COUNT", c.GetOutputParams());
  DefineCount(defines, "PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", c.GetPrivateOutputParams());
  DefineCount(defines, "PLUGIN_OUTPUT_CURVES_COUNT", c.GetOutputCurves());
  DefineCount(defines, "PLUGIN_OUTPUT_SURFACES_COUNT", c.GetOutputSurfaces());
  DefineCount(defines, "PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", c.GetOutputCustomProperties());
}

}  // namespace Vexlo::Audio::Plugin
