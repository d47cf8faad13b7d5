// The slot action's life: its attributes, attaching to the skin's objects,
// following the slot's plug-in, the slot's status, bypass, and the hosted
// parameters' gestures.

#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"

#include <cerrno>
#include <cstdlib>

#include "Vexlo/AppEngine/CustomActionSupport.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/PluginEditor.h"
#include "Vexlo/Audio/PluginHost/GUI/PluginEditorWindow.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::Audio::PluginHost {

namespace {

// ParseSlotIndex strips this text from the plug-in property's identifier and reads what is left as
// the slot's number.
constexpr const char* kSlotPropertyPrefix = "dsp.input_property";
// The name string shows this one when the property holds no plug-in value, and the next one when a
// value is there but no plug-in is loaded from it.
constexpr const char* kNoPlugin = "No Plug-in";
constexpr const char* kPluginMissing = "Plug-In Missing!";

// A ';'-separated list: consecutive separators give empty items, an empty
// text none.
std::vector<std::string> SplitList(const char* text) {
  // Item i keeps its position even when a neighbour is empty, which matters because Attach pairs
  // targets with identifiers by index: "a;;b" gives "a", "", "b", and "a;" gives "a", "".
  std::vector<std::string> items;
  if (text == nullptr || *text == '\0') return items;
  std::string item;
  for (const char* c = text;; ++c) {
    // The terminator closes an item just as ';' does, so the last item needs no separate step
    // after the loop.
    if (*c == ';' || *c == '\0') {
      items.push_back(item);
      item.clear();
      if (*c == '\0') break;
    } else {
      item += *c;
    }
  }
  return items;
}

}  // namespace

// Where the hosted parameters' handlers send work to the GUI thread: the
// two commands they post, and the action they reach. The action withdraws
// a relay by clearing its target and handing it to a command posted behind
// whatever is still queued for it, which deletes it.
class CLoadAudioPluginAction::CGUIRelay : public Core::ICommand {
 public:
  // A command built into the relay, so posting it from the audio thread allocates no command
  // object here. It refers back to its relay, which therefore has to outlive every queued post.
  class CPost : public Core::ICommand {
   public:
    CPost(CGUIRelay& relay, void (CLoadAudioPluginAction::*handler)()) : relay_(relay), handler_(handler) {}
    void Execute() override {
      // The target is read when the post runs, not when it was queued. A post that comes after
      // RetireRelay cleared the target finds null and does nothing.
      if (CLoadAudioPluginAction* owner = relay_.owner.load()) (owner->*handler_)();
    }

   private:
    CGUIRelay& relay_;
    void (CLoadAudioPluginAction::*handler_)();
  };

  CGUIRelay(CLoadAudioPluginAction* action, System::IThreadInvoker* threadInvoker)
      : owner(action), invoker(threadInvoker) {}

  // At once on the GUI thread, else posted; nothing without an invoker.
  void Dispatch(CPost& post) {
    // This also drops the post when the skin supplied no invoker, since there would be no way to
    // reach the GUI thread.
    if (invoker == nullptr) return;
    if (invoker->IsInvokerThread())
      post.Execute();
    else
      invoker->Post(&post, false);
  }

  // Run as the withdrawn relay's own post, after those queued before it;
  // the invoker then deletes it.
  void Execute() override {}

  // Set once at construction and later only cleared, by RetireRelay; a new target always means a
  // new relay.
  std::atomic<CLoadAudioPluginAction*> owner;
  System::IThreadInvoker* const invoker;
  // One post object serves each kind of message. The action's notifyQueued_ and endQueued_ flags
  // keep handlers from queueing the same object again while it waits.
  CPost notify{*this, &CLoadAudioPluginAction::NotifyParamChange};
  CPost endGesture{*this, &CLoadAudioPluginAction::EndParamGesture};
};


// Only stores the pointers; nothing is connected until Attach.
CLoadAudioPluginAction::CLoadAudioPluginAction(Core::ICapture* skinUI, Core::ICommand* skinChanged,
                                               Plugin::IAudioPluginModel* pluginModel)
    : skinUI_(skinUI), skinChanged_(skinChanged), pluginModel_(pluginModel) {}

