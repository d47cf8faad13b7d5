/*
 * Keeps each parameter's plain value in an atomic and passes changes between the plug-in, the host
 * and the listeners. Every setter goes through Store, which clamps and counts; the setters differ
 * in whether they call the effect and whether listeners are notified at once or through flags that
 * NotifyIfChanged collects. Bind must come first, since the other paths use the effect and setting
 * it supplies. CVSTParamsAdapterBase creates and binds one adapter per parameter, all sharing one
 * change count.
 */
#include "VexloExt/VSTPlugin/VSTParamAdapter.h"

#include <algorithm>

#include "Vexlo/Audio/Plugin/MIDICCMapping.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/DataModel/Objects/ParamClamp.h"
#include "VexloExt/VSTPlugin/VSTEffectBase.h"

namespace VexloExt::VSTPlugin {

namespace Detail = Vexlo::DataModel::Objects::Detail;

void CVSTParamAdapter::Bind(CVSTEffectBase& effect, int32_t index, const ParamInfo& info,
                            const Setting& setting, std::atomic<uint32_t>* changes) {
  effect_ = &effect;
  index_ = index;
  info_.SetFrom(info);
  setting_ = &setting;
  changes_ = changes;
  // The default is stored without telling the host or the listeners, but it does count as a
  // change.
  value_.store(info_.GetDefaultValue(), std::memory_order_relaxed);
  if (changes_ != nullptr) changes_->fetch_add(1, std::memory_order_release);
}

float CVSTParamAdapter::Normalize(double value) const {
  return static_cast<float>(Vexlo::Audio::Plugin::GetNormalizedParamValue(info_, *setting_, value));
}

// A NaN leaves the value and the count untouched. Storing an equal value still counts, so callers
// compare with old to decide whether listeners need to hear.
bool CVSTParamAdapter::Store(double value, double& old) {
  const double clamped = Detail::ClampParamValue(value, info_.GetMinValue(), info_.GetMaxValue());
  old = GetValue();
  if (std::isnan(clamped)) return false;
  value_.store(clamped, std::memory_order_relaxed);
  if (changes_ != nullptr) changes_->fetch_add(1, std::memory_order_release);
  return true;
}

void CVSTParamAdapter::SetValue(double value) {
  double old = 0.0;
  if (!Store(value, old)) return;
  // Stored before the host hears of it: the host's setParameter coming back
  // finds the value unchanged.
  const float normalized = Normalize(GetValue());
  if (hostNotification_.load(std::memory_order_relaxed) && IsCaptured())
    effect_->setParameterAutomated(index_, normalized);
  else
    effect_->setParameter(index_, normalized);
  // The effect is called even if clamping left the value as it was; listeners are not. With a
  // maximum of 10 and a value of 10, setting 12 repeats 10 to the effect and notifies nobody.
  if (GetValue() != old) valueChanged_.Notify();
}

void CVSTParamAdapter::SetValueQuiet(double value) {
  double old = 0.0;
  if (!Store(value, old)) return;
  effect_->setParameter(index_, Normalize(GetValue()));
  if (GetValue() != old) valueChanged_.Notify();
}

void CVSTParamAdapter::SetNormalizedValue(float normalized) {
  const double current = GetValue();
  // The host's float is coarser than the stored double. Returning here when it matches keeps an
  // echo of our own value from replacing the double with a rounded one.
  if (Normalize(current) == normalized) return;
  const double value = Vexlo::Audio::Plugin::GetParamValueFromNormalized(
      info_, *setting_, std::clamp(static_cast<double>(normalized), 0.0, 1.0));
  double old = 0.0;
  if (value == current || !Store(value, old)) return;
  if (GetValue() != old) valueChanged_.Notify();
}

void CVSTParamAdapter::SetNormalizedValueDeferred(float normalized) {
  const double current = GetValue();
  if (Normalize(current) == normalized) return;
  const double value = Vexlo::Audio::Plugin::GetParamValueFromNormalized(
      info_, *setting_, std::clamp(static_cast<double>(normalized), 0.0, 1.0));
  double old = 0.0;
  if (value == current || !Store(value, old)) return;
  // Only a flag is set, so several changes before the next NotifyIfChanged reach the listeners as
  // one notification.
  if (GetValue() != old) deferredChange_.store(true, std::memory_order_release);
}

void CVSTParamAdapter::SetValueDeferred(double value, bool automate) {
  double old = 0.0;
  if (!Store(value, old)) return;
  const float normalized = Normalize(GetValue());
  if (automate && hostNotification_.load(std::memory_order_relaxed) && IsCaptured())
    effect_->setParameterAutomated(index_, normalized);
  else
    effect_->setParameter(index_, normalized);
  if (GetValue() != old) deferredChange_.store(true, std::memory_order_release);
}

void CVSTParamAdapter::BeginCaptureDeferred() {
  // The exchange lets only the first begin through. The host hears of the gesture right away; the
  // listeners wait for the flag.
  if (captured_.exchange(true)) return;
  effect_->beginEdit(index_);
  deferredBegin_.store(true, std::memory_order_release);
}

void CVSTParamAdapter::NotifyIfChanged() {
  // Each flag is cleared before its listeners run, so a change arriving meanwhile sets it again
  // and is reported by the next call.
  if (deferredBegin_.exchange(false, std::memory_order_acq_rel)) captureBegin_.Notify();
  if (deferredChange_.exchange(false, std::memory_order_acq_rel)) valueChanged_.Notify();
}

float CVSTParamAdapter::GetNormalizedValue() const { return Normalize(GetValue()); }

void CVSTParamAdapter::BeginCapture() {
  // The capture flag is set before anyone is told, so a value that a listener sets in response
  // already counts as part of the gesture.
  if (captured_.exchange(true)) return;
  effect_->beginEdit(index_);
  captureBegin_.Notify();
}

void CVSTParamAdapter::EndCapture() {
  // Without an open gesture nothing is sent, which keeps endEdit paired with beginEdit.
  if (!captured_.exchange(false)) return;
  effect_->endEdit(index_);
  captureEnd_.Notify();
}

CVSTParamsAdapterBase::CVSTParamsAdapterBase(CVSTEffectBase& effect, int32_t firstIndex,
                                             const Infos& infos, const Settings& settings) {
  const int count = infos.GetCount();
  // A negative count would turn into a huge size without the max.
  adapters_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int j = 0; j < count; ++j) {
    auto adapter = std::make_unique<CVSTParamAdapter>();
    // Every parameter has its record; a missing one would be a fault of the
    // internals, and the last record stands in rather than reading past.
    const int setting = std::min(j, settings.GetCount() - 1);
    // Binding counts one change per adapter, so five parameters start the shared count at 5.
    adapter->Bind(effect, firstIndex + j, infos.GetItem(j), settings.GetItem(setting), &changes_);
    adapters_.push_back(std::move(adapter));
  }
}

// While off, captured changes reach the effect as plain setParameter calls.
void CVSTParamsAdapterBase::SetHostNotification(bool on) {
  for (auto& adapter : adapters_) adapter->SetHostNotification(on);
}

}  // namespace VexloExt::VSTPlugin
