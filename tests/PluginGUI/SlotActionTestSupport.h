/*
 * Builds the surroundings of one slot action without a real plug-in or GUI. CSlotRig fills a skin
 * model with named objects, and MakeAction creates an action that reports to CSkinRecorder;
 * attached through CModelConnect, it finds its objects and the queue invoker there. Load,
 * SetMissing and Empty then change the slot's property, which the action follows. Work posted from
 * another thread waits until RunPosted, after which the recorder's counts can be compared. The rig
 * must be made on the thread that plays the GUI thread and must outlive its actions.
 */
#pragma once
// What the slot action suites share: a hosted plug-in made in the test
// (its parameters plain capture parameters, its bypass recorded), the
// custom-property value that holds it as a slot's plug-in, a GUI-thread
// invoker whose posts run when the test says so, and a skin model holding
// the objects one slot's ACTION names, attached through a connection of
// its own.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport/FunctionCommand.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"

namespace SlotTest {

using namespace Vexlo;
namespace Plugin = Audio::Plugin;
namespace PluginHost = Audio::PluginHost;
using DataModel::Objects::CCaptureParam;

// An empty list for interfaces that require one. The count is 0, so no index is valid and GetItem
// must not be called.
template <class I>
class TEmptyVector : public Containers::IVector<I> {
 public:
  int GetCount() const override { return 0; }
  const I& GetItem(int) const override { return *static_cast<const I*>(nullptr); }
  I& GetItem(int) override { return *static_cast<I*>(nullptr); }
};

class CParamList : public Plugin::HostedParameters {
 public:
  int GetCount() const override { return static_cast<int>(params.size()); }
  const Plugin::HostedParameter& GetItem(int index) const override { return *params[index]; }
  Plugin::HostedParameter& GetItem(int index) override { return *params[index]; }
  // Owned through pointers, so a parameter keeps its address when the list grows and listeners on
  // it stay valid.
  std::vector<std::unique_ptr<CCaptureParam>> params;
};

class CFakeHostedPlugin : public Plugin::IAudioPlugin, public Plugin::IAudioProcessor {
 public:
  // Parameters are named "Param 0", "Param 1" and so on, with 1.0 as their maximum. If destroyed
  // is given, it must outlive the plug-in.
  explicit CFakeHostedPlugin(const char* name, int paramCount = 4, bool* destroyed = nullptr)
      : productInfo_("Test", name, "1", "", "", 2), destroyed_(destroyed) {
    for (int i = 0; i < paramCount; ++i) {
      auto param = std::make_unique<CCaptureParam>();
      param->GetInfo().SetName(("Param " + std::to_string(i)).c_str());
      param->GetInfo().SetMaxValue(1.0);
      params_.params.push_back(std::move(param));
    }
  }
  // Raising the flag here lets a test see the moment the last reference to the plug-in goes.
  ~CFakeHostedPlugin() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  Audio::DSP::CFilterProductInfo& GetProductInfo() override { return productInfo_; }
  // The plug-in is its own processor, so parameters, bypass and process information all come from
  // this one object.
  Plugin::IAudioProcessor& GetProcessor() override { return *this; }
  Plugin::IPluginEditor* GetEditor() override { return editor; }
  Containers::IVector<Plugin::IPreset>& GetPresets() override { return presets_; }

  const Audio::DSP::CProcessInfo& GetProcessInfo() const override { return processInfo_; }
  const Audio::DSP::CIOConfiguration& GetIOConfiguration() const override { return processInfo_; }
  int32_t GetTailSize() const override { return 0; }
  int32_t GetLatency() const override { return 0; }
  void Setup(const Audio::DSP::CProcessSetup&, double) override {}
  void Start() override {}
  void Process(const Audio::DSP::CProcessContext&) override {}
  void Reserved() override {}
  void Stop() override {}
  // Repeated calls with the same value are recorded too, so a test can find needless ones. Setting
  // bypassed directly leaves no record.
  void SetBypass(bool value) override {
    bypassed = value;
    bypassCalls.push_back(value);
  }
  bool IsBypassed() const override { return bypassed; }
  const Plugin::HostedParameters& GetParameters() const override { return params_; }
  Plugin::HostedParameters& GetParameters() override { return params_; }
  // Ignored: tests change values through Param, which raises the parameter's own events.
  void SetParameterValue(int32_t, double) override {}

  // Gives the concrete type, so tests can begin and end captures. The index must be below the
  // paramCount given at construction.
  CCaptureParam& Param(int index) { return *params_.params[index]; }

  bool bypassed = false;
  std::vector<bool> bypassCalls;
  Plugin::IPluginEditor* editor = nullptr;