// The listeners are command members of this object, so they have to be taken off the model's
// events before the members are destroyed.
CLoadAudioPluginAction::~CLoadAudioPluginAction() { Detach(); }

Core::IMessageLog* CLoadAudioPluginAction::SetMessageLog(Core::IMessageLog* log) {
  // Returning the former log lets a caller put it back afterwards.
  Core::IMessageLog* previous = log_;
  log_ = log;
  return previous;
}

int CLoadAudioPluginAction::ParseSlotIndex(const std::string& propertyId) {
  // Works on a copy and removes every occurrence of the prefix, wherever it stands:
  // "dsp.input_property12" leaves "12" and gives 12. An identifier without the prefix is parsed as
  // it is, so "7" gives 7.
  std::string rest = propertyId;
  const std::string prefix(kSlotPropertyPrefix);
  for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix)) rest.erase(at, prefix.size());
  if (rest.empty()) return -1;
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(rest.c_str(), &end, 10);
  // Rejects text that does not start with a number, and values beyond the int range where long is
  // wider. Trailing text is accepted: "3x" gives 3.
  if (end == rest.c_str() || errno == ERANGE || value < -2147483647L || value > 2147483647L) return -1;
  return static_cast<int>(value);
}

template <class I>
I* CLoadAudioPluginAction::Find(AppEngine::IAppModelConnect& connect, const std::string& id, const char* kind) {
  return AppEngine::FindActionTarget<I>(connect, id.c_str(), log_, kind);
}

GUI::IWidget* CLoadAudioPluginAction::FindWidget(AppEngine::IAppModelConnect& connect) {
  // The widget has a fixed identifier rather than an attribute. A missing object and an object
  // without the widget interface are logged as different errors, and both return null.
  constexpr const char* kId = "vexloUI.widget";
  Runtime::IDynamicObject* object = connect.GetObject(kId);
  if (object == nullptr) {
    AppEngine::CustomActionDetail::ReportMissing(log_, kId);
    return nullptr;
  }
  auto* widget = static_cast<GUI::IWidget*>(object->GetMember(Runtime::InterfaceIds::kIWidget));
  if (widget == nullptr) AppEngine::CustomActionDetail::ReportWrongType(log_, kId, "object");
  return widget;
}

bool CLoadAudioPluginAction::Attach(AppEngine::IAppModelConnect& connect) {
  // Attaching again starts from an empty state; otherwise the commands would be added to the old
  // objects' events a second time and the held plug-in would stay hooked.
  Detach();
  // The invoker comes before the relay, which copies it, and both come before Listen, which may
  // hook a loaded plug-in whose parameters can report at once.
  invoker_ = connect.GetThreadInvoker();
  RenewRelay();
  const CAttributes& a = attributes_;
  pluginProperty_ = Find<PropertyW>(connect, a.pluginPropertyId, "object");
  slotIndex_ = ParseSlotIndex(a.pluginPropertyId);
  sampleRate_ = Find<ParamR>(connect, a.sampleRateParamId, "object");
  maxBlockSize_ = Find<ParamR>(connect, a.maxBlockSizeParamId, "object");
  connectedInputs_ = Find<ParamR>(connect, "dsp.connected_inputs_count", "object");
  connectedOutputs_ = Find<ParamR>(connect, "dsp.connected_outputs_count", "object");
  inputBusses_ = Find<ParamR>(connect, "dsp.input_busses_count", "object");
  outputBusses_ = Find<ParamR>(connect, "dsp.output_busses_count", "object");
  alive_ = Find<ParamR>(connect, "alive", "object");
  widget_ = FindWidget(connect);

  // An optional target whose attribute is empty becomes null without a lookup. The targets above
  // are looked up in any case.
  auto optional = [&](auto*& target, const std::string& id) {
    using I = std::remove_pointer_t<std::remove_reference_t<decltype(target)>>;
    target = id.empty() ? nullptr : Find<I>(connect, id, "object");
  };
  optional(nameString_, a.nameStringId);
  optional(customNameString_, a.customNameStringId);
  optional(errorParam_, a.errorParamId);
  optional(loadedParam_, a.loadedParamId);
  optional(bypassParam_, a.bypassParamId);
  optional(showEditorParam_, a.showEditorParamId);
  optional(hPositionParam_, a.editorHPositionParamId);
  optional(vPositionParam_, a.editorVPositionParamId);
  optional(trackUndoParam_, a.trackUndoParamId);
  optional(pluginFolderString_, a.pluginFolderStringId);
  optional(mappingProperty_, a.mappingPropertyId);
  optional(routingProperty_, a.routingPropertyId);
  optional(messageString_, a.messageStringId);

  // Each target vector gets the length of its identifier list, so index i in one always means
  // index i in the other, with null as the starting value.
  auto list = [&](auto& targets, const std::vector<std::string>& ids) {
    using I = std::remove_pointer_t<typename std::remove_reference_t<decltype(targets)>::value_type>;
    targets.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i) targets[i] = Find<I>(connect, ids[i], "object");
  };
  list(controls_, a.controlIds);
  list(controlNames_, a.controlNameIds);
  list(controlEnabled_, a.controlEnabledIds);

  // Comes last because the handlers it runs straight away use the targets found above.
  Listen();
  // The other targets may be null, so code that uses them has to test them first.
  return pluginProperty_ != nullptr && sampleRate_ != nullptr && alive_ != nullptr;
}

