#pragma once
// The plug-in's models in the skin language, living beside the DSP object
// on the process-wide message loop: the instance's own model
// ("model.model"), the shared model ("shared.model") and the global model
// ("global.model"), the last two one per file for every instance of the
// process, the global one with its state in a file of its own.
//
// Every operation that touches a skin model runs on the loop (callers
// wait), where the models' timers and proxies run too. The first such
// operation of an instance acquires the loop; the destructor lets it go.

#include <atomic>

#include "Vexlo/Core/IMessageLog.h"

#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Destroy.h"
#include "Vexlo/System/MessageLoopThread.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::AppEngine {
class CSkinModel;
}  // namespace Vexlo::AppEngine

namespace Vexlo::Audio::Plugin {

// How model files become skin models: by default the skin language's own
// reader (LoadSkinModelFile, and LoadPluginModel for the instance's model).
// Tests may set one of their own before any instance connects; with none
// set, no model file is read.
class IModelFileLoader {
 public:
  // A shared or global model file, as the skin language's loader reads it.
  virtual bool LoadModelFile(const char* path, AppEngine::ISkinModel& model,
                             Core::IMessageLog& log) = 0;
  // The instance's own model file, with the plug-in's objects published
  // into it (LoadPluginModel).
  virtual bool LoadPluginModel(const char* path, AppEngine::ISkinModel& model,
                               const IPluginGUIConnections& connections, Core::IMessageLog& log,
                               Core::ICommand* onChange, Core::ICommand* onStateChange,
                               AppEngine::ISkinModel* sharedModel,
                               AppEngine::ISkinModel* globalModel) = 0;
  virtual ~IModelFileLoader() = default;
};

// The process-wide loader (not owned), or null; answers the previous one.
IModelFileLoader* SetModelFileLoader(IModelFileLoader* loader);
IModelFileLoader* GetModelFileLoader();

// Notifies an event of its own owner when a model's event fires.
class CEventRelay : public Core::ICommand {
 public:
  explicit CEventRelay(const System::CMTEventProvider& target) : target_(target) {}
  void Execute() override { target_.Notify(); }

 private:
  const System::CMTEventProvider& target_;
};

class CAudioPluginModel : public IOwnedAudioPluginModel {
 public:
  CAudioPluginModel();
  CAudioPluginModel(const CAudioPluginModel&) = delete;
  CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;
  // Releases what is still loaded, on the loop, then the loop.
  ~CAudioPluginModel() override;

  // True without a model.
  bool IsEnabled() const override;
  Core::IEventProvider& GetEnabledChangedEvent() const override { return enabledChanged_; }
  // The instance's own model only.
  void Enable(bool enable) override;
  AppEngine::ISkinModel* GetModel() override;
  const AppEngine::ISkinModel* GetModel() const override;
  AppEngine::ISkinModel* GetSharedModel() override { return sharedModel_; }
  const AppEngine::ISkinModel* GetSharedModel() const override { return sharedModel_; }
  AppEngine::ISkinModel* GetGlobalModel() override { return globalModel_; }
  const AppEngine::ISkinModel* GetGlobalModel() const override { return globalModel_; }
  // The own and shared models' persistent changes and the published input
  // objects' changes; the global model's are not the instance's state.
  Core::IEventProvider& GetChangeEvent() const override { return changed_; }
  Core::IEventProvider& GetStateChangeEvent() const override { return stateChanged_; }

  // The own model's persistent state as the object named after the model
  // (or "model"); nothing without a model. Both always answer true.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // A context loads the global, the shared and the own model; null unloads
  // them.
  void Connect(const IPluginGUIConnections* connections) override;

  // The files of the context's locations, "" without them.
  void GetModelFilePath(Core::CCharString& path) const;
  void GetSharedModelFilePath(Core::CCharString& path) const;
  void GetGlobalModelFilePath(Core::CCharString& path) const;

 private:
  template <class Action>
  void OnLoop(Action action) const;
  System::CMessageLoopThread& Loop() const;

  void LoadGlobalModel();
  void LoadSharedModel();
  void LoadModel();
  void UnloadModel();
  // On the loop.
  AppEngine::CSkinModel* UseSharedEntry(const Core::CCharString& path, bool globalState);
  void ReleaseSharedEntry(AppEngine::ISkinModel*& model, Core::CCharString& path);
  void UnloadAll();

  AppEngine::CSkinModel* model_ = nullptr;
  AppEngine::ISkinModel* sharedModel_ = nullptr;
  AppEngine::ISkinModel* globalModel_ = nullptr;
  CGUIConnections context_;
  mutable System::CMessageLoopThreadInstance loopHolder_;
  mutable System::CMessageLoopThread* loop_ = nullptr;
  Core::CCharString modelPath_;
  Core::CCharString sharedModelPath_;
  Core::CCharString globalModelPath_;
  mutable System::CMTEventProvider changed_;
  mutable System::CMTEventProvider stateChanged_;
  mutable System::CMTEventProvider enabledChanged_;
  CEventRelay changeRelay_{changed_};
  CEventRelay stateChangeRelay_{stateChanged_};
  CEventRelay enabledRelay_{enabledChanged_};
};

// Keeps a global model's persistent state in a file of its own: read when
// made, written at every persistent change. Owned by the model it serves
// and destroyed with it, on the model's thread.
class CGlobalModelAutoLoadSaveUtility : public Core::IDestroy {
 public:
  CGlobalModelAutoLoadSaveUtility(AppEngine::ISkinModel& model, const char* stateFilePath);
  CGlobalModelAutoLoadSaveUtility(const CGlobalModelAutoLoadSaveUtility&) = delete;
  CGlobalModelAutoLoadSaveUtility& operator=(const CGlobalModelAutoLoadSaveUtility&) = delete;
  // Stops listening; saves nothing.
  ~CGlobalModelAutoLoadSaveUtility() override;

  const char* GetObjectName() const { return objectName_.GetString(); }

 private:
  void OnChanged();
  void Save();

  AppEngine::ISkinModel& model_;
  Core::CCharString stateFile_;
  Core::CCharString objectName_;
  bool dirty_ = false;
  Core::TCommand<CGlobalModelAutoLoadSaveUtility> listener_;
};

// A name the global model's state file may take: letters, digits, space,
// '_', '-' and '.', not starting with '.'.
bool IsPlainModelFileName(const char* name);

}  // namespace Vexlo::Audio::Plugin
