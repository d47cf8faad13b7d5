// Mapping a slot's hosted parameters onto the product's controls: the
// mapping table's rows of this slot, learning assignments from the
// parameter the user moves, and keeping mapped controls in step with their
// hosted parameters.

#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"

#include "Vexlo/AppEngine/CustomActionSupport.h"
#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/MessageBox.h"

namespace Vexlo::Audio::PluginHost {

// Watches one hosted parameter: its three events post the handlers to the
// GUI thread, the value change at most once until that post has run, so
// that automation at the audio rate queues one post, not one per value.
// Deleted through a post of itself behind what is queued for it.
class CLoadAudioPluginAction::CParameterListener : public Core::ICommand {
 public:
  // Hooks the three forwards to the parameter. The destructor does not unhook them, so a listener
  // has to be disposed of through DeleteListener.
  CParameterListener(Plugin::HostedParameter& param, System::IThreadInvoker* invoker)
      : param_(&param), invoker_(invoker) {
    param.GetCaptureBeginEvent().AddListener(&beginEvent_);
    param.GetValueChangedEvent().AddListener(&changeEvent_);
    param.GetCaptureEndEvent().AddListener(&endEvent_);
  }
  ~CParameterListener() override = default;

  // Clearing param_ is what turns forwards that are already queued into no-ops, as Run tests it. A
  // second call does nothing.
  virtual void Disconnect() {
    if (param_ == nullptr) return;
    param_->GetCaptureBeginEvent().RemoveListenerAll(&beginEvent_);
    param_->GetValueChangedEvent().RemoveListenerAll(&changeEvent_);
    param_->GetCaptureEndEvent().RemoveListenerAll(&endEvent_);
    param_ = nullptr;
  }
  // The post that deletes it: nothing to do, the invoker owns it.
  void Execute() override {}

  Plugin::HostedParameter* GetParam() const { return param_; }
  System::IThreadInvoker* GetInvoker() const { return invoker_; }

  virtual void OnCaptureBegin() {}
  virtual void OnValueChanged() {}
  virtual void OnCaptureEnd() {}

 private:
  // Carries one event to one handler of the owner. It refers to the owner and its run_ is posted
  // by address, so the listener must outlive its queued posts.
  class CForward : public Core::ICommand {
   public:
    CForward(CParameterListener& owner, void (CParameterListener::*handler)(), std::atomic<bool>* queued)
        : owner_(owner), handler_(handler), queued_(queued) {}
    // Notified on the parameter's thread: handed to the GUI thread.
    void Execute() override {
      // The load keeps the common case, already queued, to a plain read; the exchange then lets
      // just one of several racing threads post. A hundred changes before the post runs give one
      // call, and nothing is lost, because CMappedParameter reads the value when it runs.
      if (queued_ != nullptr && (queued_->load() || queued_->exchange(true))) return;
      // Already on the GUI thread, or without an invoker, the handler runs at once inside the
      // notification.
      if (owner_.invoker_ == nullptr || owner_.invoker_->IsInvokerThread()) {
        Run();
        return;
      }
      // run_ is a member, so it is posted without giving up ownership. If the post fails the flag
      // is cleared, or no later change would ever be queued.
      if (!owner_.invoker_->Post(&run_, false) && queued_ != nullptr) *queued_ = false;
    }
    void Run() {
      // Cleared before the handler runs, so that a change arriving during the handler queues a new
      // post instead of being dropped.
      if (queued_ != nullptr) *queued_ = false;
      if (owner_.param_ != nullptr) (owner_.*handler_)();
    }

   private:
    CParameterListener& owner_;
    void (CParameterListener::*handler_)();
    std::atomic<bool>* queued_;
    Core::TCommand<CForward> run_{this, &CForward::Run};
  };

  Plugin::HostedParameter* param_;
  System::IThreadInvoker* invoker_;
  std::atomic<bool> changeQueued_{false};
  CForward beginEvent_{*this, &CParameterListener::OnCaptureBegin, nullptr};
  CForward changeEvent_{*this, &CParameterListener::OnValueChanged, &changeQueued_};
  CForward endEvent_{*this, &CParameterListener::OnCaptureEnd, nullptr};
};

// Waits for the user to touch one hosted parameter and then maps it. Each parameter has a learner
// while learning; those already assigned are kept unarmed.
class CLoadAudioPluginAction::CParamLearner : public CParameterListener {
 public:
  CParamLearner(CLoadAudioPluginAction& action, Plugin::HostedParameter& param, int index, bool armed)
      : CParameterListener(param, action.invoker_), action_(action), index_(index), armed_(armed) {}
  int GetIndex() const { return index_; }
  void Arm(bool armed) { armed_ = armed; }
  void OnCaptureBegin() override { OnParameterTouched(); }
  void OnValueChanged() override { OnParameterTouched(); }
  void OnCaptureEnd() override { OnParameterTouched(); }