// Subscribes to the objects that were found. The plug-in property, the mapping and the custom name
// also run their handlers here, because a value set before attaching raises no event. The property
// goes first so that the plug-in is held when the other two handlers run.
void CLoadAudioPluginAction::Listen() {
  if (pluginProperty_ != nullptr) {
    pluginProperty_->GetValueChangedEvent().AddListener(&propertyCommand_);
    OnPluginPropertyChanged();
  }
  if (mappingProperty_ != nullptr) {
    mappingProperty_->GetValueChangedEvent().AddListener(&mappingCommand_);
    RebuildMappedParameters();
  }
  if (customNameString_ != nullptr) {
    customNameString_->GetValueChangedEvent().AddListener(&customNameCommand_);
    UpdateStatusText();
  }
  if (alive_ != nullptr) alive_->GetValueChangedEvent().AddListener(&aliveCommand_);
  if (trackUndoParam_ != nullptr) trackUndoParam_->GetValueChangedEvent().AddListener(&trackUndoCommand_);
  if (bypassParam_ != nullptr) bypassParam_->GetValueChangedEvent().AddListener(&bypassCommand_);
  if (showEditorParam_ != nullptr) showEditorParam_->GetValueChangedEvent().AddListener(&showEditorCommand_);
  // Both coordinates share one command, so a change of either places the window again.
  for (ParamW* position : {hPositionParam_, vPositionParam_})
    if (position != nullptr) position->GetValueChangedEvent().AddListener(&positionCommand_);
  if (widget_ != nullptr) widget_->GetMovedToWindowEvent().AddListener(&widgetMovedCommand_);
}

// Mirrors Listen and must run while the target pointers are still set, since they lead to the
// events. With nothing attached it does nothing.
void CLoadAudioPluginAction::StopListening() {
  if (pluginProperty_ != nullptr) pluginProperty_->GetValueChangedEvent().RemoveListenerAll(&propertyCommand_);
  if (mappingProperty_ != nullptr) mappingProperty_->GetValueChangedEvent().RemoveListenerAll(&mappingCommand_);
  if (customNameString_ != nullptr)
    customNameString_->GetValueChangedEvent().RemoveListenerAll(&customNameCommand_);
  if (alive_ != nullptr) alive_->GetValueChangedEvent().RemoveListenerAll(&aliveCommand_);
  if (trackUndoParam_ != nullptr) trackUndoParam_->GetValueChangedEvent().RemoveListenerAll(&trackUndoCommand_);
  if (bypassParam_ != nullptr) bypassParam_->GetValueChangedEvent().RemoveListenerAll(&bypassCommand_);
  if (showEditorParam_ != nullptr) showEditorParam_->GetValueChangedEvent().RemoveListenerAll(&showEditorCommand_);
  for (ParamW* position : {hPositionParam_, vPositionParam_})
    if (position != nullptr) position->GetValueChangedEvent().RemoveListenerAll(&positionCommand_);
  if (widget_ != nullptr) widget_->GetMovedToWindowEvent().RemoveListenerAll(&widgetMovedCommand_);
}

