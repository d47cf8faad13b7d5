#pragma once
// One host parameter: the plug-in's store of the value and its bridge to the
// host. Changes made inside the plug-in (the user interface, MIDI
// controllers, state loads) reach the host through it, and the host's
// changes reach the plug-in through it.
//
// The host sees a normalised 0..1 value, mapped through the parameter's MIDI
// CC range and curve; inside, the value is plain. The value is one atomic
// double: the host may set it on any thread, the audio thread reads it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::Plugin {
class IMIDICCSetting;
}  // namespace Vexlo::Audio::Plugin

namespace VexloExt::VSTPlugin {

class CVSTEffectBase;

class CVSTParamAdapter : public Vexlo::Audio::Plugin::Connections::CaptureParam {
 public:
  using ParamInfo = Vexlo::DataModel::Objects::IConstParamInfo;
  using Setting = Vexlo::Audio::Plugin::IMIDICCSetting;

  CVSTParamAdapter() = default;
  CVSTParamAdapter(const CVSTParamAdapter&) = delete;
  CVSTParamAdapter& operator=(const CVSTParamAdapter&) = delete;
  ~CVSTParamAdapter() override = default;

  // Copies the description, starts at its default. Neither the effect nor the
  // setting is owned; both outlive the adapter. Every value stored counts
  // one in changes (if given, it outlives the adapter too).
  void Bind(CVSTEffectBase& effect, int32_t index, const ParamInfo& info, const Setting& setting,
            std::atomic<uint32_t>* changes = nullptr);

  Vexlo::Core::IEventProvider& GetValueChangedEvent() const override { return valueChanged_; }
  double GetValue() const override { return value_.load(std::memory_order_relaxed); }
  const ParamInfo& GetInfo() const override { return info_; }
  const Vexlo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return info_; }
  // Reports to the host: as automation while captured (and host notification
  // is on), else as a plain parameter change.
  void SetValue(double value) override;
  void BeginCapture() override;
  void EndCapture() override;
  bool IsCaptured() const override { return captured_.load(std::memory_order_relaxed); }
  Vexlo::Core::IEventProvider& GetCaptureBeginEvent() const override { return captureBegin_; }
  Vexlo::Core::IEventProvider& GetCaptureEndEvent() const override { return captureEnd_; }

  // Reports to the host without automation.
  void SetValueQuiet(double value);
  // From the host; never calls the host back.
  void SetNormalizedValue(float normalized);
  // From the host, on whatever thread it calls (the audio thread too):
  // stores like SetNormalizedValue, takes no lock and only marks the
  // change; the listeners hear of it at the next NotifyIfChanged.
  void SetNormalizedValueDeferred(float normalized);
  // For the audio thread and the idle update (output parameters): tells
  // the host as SetValue (automate true) or SetValueQuiet do, and the begin
  // of a gesture as BeginCapture does, but takes no lock: the listeners
  // hear of the value and the gesture at the next NotifyIfChanged.
  void SetValueDeferred(double value, bool automate);
  void BeginCaptureDeferred();
  // Notifies once what a deferred call changed: the gesture's begin, then
  // the value.
  void NotifyIfChanged();
  float GetNormalizedValue() const;
  void SetHostNotification(bool on) { hostNotification_.store(on, std::memory_order_relaxed); }
  int32_t GetIndex() const { return index_; }

 private:
  float Normalize(double value) const;
  // Clamped to the description's range; false for a NaN.
  bool Store(double value, double& old);

  std::atomic<bool> hostNotification_{true};
  int32_t index_ = 0;
  CVSTEffectBase* effect_ = nullptr;
  Vexlo::DataModel::Objects::CParamInfo info_;
  const Setting* setting_ = nullptr;
  mutable Vexlo::System::CMTEventProvider valueChanged_;
  mutable Vexlo::System::CMTEventProvider captureBegin_;
  mutable Vexlo::System::CMTEventProvider captureEnd_;
  std::atomic<bool> captured_{false};
  std::atomic<double> value_{0.0};
  std::atomic<uint32_t>* changes_ = nullptr;
  std::atomic<bool> deferredChange_{false};
  std::atomic<bool> deferredBegin_{false};
};

// The adapters of one direction, sized once at construction: the inputs
// (host indices from 0, "Bypass" first) or the outputs (host indices after
// the inputs).
class CVSTParamsAdapterBase : public Vexlo::Audio::Plugin::Connections::Params {
 public:
  using Infos = Vexlo::Containers::IConstVector<Vexlo::DataModel::Objects::IConstParamInfo>;
  using Settings = Vexlo::Containers::IConstVector<Vexlo::Audio::Plugin::IMIDICCSetting>;

  CVSTParamsAdapterBase(CVSTEffectBase& effect, int32_t firstIndex, const Infos& infos,
                        const Settings& settings);
  int GetCount() const override { return static_cast<int>(adapters_.size()); }
  const Vexlo::Audio::Plugin::Connections::CaptureParam& GetItem(int index) const override {
    return *adapters_[static_cast<size_t>(index)];
  }
  Vexlo::Audio::Plugin::Connections::CaptureParam& GetItem(int index) override {
    return *adapters_[static_cast<size_t>(index)];
  }
  CVSTParamAdapter& At(int index) { return *adapters_[static_cast<size_t>(index)]; }
  const CVSTParamAdapter& At(int index) const { return *adapters_[static_cast<size_t>(index)]; }
  void SetHostNotification(bool on);
  // Grows with every value stored in any of the adapters, after the value:
  // a reader that finds the count it saw before has seen every value.
  const std::atomic<uint32_t>& GetChangeCount() const { return changes_; }

 private:
  std::atomic<uint32_t> changes_{0};
  std::vector<std::unique_ptr<CVSTParamAdapter>> adapters_;
};

class CVSTParamsAdapter : public CVSTParamsAdapterBase {
 public:
  using CVSTParamsAdapterBase::CVSTParamsAdapterBase;
};

// The output parameters: the user interface only reads them.
class CConstVSTParamsAdapter : public CVSTParamsAdapterBase {
 public:
  using CVSTParamsAdapterBase::CVSTParamsAdapterBase;
};

}  // namespace VexloExt::VSTPlugin