 private:
  // Any of the three events counts as a touch. A single gesture sends several, and AssignParameter
  // toggles, so a second pass would remove the mapping just made; that is why the learner disarms
  // after a success.
  void OnParameterTouched() {
    if (!armed_) return;
    CLoadAudioPluginAction& action = action_;
    if (action.skinUI_ != nullptr) action.skinUI_->BeginCapture();
    // The assignment rebuilds the mapping, which may re-arm this learner:
    // read the outcome from the result, not from the flag.
    const bool ok = action.ChangeParameterAssignment(index_);
    // After a failure it stays armed, so the next touch tries again, for instance once a control
    // has been freed.
    armed_ = !ok;
    if (!ok && action.messageString_ != nullptr)
      AppEngine::SetAsGesture(*action.messageString_, "Mapping failed: no control available.");
    if (action.skinUI_ != nullptr) action.skinUI_->EndCapture();
  }

  CLoadAudioPluginAction& action_;
  int index_;
  bool armed_;
};

// Makes a control follow its hosted parameter. inGesture_ tells a capture begun here from one
// begun by the user on the control.
class CLoadAudioPluginAction::CMappedParameter : public CParameterListener {
 public:
  CMappedParameter(Plugin::HostedParameter& param, ParamW& control, System::IThreadInvoker* invoker)
      : CParameterListener(param, invoker), control_(&control) {}

  // The base goes first, so a queued end event will no longer run. A capture begun here is
  // therefore ended now, or the control would stay captured.
  void Disconnect() override {
    CParameterListener::Disconnect();
    if (control_ != nullptr && control_->IsCaptured() && inGesture_) OnCaptureEnd();
    control_ = nullptr;
  }
  void OnCaptureBegin() override {
    if (control_ == nullptr) return;
    inGesture_ = true;
    control_->BeginCapture();
  }
  void OnValueChanged() override {
    Plugin::HostedParameter* param = GetParam();
    if (param == nullptr || control_ == nullptr) return;
    // The user moving the control, or a gesture this listener did not
    // start: the two must not feed each other.
    if (control_->IsCaptured() != inGesture_) return;
    // The two parameters may have different ranges and curves, so the value travels as a position.
    // With linear mappers, a hosted 50 in 0 to 200 lies a quarter of the way, and a control from 0
    // to 10 gets 2.5.
    const double position = param->GetInfo().GetPositionMapper().ValueToPosition(param->GetValue());
    control_->SetValue(control_->GetInfo().GetPositionMapper().PositionToValue(position));
  }
  void OnCaptureEnd() override {
    if (control_ != nullptr) control_->EndCapture();
    inGesture_ = false;
  }