void CLoadAudioPluginAction::Detach() {
  // Comes first so that nothing done in the rest of the teardown can come back through the model's
  // events.
  StopListening();
  widget_ = nullptr;
  DeleteEditorWindow();
  pluginProperty_ = mappingProperty_ = routingProperty_ = nullptr;
  sampleRate_ = maxBlockSize_ = connectedInputs_ = connectedOutputs_ = inputBusses_ = outputBusses_ = alive_ =
      nullptr;
  errorParam_ = loadedParam_ = bypassParam_ = showEditorParam_ = hPositionParam_ = vPositionParam_ =
      trackUndoParam_ = nullptr;
  // Unhooks the hosted parameters before the relay goes: a handler on another thread may still be
  // using the relay until then. ReleasePlugin puts a fresh relay in place of the old one, and the
  // next call withdraws that one too.
  ReleasePlugin();
  RetireRelay();
  invoker_ = nullptr;
  pluginFolderString_ = messageString_ = customNameString_ = nameString_ = nullptr;
  controls_.clear();
  controlNames_.clear();
  controlEnabled_.clear();
  slotIndex_ = -1;
}

// The plug-in.

const IAudioPluginPropertyValue* CLoadAudioPluginAction::GetPluginValue() const {
  // Null means an empty slot. A value without a loaded plug-in is a different state, which the
  // status text and the error parameter report as a missing plug-in.
  if (pluginProperty_ == nullptr) return nullptr;
  return static_cast<const IAudioPluginPropertyValue*>(
      pluginProperty_->GetValue().GetMember(IAudioPluginPropertyValue::kInterfaceId));
}

Plugin::IAudioPlugin* CLoadAudioPluginAction::GetLoadedPlugin() const {
  // Holding the holder is not enough: it can be held while Get gives no plug-in, so callers need
  // to test the result.
  return plugin_ != nullptr ? plugin_->Get() : nullptr;
}

// Compares the holder in the property with the one held, lets go of the old plug-in, takes the new
// one, then writes the slot's state to the skin. The editor is opened again only if it was shown
// before the change.
void CLoadAudioPluginAction::OnPluginPropertyChanged() {
  bool wasShown = false;
  // Read before anything is released, because closing the window below also resets the show-editor
  // parameter.
  if (showEditorParam_ != nullptr)
    wasShown = showEditorParam_->GetValue() != 0.0;
  else
    wasShown = editorWindow_ != nullptr && editorWindow_->IsCreated();
  const IAudioPluginPropertyValue* value = GetPluginValue();
  TPluginItem* holder = value != nullptr ? value->GetPluginItem() : nullptr;
  // The same plug-in set again: nothing changed.
  if (plugin_ != nullptr && holder == plugin_) return;
  if (plugin_ != nullptr) {
    if (editorWindow_ != nullptr && holder == nullptr) {
      // Emptied, or a plug-in that did not load: the window and its place
      // go, and the editor is no longer shown.
      DeleteEditorWindow();
      for (ParamW* position : {hPositionParam_, vPositionParam_})
        if (position != nullptr) AppEngine::SetAsGesture(*position, kNoPosition);
      WriteShowEditor(0.0, true);
    } else if (editorWindow_ != nullptr) {
      // Replaced: the window stays where it is for the new plug-in.
      editorWindow_->SetEditor(nullptr, nullptr, nullptr);
    }
    ReleasePlugin();
  }
  if (holder != nullptr) {
    // This reference is given back in ReleasePlugin.
    holder->AddRef();
    plugin_ = holder;
  }
  if (Plugin::IAudioPlugin* plugin = GetLoadedPlugin()) {
    HookHostedParameters(true);
    // The error parameter ends up 0 for a loaded plug-in, 1 for a value whose plug-in is not
    // loaded, and 0 for an empty slot.
    if (errorParam_ != nullptr) errorParam_->SetValue(0.0);
    if (bypassParam_ != nullptr) bypassParam_->SetValue(plugin->GetProcessor().IsBypassed() ? 1.0 : 0.0);
    // ReleasePlugin switches learning off, so this applies only when no holder was held before and
    // learning was already on.
    if (learnMode_) StartLearning();
    RebuildMappedParameters();
  } else if (pluginProperty_ != nullptr) {
    if (errorParam_ != nullptr) errorParam_->SetValue(value != nullptr ? 1.0 : 0.0);
    if (bypassParam_ != nullptr) bypassParam_->SetValue(0.0);
  }
  UpdateStatusText();
  // Written after the name, error and bypass, so whoever reacts to it finds those up to date.
  if (loadedParam_ != nullptr) loadedParam_->SetValue(GetLoadedPlugin() != nullptr ? 1.0 : 0.0);
  if (GetLoadedPlugin() != nullptr) {
    if (wasShown && widget_ != nullptr)
      OpenEditor(widget_);
    else if (editorWindow_ != nullptr)
      editorWindow_->Close();
  }
}