 private:
  Audio::DSP::CFilterProductInfo productInfo_;
  Audio::DSP::CProcessInfo processInfo_;
  TEmptyVector<Plugin::IPreset> presets_;
  CParamList params_;
  // Not owned; null when nobody asked to be told.
  bool* destroyed_;
};

// A slot's plug-in value: a loaded plug-in (its holder shared by every
// copy) or, without a holder, one whose bundle is missing.
class CSlotValue : public virtual PluginHost::IAudioPluginPropertyValue {
 public:
  static constexpr const char* kClassId = "{0C5B7D7E-2E55-4B8C-9D61-6A0E3A8C4F12}";

  // Adds a reference of its own, so whoever created the holder still has to release the first one.
  explicit CSlotValue(PluginHost::TPluginItem* holder) : holder_(holder) {
    if (holder_ != nullptr) holder_->AddRef();
  }
  // A plain copy would share the holder without adding a reference, and the two destructors would
  // release it once too often. Clone goes through the constructor instead.
  CSlotValue(const CSlotValue& other) = delete;
  ~CSlotValue() override {
    if (holder_ != nullptr) holder_->Release();
  }

  void* GetMember(const char* key) override {
    // std::string cannot be built from a null pointer, so a null key is read as empty.
    const std::string k(key != nullptr ? key : "");
    // The cast matters: the caller gets an untyped pointer and will treat it as the interface,
    // whose address inside this object may differ from this.
    if (k == PluginHost::IAudioPluginPropertyValue::kInterfaceId)
      return static_cast<PluginHost::IAudioPluginPropertyValue*>(this);
    if (k == kClassId) return this;
    return nullptr;
  }
  const void* GetMember(const char* key) const override { return const_cast<CSlotValue*>(this)->GetMember(key); }
  // The clone shares the holder and adds a reference, so the plug-in lives until the last copy is
  // gone. The map starts out fresh, which loses nothing as SetIOMap stores nothing.
  IDynamicPropertyValue* Clone() const override { return new CSlotValue(holder_); }
  // Identity, not content: even a clone with the same holder is unequal to its source.
  bool IsEqual(const IDynamicPropertyValue& other) const override { return &other == this; }
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  Core::CCharString GetPluginName() const override { return Core::CCharString("Slot"); }
  // Lent without adding a reference; null stands for the missing bundle.
  PluginHost::TPluginItem* GetPluginItem() const override { return holder_; }
  const Audio::DSP::CProcessorIOMap& GetIOMap() const override { return map_; }
  void SetIOMap(const Audio::DSP::CProcessorIOMap&) override {}

 private:
  PluginHost::TPluginItem* holder_;
  Audio::DSP::CProcessorIOMap map_;
};

// The GUI thread's invoker: posts from any thread wait for RunPosted.
class CQueueInvoker : public System::IThreadInvoker {
 public:
  // Posts that never ran are deleted but not executed, since what they refer to may be gone by
  // now. Those not owned are left to their makers.
  ~CQueueInvoker() override {
    for (auto& [command, owned] : posted_)
      if (owned) delete command;
  }
  // Runs at once on the calling thread, whichever it is, and does not touch the queue.
  bool Invoke(Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  // Called from plug-in threads as well, hence the lock. A command that is not owned must stay
  // alive until it has run.
  bool Post(Core::ICommand* command, bool owned) override {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.emplace_back(command, owned);
    return true;
  }
  bool IsInvokerThread() override { return std::this_thread::get_id() == gui_; }
  int Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(posted_.size());
  }
  // Runs what is queued now; answers how many ran.
  int RunPosted() {
    // The queue is swapped out under the lock and run without it. A command may therefore post
    // again without blocking on the mutex; that post waits for the next RunPosted and is not in
    // this count.
    std::vector<std::pair<Core::ICommand*, bool>> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(posted_);
    }
    for (auto& [command, owned] : batch) {
      command->Execute();
      if (owned) delete command;
    }
    return static_cast<int>(batch.size());
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<Core::ICommand*, bool>> posted_;
  // Taken when the invoker is constructed, so the constructing thread is the one IsInvokerThread
  // recognises.
  std::thread::id gui_ = std::this_thread::get_id();
};

class CModelConnect : public AppEngine::IAppModelConnect {
 public:
  // Keeps references, so the model and the invoker must outlive the connection.
  CModelConnect(AppEngine::CSkinModel& model, System::IThreadInvoker& invoker) : model_(model), invoker_(invoker) {}
  Runtime::IDynamicObject* GetObject(const char* id) override {
    return model_.GetObjectsDictionary().GetObject(id);
  }
  System::IThreadInvoker* GetThreadInvoker() override { return &invoker_; }
  // There is no timer here, so nothing is driven by time and the tests decide when queued work
  // runs.
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }

 private:
  AppEngine::CSkinModel& model_;
  System::IThreadInvoker& invoker_;
};

// Counts the runs of a command and the skin gestures around them.
class CSkinRecorder : public Core::ICapture {
 public:
  // Begin and end share one provider that the recorder never raises; tests read the counts
  // instead.
  Core::IEventProvider& GetCaptureBeginEvent() const override { return events_; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return events_; }
  bool IsCaptured() const override { return depth > 0; }
  void BeginCapture() override { ++depth; }
  // Counted when the outermost capture ends: begin, begin, end, end takes depth through 1, 2, 1, 0
  // and makes one gesture.
  void EndCapture() override {
    if (--depth == 0) ++gestures;
  }