 private:
  ParamW* control_;
  bool inGesture_ = false;
};

// The pointer refers to the property's current value, so fetch it again after the property is set.
// Callers must handle null.
const CParamsMappingTable* CLoadAudioPluginAction::GetMappingTable() const {
  if (mappingProperty_ == nullptr) return nullptr;
  return static_cast<const CParamsMappingTable*>(mappingProperty_->GetValue().GetMember(CParamsMappingTable::kClassId));
}

int CLoadAudioPluginAction::GetControlCount() const { return static_cast<int>(attributes_.controlIds.size()); }

// Ends a listener's life; the caller drops its own pointer afterwards. The post passes ownership
// to the invoker.
void CLoadAudioPluginAction::DeleteListener(CParameterListener* listener) {
  listener->Disconnect();
  // Behind the notifications already queued for it, which find it
  // disconnected.
  if (invoker_ != nullptr)
    invoker_->Post(listener, true);
  else
    delete listener;
}

void CLoadAudioPluginAction::StopLearning() {
  for (CParamLearner* learner : learners_) {
    learner->Arm(false);
    DeleteListener(learner);
  }
  learners_.clear();
}

// Makes one learner per hosted parameter, in index order. Does nothing if learners exist already
// or no plug-in is loaded.
void CLoadAudioPluginAction::StartLearning() {
  if (!learners_.empty() || pluginProperty_ == nullptr || mappingProperty_ == nullptr || slotIndex_ == -1) return;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (plugin == nullptr) return;
  Plugin::HostedParameters& params = plugin->GetProcessor().GetParameters();
  const int count = params.GetCount();
  std::vector<bool> assigned(static_cast<size_t>(count), false);
  if (const CParamsMappingTable* table = GetMappingTable())
    for (int r = 0; r < table->GetCount(); ++r) {
      const auto& row = (*table)[r];
      // Rows of other slots and indices beyond this plug-in's parameters are ignored; the latter
      // would write outside the vector.
      if (row.pluginPropIndex == slotIndex_ && row.paramIndex >= 0 && row.paramIndex < count)
        assigned[static_cast<size_t>(row.paramIndex)] = true;
    }
  learners_.reserve(static_cast<size_t>(count));
  // Assigned parameters get a learner too, unarmed, so that ReleaseMappedParameters can arm it
  // when the mapping goes.
  for (int p = 0; p < count; ++p)
    learners_.push_back(new CParamLearner(*this, params.GetItem(p), p, !assigned[static_cast<size_t>(p)]));
}

// Index -1 stands for every row of this slot in AssignParameter.
void CLoadAudioPluginAction::RemoveAllAssignments() { ChangeParameterAssignment(-1); }

void CLoadAudioPluginAction::ToggleLearnMode() {
  learnMode_ = !learnMode_;
  if (learnMode_)
    StartLearning();
  else
    StopLearning();
}

// Drops the listeners and returns the names and enabled states of unmapped controls to their
// defaults. All learners are armed here; RebuildMappedParameters then disarms those whose
// parameter is still mapped.
void CLoadAudioPluginAction::ReleaseMappedParameters() {
  for (CParamLearner* learner : learners_) learner->Arm(true);
  for (CMappedParameter* mapped : mapped_) DeleteListener(mapped);
  mapped_.clear();
  if (mappingProperty_ == nullptr) return;
  const CParamsMappingTable* table = GetMappingTable();
  // Row r belongs to control r, so controls past the end of the table count as unmapped: with 3
  // rows and 8 controls, 3 to 7 are reset. Rows held by other slots do not, and their names are
  // left alone.
  auto unmapped = [&](size_t r) {
    if (table == nullptr || static_cast<int>(r) >= table->GetCount()) return true;
    const auto& row = (*table)[static_cast<int>(r)];
    return row.pluginPropIndex < 0 || row.paramIndex < 0;
  };
  for (size_t r = 0; r < controlNames_.size(); ++r)
    if (controlNames_[r] != nullptr && unmapped(r))
      AppEngine::SetAsGesture(*controlNames_[r], controlNames_[r]->GetInfo().GetDefaultValue());
  for (size_t r = 0; r < controlEnabled_.size(); ++r)
    if (controlEnabled_[r] != nullptr && unmapped(r)) AppEngine::SetAsGesture(*controlEnabled_[r], 0.0);
}

// Starts from nothing each time: releases the old listeners, then makes one for each row of this
// slot that has a valid parameter and a control.
void CLoadAudioPluginAction::RebuildMappedParameters() {
  ReleaseMappedParameters();
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  const CParamsMappingTable* table = GetMappingTable();
  if (pluginProperty_ == nullptr || table == nullptr || slotIndex_ == -1 || plugin == nullptr) return;
  Plugin::HostedParameters& params = plugin->GetProcessor().GetParameters();
  const int n = std::min(table->GetCount(), GetControlCount());
  for (int r = 0; r < n; ++r) {
    const auto& row = (*table)[r];
    const int p = row.paramIndex;
    if (row.pluginPropIndex != slotIndex_ || p < 0 || p >= params.GetCount()) continue;
    ParamW* control = r < static_cast<int>(controls_.size()) ? controls_[static_cast<size_t>(r)] : nullptr;
    if (control == nullptr) continue;
    Plugin::HostedParameter& param = params.GetItem(p);
    auto* mapped = new CMappedParameter(param, *control, invoker_);
    // The gesture may be under way already, as when a touch has just been learned. Its begin event
    // was missed, and without this call the coming end event would end a capture that was never
    // begun.
    if (param.IsCaptured()) mapped->OnCaptureBegin();
    mapped_.push_back(mapped);
    for (CParamLearner* learner : learners_)
      if (learner->GetIndex() == p) learner->Arm(false);
    if (r < static_cast<int>(controlNames_.size()) && controlNames_[static_cast<size_t>(r)] != nullptr)
      AppEngine::SetAsGesture(*controlNames_[static_cast<size_t>(r)], param.GetInfo().GetName());
    if (r < static_cast<int>(controlEnabled_.size()) && controlEnabled_[static_cast<size_t>(r)] != nullptr)
      AppEngine::SetAsGesture(*controlEnabled_[static_cast<size_t>(r)], 1.0);
  }
}

// Toggles one parameter in the given table: a mapped one is removed, another takes the first free
// row. False only if no row is free and the table already has as many rows as there are controls.
// The caller stores the table in the property.
bool CLoadAudioPluginAction::AssignParameter(CParamsMappingTable& table, int param) {
  const int s = slotIndex_;
  const int n = table.GetCount();
  if (param == -1) {
    for (int r = 0; r < n; ++r)
      if (table[r].pluginPropIndex == s) table[r].Reset();
    return true;
  }
  bool found = false;
  int free = -1;
  // The scan runs to the end even after a free row is found, since the parameter may be mapped in
  // a later row and must then be removed, not mapped twice.
  for (int r = 0; r < n; ++r) {
    auto& row = table[r];
    if (row.pluginPropIndex == s && row.paramIndex == param) {
      row.Reset();
      found = true;
    } else if (row.pluginPropIndex == s) {
      continue;
    } else if (free < 0 && row.IsUnmapped()) {
      free = r;
    }
  }
  if (found) return true;
  if (free < 0) {
    // With 8 controls, a full table of 5 rows grows to 6 and the new row is index 5; at 8 rows the
    // assignment fails.
    if (n >= GetControlCount()) return false;
    table.SetCount(n + 1);
    free = n;
  }
  table[free] = CParamsMappingTable::PluginParamIndex(s, param);
  // The control starts where the hosted parameter is now.
  ParamW* control = free < static_cast<int>(controls_.size()) ? controls_[static_cast<size_t>(free)] : nullptr;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (control != nullptr && plugin != nullptr && param >= 0 &&
      param < plugin->GetProcessor().GetParameters().GetCount()) {
    Plugin::HostedParameter& hosted = plugin->GetProcessor().GetParameters().GetItem(param);
    const double position = hosted.GetInfo().GetPositionMapper().ValueToPosition(hosted.GetValue());
    control->BeginCapture();
    control->SetValue(control->GetInfo().GetPositionMapper().PositionToValue(position));
    control->EndCapture();
    if (messageString_ != nullptr) {
      const std::string text =
          std::string(hosted.GetInfo().GetName()) + " mapped to " + control->GetInfo().GetName();
      AppEngine::SetAsGesture(*messageString_, text.c_str());
    }
  }
  return true;
}

// Edits a copy and stores it in one capture, so the property changes once, or not at all if the
// assignment fails.
bool CLoadAudioPluginAction::ChangeParameterAssignment(int param) {
  if (mappingProperty_ == nullptr) return false;
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable copy = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  mappingProperty_->BeginCapture();
  const bool assigned = AssignParameter(copy, param);
  if (assigned) mappingProperty_->SetValue(copy);
  mappingProperty_->EndCapture();
  return assigned;
}

// With the property present, false can only mean that no control was free, hence the wording of
// the message.
void CLoadAudioPluginAction::ToggleParameterMapping(int param) {
  if (mappingProperty_ == nullptr) return;
  if (!ChangeParameterAssignment(param) && widget_ != nullptr)
    GUI::ShowCriticalMessageBox(widget_->GetNativeView(), "Could not map parameter: all controls are already assigned.",
                                "Parameter Mapping Failed");
}

// Maps the parameters in index order until the controls run out.
void CLoadAudioPluginAction::MapAllParameters() {
  if (mappingProperty_ == nullptr) return;
  const CParamsMappingTable* current = GetMappingTable();
  CParamsMappingTable copy = current != nullptr ? CParamsMappingTable(*current) : CParamsMappingTable();
  mappingProperty_->BeginCapture();
  // This slot's rows are cleared first because AssignParameter toggles: a parameter still mapped
  // would be unmapped by the loop below.
  AssignParameter(copy, -1);
  bool failed = false;
  Plugin::IAudioPlugin* plugin = GetLoadedPlugin();
  if (GetPluginValue() != nullptr && slotIndex_ != -1 && plugin != nullptr) {
    const int count = plugin->GetProcessor().GetParameters().GetCount();
    // Stops at the first failure. With 16 free rows and 40 parameters, 0 to 15 are mapped and 16
    // fails.
    for (int i = 0; i < count && !failed; ++i) failed = !AssignParameter(copy, i);
  }
  if (failed) {
    if (messageString_ != nullptr)
      AppEngine::SetAsGesture(*messageString_, "Not enough controls for all parameters.");
    else if (widget_ != nullptr)
      GUI::ShowWarningMessageBox(widget_->GetNativeView(),
                                 "All parameters could not be mapped: not enough controls available.",
                                 "Not Enough Controls for All Parameters");
  }
  // Stored after a failure too, so the parameters that did fit remain mapped.
  mappingProperty_->SetValue(copy);
  mappingProperty_->EndCapture();
}

}  // namespace Vexlo::Audio::PluginHost