// With display prefix "Slot 1: " and custom name "Bass" this gives "Slot 1: Bass / "; without a
// custom name it gives "Slot 1: ".
std::string CLoadAudioPluginAction::WindowNamePrefix() const {
  std::string prefix = attributes_.displayPrefix;
  const char* custom = customNameString_ != nullptr ? customNameString_->GetValue() : nullptr;
  if (custom != nullptr && *custom != '\0') prefix += std::string(custom) + " / ";
  return prefix;
}

void CLoadAudioPluginAction::UpdateStatusText() {
  if (nameString_ == nullptr) return;
  if (Plugin::IAudioPlugin* plugin = GetLoadedPlugin()) {
    const char* custom = customNameString_ != nullptr ? customNameString_->GetValue() : nullptr;
    const bool named = custom != nullptr && *custom != '\0';
    // The custom name takes precedence; null and empty both count as not set.
    nameString_->SetValue(named ? custom : plugin->GetProductInfo().GetName());
    if (editorWindow_ != nullptr) editorWindow_->SetPluginName(WindowNamePrefix().c_str());
  } else if (pluginProperty_ != nullptr) {
    nameString_->SetValue(GetPluginValue() != nullptr ? kPluginMissing : kNoPlugin);
  }
}

// Reaches the parameters through the held plug-in, so unhooking has to happen before plugin_ is
// cleared. The commands carry no parameter: the handlers know that something changed, not what.
void CLoadAudioPluginAction::HookHostedParameters(bool hook) {
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  Plugin::HostedParameters& params = plugin->GetProcessor().GetParameters();
  for (int i = 0; i < params.GetCount(); ++i) {
    Plugin::HostedParameter& param = params.GetItem(i);
    if (hook) {
      param.GetCaptureBeginEvent().AddListener(&paramBeginCommand_);
      param.GetValueChangedEvent().AddListener(&paramChangeCommand_);
      param.GetCaptureEndEvent().AddListener(&paramEndCommand_);
    } else {
      param.GetCaptureBeginEvent().RemoveListenerAll(&paramBeginCommand_);
      param.GetValueChangedEvent().RemoveListenerAll(&paramChangeCommand_);
      param.GetCaptureEndEvent().RemoveListenerAll(&paramEndCommand_);
    }
  }
}

