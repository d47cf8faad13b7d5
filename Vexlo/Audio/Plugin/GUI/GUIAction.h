#pragma once
// The actions the plug-in interface offers to skins and menus: a member
// function of an owner, run at once or posted to the GUI thread (a menu
// entry or a button click then returns before the work starts, so that a
// modal dialog or a preset load never runs inside the click). Enabled from
// a stored flag, or from a predicate of the owner asked on every query.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/ActionInfo.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::Audio::Plugin {

template <class Owner>
class TGUIAction : public virtual DataModel::Objects::IConstActionWrapper {
 public:
  using Method = void (Owner::*)();
  using Predicate = bool (Owner::*)() const;

  // invoker null: runs inside Execute. The enabled-changed event may be the
  // owner's (the event that tells the predicate changed).
  TGUIAction(Owner* owner, Method method, const char* name, System::IThreadInvoker* invoker = nullptr,
             Predicate enabledIf = nullptr, Core::IEventProvider* enabledChanged = nullptr)
      : owner_(owner), method_(method), invoker_(invoker), enabledIf_(enabledIf), ownerEnabledChanged_(enabledChanged) {
    if (name != nullptr) info_.SetName(name);
  }
  TGUIAction(const TGUIAction&) = delete;
  TGUIAction& operator=(const TGUIAction&) = delete;
  ~TGUIAction() override = default;

  bool IsEnabled() const override {
    if (owner_ == nullptr) return false;
    return enabledIf_ != nullptr ? (owner_->*enabledIf_)() : enabled_;
  }
  Core::IEventProvider& GetEnabledChangedEvent() const override {
    return ownerEnabledChanged_ != nullptr ? *ownerEnabledChanged_ : enabledChanged_;
  }
  bool IsRunning() const override { return running_ > 0; }
  Core::IEventProvider& GetRunningChangedEvent() const override { return runningChanged_; }
  const DataModel::Objects::IConstActionInfo& GetInfo() const override { return info_; }
  DataModel::Objects::CActionInfo& GetInfo() { return info_; }

  void Enable(bool enable) override {
    if (enable == enabled_) return;
    enabled_ = enable;
    if (enabledIf_ == nullptr) enabledChanged_.Notify();
  }
  void Execute() override {
    if (!IsEnabled()) return;
    if (invoker_ != nullptr)
      invoker_->Post(new Core::TCommand<TGUIAction>(this, &TGUIAction::Run), true);
    else
      Run();
  }
  void Disconnect() override { owner_ = nullptr; }

 private:
  void Run() {
    if (owner_ == nullptr) return;
    if (running_++ == 0) runningChanged_.Notify();
    (owner_->*method_)();
    if (--running_ == 0) runningChanged_.Notify();
  }

  Owner* owner_;
  Method method_;
  System::IThreadInvoker* invoker_;
  Predicate enabledIf_;
  Core::IEventProvider* ownerEnabledChanged_;
  DataModel::Objects::CActionInfo info_;
  mutable Core::CEventProvider enabledChanged_;
  mutable Core::CEventProvider runningChanged_;
  bool enabled_ = true;
  int running_ = 0;
};

}  // namespace Vexlo::Audio::Plugin
