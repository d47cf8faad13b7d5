#pragma once
// The plug-in's model: models in the skin language that live beside the DSP
// object, independent of any open user interface. The internals own one,
// connect it, enable it around state loads and store its state as the
// "model" part of the plug-in state.

#include <memory>

#include "Vexlo/Core/Enable.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::AppEngine {
class ISkinModel;
}  // namespace Vexlo::AppEngine

namespace Vexlo::Audio::Plugin {

class IPluginGUIConnections;

class IAudioPluginModel : public virtual Core::IEnable {
 public:
  ~IAudioPluginModel() override = default;
  // Null when the model is not loaded.
  virtual AppEngine::ISkinModel* GetModel() = 0;
  virtual const AppEngine::ISkinModel* GetModel() const = 0;
  virtual AppEngine::ISkinModel* GetSharedModel() = 0;
  virtual const AppEngine::ISkinModel* GetSharedModel() const = 0;
  virtual AppEngine::ISkinModel* GetGlobalModel() = 0;
  virtual const AppEngine::ISkinModel* GetGlobalModel() const = 0;
  // A persistent value of the model changed: the plug-in state changed.
  virtual Core::IEventProvider& GetChangeEvent() const = 0;
  virtual Core::IEventProvider& GetStateChangeEvent() const = 0;
};

// The model as its owner drives it.
class IOwnedAudioPluginModel : public virtual IAudioPluginModel,
                               public virtual Serialization::ISerializable {
 public:
  ~IOwnedAudioPluginModel() override = default;
  // The instance's connections (the model keeps a copy), or null to unload.
  virtual void Connect(const IPluginGUIConnections* connections) = 0;
};

// A plug-in without a model: nothing loaded, nothing stored, always enabled.
class CNullAudioPluginModel : public IOwnedAudioPluginModel {
 public:
  bool IsEnabled() const override { return true; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return enabledChanged_; }
  void Enable(bool) override {}
  AppEngine::ISkinModel* GetModel() override { return nullptr; }
  const AppEngine::ISkinModel* GetModel() const override { return nullptr; }
  AppEngine::ISkinModel* GetSharedModel() override { return nullptr; }
  const AppEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
  AppEngine::ISkinModel* GetGlobalModel() override { return nullptr; }
  const AppEngine::ISkinModel* GetGlobalModel() const override { return nullptr; }
  Core::IEventProvider& GetChangeEvent() const override { return changed_; }
  Core::IEventProvider& GetStateChangeEvent() const override { return stateChanged_; }
  bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
  void Connect(const IPluginGUIConnections*) override {}

 private:
  mutable System::CMTEventProvider enabledChanged_;
  mutable System::CMTEventProvider changed_;
  mutable System::CMTEventProvider stateChanged_;
};

// The model of a new plug-in instance (a CAudioPluginModel), owned by the
// caller.
std::unique_ptr<IOwnedAudioPluginModel> CreateAudioPluginModel();

}  // namespace Vexlo::Audio::Plugin