void CLoadAudioPluginAction::ReleasePlugin() {
  // Learners of the old plug-in never map a parameter of the new one.
  learnMode_ = false;
  // Learners, mapped parameters and the generic editor belong to this plug-in, so they go while
  // its reference is still held.
  StopLearning();
  ReleaseMappedParameters();
  ReleaseGenericEditor();
  if (plugin_ != nullptr) {
    // Once unhooked no handler runs any more (the hosted events wait for a
    // notification under way), so the relay can be replaced.
    HookHostedParameters(false);
    plugin_->Release();
    plugin_ = nullptr;
  }
  // Posts still queued for the released plug-in's gestures reach nobody.
  if (relay_ != nullptr) RenewRelay();
  // The counters are reset only after unhooking, when no handler can write them. A gesture cut off
  // by the release would otherwise leave the count at 1: the next plug-in's gesture would go from
  // 1 to 2, its end would read 2 instead of 1, and no undo step would ever be posted.
  gestureCount_ = 0;
  changed_ = false;
  notifyQueued_ = false;
  notifiedInGesture_ = false;
  endQueued_ = false;
}

void CLoadAudioPluginAction::RetireRelay() {
  // Taking the pointer and clearing it in one step means a relay is retired only once. A handler
  // must not still be holding the old pointer, which is why ReleasePlugin unhooks first.
  CGUIRelay* relay = relay_.exchange(nullptr);
  if (relay == nullptr) return;
  relay->owner = nullptr;
  // Posted behind whatever is still queued for it; a refused owned post is
  // destroyed at once.
  if (relay->invoker != nullptr)
    relay->invoker->Post(relay, true);
  else
    delete relay;
}

void CLoadAudioPluginAction::RenewRelay() {
  RetireRelay();
  // The relay keeps the invoker it was made with, so a changed invoker_ takes effect only through
  // a new relay.
  relay_ = new CGUIRelay(this, invoker_);
}

// Hosted parameter gestures.

void CLoadAudioPluginAction::OnParamCaptureBegin() { gestureCount_.fetch_add(1); }

// Automation calls this for every value: while a notification is queued
// it only reads, so that nothing is written to a shared line.
void CLoadAudioPluginAction::OnParamValueChanged() {
  if (!changed_.load(std::memory_order_relaxed)) changed_ = true;
  // A tracked gesture notifies once, at its first change.
  if (gestureCount_.load() > 0 && trackUndo_.load() &&
      (notifiedInGesture_.load() || notifiedInGesture_.exchange(true)))
    return;
  // The plain read settles the usual case without writing. The exchange settles a race: if two
  // threads both read false, just one of them gets false back from the exchange and posts.
  if (notifyQueued_.load() || notifyQueued_.exchange(true)) return;
  if (CGUIRelay* relay = relay_) relay->Dispatch(relay->notify);
}

void CLoadAudioPluginAction::OnParamCaptureEnd() {
  // A failed exchange reloads count and tries again, and the count never drops below zero.
  // Afterwards count holds the value from before the decrement: 1 means the last open gesture
  // ended, 2 means another is still open, and 0 means an end without a begin, which is ignored.
  int count = gestureCount_.load();
  while (count > 0 && !gestureCount_.compare_exchange_weak(count, count - 1)) {
  }
  if (count != 1 || !trackUndo_.load()) return;
  // One queued end is enough, because EndParamGesture takes all changes made up to the moment it
  // runs.
  if (endQueued_.exchange(true)) return;
  if (CGUIRelay* relay = relay_) relay->Dispatch(relay->endGesture);
}

void CLoadAudioPluginAction::NotifyParamChange() {
  // Cleared before the command runs: a change it causes notifies again.
  notifyQueued_ = false;
  if (skinChanged_ != nullptr) skinChanged_->Execute();
}

// Turns a finished hosted gesture into one edit of the skin. For example, a drag with fifty
// changes notifies once at its first change, and once more here inside a skin gesture.
void CLoadAudioPluginAction::EndParamGesture() {
  endQueued_ = false;
  // Tracking may have been switched off after the end was posted.
  if (!trackUndo_.load()) return;
  // A new gesture began meanwhile: its end takes the changes.
  if (gestureCount_.load() != 0) return;
  // Cleared even if nothing changed, so that the next gesture notifies at its own first change.
  notifiedInGesture_ = false;
  // Takes the changes and clears the mark in one step; a control touched but not moved leaves no
  // undo step.
  if (!changed_.exchange(false)) return;
  // The notification has to lie between begin and end to count as part of the skin's gesture.
  if (skinUI_ != nullptr) skinUI_->BeginCapture();
  if (skinChanged_ != nullptr) skinChanged_->Execute();
  if (skinUI_ != nullptr) skinUI_->EndCapture();
}