  int depth = 0;
  int gestures = 0;
  int changes = 0;
  int changesInGesture = 0;
  // The command handed to the action. It captures this, so a recorder must stay where it was made.
  // A run while depth is above 0 adds to both counts.
  TestSupport::CFunctionCommand changed{[this] {
    ++changes;
    if (depth > 0) ++changesInGesture;
  }};

 private:
  // Mutable because the const getters must return a provider that listeners can be added to.
  mutable Core::CEventProvider events_;
};

// One slot's objects in a skin model, named as a skin would name them.
class CSlotRig {
 public:
  CSlotRig() : model(nullptr, &invoker, &log), connect(model, invoker) {
    // The 7 in the name is the slot index the action is expected to read.
    property = new DataModel::Objects::CCaptureCustomProperty();
    model.AddObject("dsp.input_property7", property, nullptr, 1);
    for (const char* id : {"dsp.sample_rate", "dsp.max_block_size", "alive", "error", "loaded", "bypass",
                           "show", "hpos", "vpos", "undo"}) {
      auto* param = new CCaptureParam();
      // The range is far wider than any value the tests set, such as the 5.0 used to spot a later
      // write.
      param->GetInfo().SetMinValue(-1e9);
      param->GetInfo().SetMaxValue(1e9);
      model.AddObject(id, param, nullptr, 1);
      // A plain pointer for the tests; the action finds the same object through the model by its
      // name.
      params[id] = param;
    }
    params["alive"]->SetValue(1.0);
    // Undo tracking is on from the start; a test turns it off by setting this to 0.
    params["undo"]->SetValue(1.0);
    for (const char* id : {"name", "custom", "message"}) {
      auto* string = new DataModel::Objects::CCaptureString();
      model.AddObject(id, static_cast<AppEngine::StringKind::W*>(string), nullptr, 1);
      strings[id] = string;
    }
  }

  // An ACTION with the given attributes over the slot's objects.
  std::unique_ptr<PluginHost::CLoadAudioPluginAction> MakeAction(
      std::vector<std::pair<std::string, std::string>> extra = {}) {
    Containers::CNamedAttributes attributes;
    attributes.SetValue("plugin_property_id", "dsp.input_property7");
    attributes.SetValue("plugin_name_string_id", "name");
    attributes.SetValue("plugin_custom_name_string_id", "custom");
    attributes.SetValue("plugin_error_param_id", "error");
    attributes.SetValue("plugin_loaded_param_id", "loaded");
    attributes.SetValue("plugin_bypass_param_id", "bypass");
    attributes.SetValue("track_plugin_undo_param_id", "undo");
    // Written after the defaults, so an extra pair can replace one: "plugin_error_param_id" with
    // "nowhere" takes the place of "error".
    for (const auto& [name, value] : extra) attributes.SetValue(name.c_str(), value.c_str());
    // The factory ends with this call while the action lives on and keeps reporting to skin and
    // skin.changed, so the rig must outlast it.
    PluginHost::CLoadAudioPluginActionFactory factory(&skin, &skin.changed, nullptr);
    return std::unique_ptr<PluginHost::CLoadAudioPluginAction>(
        static_cast<PluginHost::CLoadAudioPluginAction*>(factory.CreateAction(attributes)));
  }

  // A new loaded plug-in in the slot; answers it (owned by the slot).
  CFakeHostedPlugin& Load(const char* name, int paramCount = 4) {
    auto* plugin = new CFakeHostedPlugin(name, paramCount);
    auto* holder = new PluginHost::TPluginHolder(plugin);
    // The value adds a second reference and the creator's is released. When the local value ends,
    // the copy kept by the property still holds the plug-in, so the returned reference is good
    // until the slot's value changes.
    CSlotValue value(holder);
    holder->Release();
    property->SetValue(value);
    return *plugin;
  }
  // A value is present but has no holder, which the action shows as an error; Empty gives the slot
  // a value of another type, shown as no plug-in.
  void SetMissing() {
    CSlotValue value(nullptr);
    property->SetValue(value);
  }
  void Empty() { property->SetValue(DataModel::Objects::CEmptyDynamicPropertyValue()); }

  // The order of these members matters: the model is constructed with the invoker and the log, and
  // the connection with the model. Destruction runs the other way, so each goes before what it
  // refers to.
  CoreUtilities::CMemMessageLog log;
  CQueueInvoker invoker;
  CSkinRecorder skin;
  AppEngine::CSkinModel model;
  CModelConnect connect;
  DataModel::Objects::CCaptureCustomProperty* property = nullptr;
  std::map<std::string, CCaptureParam*> params;
  std::map<std::string, DataModel::Objects::CCaptureString*> strings;
};

}  // namespace SlotTest