void CLoadAudioPluginAction::OnTrackUndoChanged() {
  // Without such a parameter, tracking is on. Changes noted under the former setting are dropped,
  // so they do not turn up in a later gesture's undo step.
  trackUndo_ = trackUndoParam_ == nullptr || trackUndoParam_->GetValue() != 0.0;
  changed_ = false;
  notifiedInGesture_ = false;
}

void CLoadAudioPluginAction::OnBypassChanged() {
  // A bypass change in a slot without a loaded plug-in has no effect; when one is loaded, the
  // parameter is set from the plug-in's state instead.
  if (bypassParam_ == nullptr) return;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  // The echo of showing the processor's own state sends nothing.
  const bool bypassed = bypassParam_->GetValue() != 0.0;
  if (bypassed != plugin->GetProcessor().IsBypassed()) plugin->GetProcessor().SetBypass(bypassed);
}

// The factory.

AppEngine::ICustomAction* CLoadAudioPluginActionFactory::CreateAction(
    const Containers::IConstNamedAttributes& attributes) const {
  // The factory keeps no pointer to the new action, which is returned unattached with only its
  // attributes filled in.
  auto* action = new CLoadAudioPluginAction(skinUI_, skinChanged_, pluginModel_);
  CLoadAudioPluginAction::CAttributes& a = action->GetAttributes();
  auto text = [&](const char* name) { return AppEngine::AttributeText(attributes, name); };
  // Only the two audio settings have a fallback, used when the attribute's text is empty. Other
  // identifiers stay empty, which Attach takes as "not used" for the optional ones.
  auto textOr = [&](const char* name, const char* fallback) {
    std::string value = text(name);
    return value.empty() ? std::string(fallback) : value;
  };
  a.pluginPropertyId = text("plugin_property_id");
  a.sampleRateParamId = textOr("sample_rate_param_id", "dsp.sample_rate");
  a.maxBlockSizeParamId = textOr("max_block_size_param_id", "dsp.max_block_size");
  a.nameStringId = text("plugin_name_string_id");
  a.customNameStringId = text("plugin_custom_name_string_id");
  a.errorParamId = text("plugin_error_param_id");
  a.loadedParamId = text("plugin_loaded_param_id");
  a.bypassParamId = text("plugin_bypass_param_id");
  a.showEditorParamId = text("plugin_show_editor_param_id");
  a.editorHPositionParamId = text("plugin_editor_h_position_param_id");
  a.editorVPositionParamId = text("plugin_editor_v_position_param_id");
  a.trackUndoParamId = text("track_plugin_undo_param_id");
  a.pluginFolderStringId = text("vst_path_string_id");
  a.messageStringId = text("message_string_id");
  a.mappingPropertyId = text("param_mapping_property_id");
  a.routingPropertyId = text("midi_routing_property_id");
  // An attribute that yields null gives an empty list, so a slot without mapping controls needs no
  // special case.
  a.controlIds = SplitList(attributes.GetValue("mapping_parameters_ids"));
  a.controlNameIds = SplitList(attributes.GetValue("mapping_parameters_names_strings_ids"));
  a.controlEnabledIds = SplitList(attributes.GetValue("mapping_enabled_param_ids"));
  a.genericEditorSkinPath = text("generic_editor_skin_path");
  a.displayPrefix = text("display_prefix");
  a.midiInputPorts = SplitList(attributes.GetValue("midi_input_ports"));
  a.midiOutputPorts = SplitList(attributes.GetValue("midi_output_ports"));
  return action;
}

}  // namespace Vexlo::Audio::PluginHost
