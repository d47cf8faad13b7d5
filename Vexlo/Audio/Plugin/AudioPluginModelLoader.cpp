/*
 * Loads, shares, saves and releases a plug-in instance's skin models through OnLoop. Connect
 * copies the context, then loads the global, shared and own models in that order, because the own
 * one is read with pointers to the other two; UnloadAll goes the other way. Global and shared
 * models come from a process-wide table keyed by path, whose entries count their users and go with
 * the last one. Relay members pass model events to the instance's events and are detached before a
 * model is let go. A helper owned by the global model keeps its state in an XML file.
 */
#include "Vexlo/Audio/Plugin/AudioPluginModelLoader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <boost/unordered_map.hpp>

#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelLoading.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/PluginModelObjects.h"
#include "Vexlo/CoreUtilities/CharEquals.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"

namespace Vexlo::Audio::Plugin {

namespace {

using AppEngine::CSkinModel;
using AppEngine::ISkinModel;

constexpr const char* kGlobalStateRoot = "Global";
constexpr const char* kDefaultModelObjectName = "model";

template <class Action>
class TActionCommand : public Core::ICommand {
 public:
  explicit TActionCommand(Action& action) : action_(action) {}
  void Execute() override { action_(); }

 private:
  Action& action_;
};

// One shared or global model of the process, with the number of instances
// that use it. Touched only on the loop.
struct CSharedModelEntry {
  System::CMTEventProvider usersChanged;
  std::unique_ptr<CSkinModel> model;
  // UseSharedEntry sets this to 1 before the entry enters the table, so an entry found there has
  // at least one user.
  int users = 0;
};

struct CPathHash {
  std::size_t operator()(const std::string& path) const {
    // Keys are compared as plain text, so "a/x.model" and "a/./x.model" would make two entries for
    // one file.
    return CoreUtilities::CCharHash()(path.c_str());
  }
};

using SharedModels = boost::unordered_map<std::string, CSharedModelEntry*, CPathHash>;

// Entries still held at exit are left alone: their models belong to a loop
// that is gone by then.
SharedModels& GetSharedModels() {
  static SharedModels* models = [] {
    auto* table = new SharedModels(16);
    table->max_load_factor(1.0f);
    return table;
  }();
  return *models;
}

bool LogHoldsError(const Core::IMessageLog& log) {
  return log.GetMessagesCount(Core::IMessageLog::kError) > 0;
}

bool IsFile(const Core::CCharString& path) {
  return path.GetLength() > 0 && System::FileExists(path.GetString());
}

// MODEL documents read by the skin language's own reader.
class CSkinModelFileLoader : public IModelFileLoader {
 public:
  bool LoadModelFile(const char* path, ISkinModel& model, Core::IMessageLog& log) override {
    return AppEngine::LoadSkinModelFile(path, model, &log);
  }
  bool LoadPluginModel(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                       Core::IMessageLog& log, Core::ICommand* onChange, Core::ICommand* onStateChange,
                       ISkinModel* sharedModel, ISkinModel* globalModel) override {
    return Plugin::LoadPluginModel(path, model, connections, log, onChange, onStateChange, sharedModel,
                                   globalModel);
  }
};

// Constant-initialised, so that an instance made while the module's static
// objects are still being built finds it.
constinit CSkinModelFileLoader gSkinModelFileLoader;
// Atomic because the pointer is read on callers' threads before OnLoop and again on the loop, and
// may be swapped or set to null in between.
std::atomic<IModelFileLoader*> gLoader{&gSkinModelFileLoader};

}  // namespace

IModelFileLoader* SetModelFileLoader(IModelFileLoader* loader) { return gLoader.exchange(loader); }
IModelFileLoader* GetModelFileLoader() { return gLoader.load(); }

std::unique_ptr<IOwnedAudioPluginModel> CreateAudioPluginModel() {
  return std::make_unique<CAudioPluginModel>();
}

// "Main-1.2" passes, "../x" fails on its first character and "a/b" on the slash. With no separator
// allowed, the name stays a single path component.
bool IsPlainModelFileName(const char* name) {
  if (name == nullptr || *name == '\0' || *name == '.') return false;
  for (const char* c = name; *c != '\0'; ++c) {
    // isalnum is undefined for most negative values, and a plain char may be negative, hence the
    // cast.
    const unsigned char u = static_cast<unsigned char>(*c);
    if (!std::isalnum(u) && u != ' ' && u != '_' && u != '-' && u != '.') return false;
  }
  return true;
}

CAudioPluginModel::CAudioPluginModel() = default;

CAudioPluginModel::~CAudioPluginModel() {
  // Must finish before the members go: the models still point to the relays, and unloading needs
  // the loop that loopHolder_ holds.
  if (model_ != nullptr || sharedModel_ != nullptr || globalModel_ != nullptr) UnloadAll();
}

System::CMessageLoopThread& CAudioPluginModel::Loop() const {
  if (loop_ == nullptr) loop_ = loopHolder_.Acquire();
  return *loop_;
}

template <class Action>
void CAudioPluginModel::OnLoop(Action action) const {
  // The command and the locals captured by reference live on the caller's stack, so Invoke must
  // not return before the action has run.
  TActionCommand<Action> command(action);
  Loop().Invoke(&command, false);
}

bool CAudioPluginModel::IsEnabled() const {
  if (model_ == nullptr) return true;
  bool enabled = true;
  OnLoop([&] { enabled = model_->IsEnabled(); });
  return enabled;
}

void CAudioPluginModel::Enable(bool enable) {
  if (model_ == nullptr) return;
  OnLoop([&] { model_->Enable(enable); });
}

AppEngine::ISkinModel* CAudioPluginModel::GetModel() { return model_; }
const AppEngine::ISkinModel* CAudioPluginModel::GetModel() const { return model_; }

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = context_.GetDataPath();
  path = paths != nullptr ? paths->GetModelFilePath() : "";
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = context_.GetDataPath();
  path = paths != nullptr ? paths->GetSharedModelFilePath() : "";
}

void CAudioPluginModel::GetGlobalModelFilePath(Core::CCharString& path) const {
  const IAudioPluginDataPath* paths = context_.GetDataPath();
  path = paths != nullptr ? paths->GetGlobalModelFilePath() : "";
}

// Connecting again with a context rebuilds only the own model: global and shared ones already
// loaded stay, even if the new context names other files.
void CAudioPluginModel::Connect(const IPluginGUIConnections* connections) {
  context_.CopyFrom(connections);
  if (connections == nullptr) {
    UnloadAll();
    return;
  }
  LoadGlobalModel();
  LoadSharedModel();
  LoadModel();
}

// Hands out the model for a path and counts one more user, creating the entry on the first
// request. Each non-null result needs one ReleaseSharedEntry with the same path text, which is why
// the callers store the path beside the model.
CSkinModel* CAudioPluginModel::UseSharedEntry(const Core::CCharString& path, bool globalState) {
  SharedModels& table = GetSharedModels();
  const std::string key(path.GetString());
  auto found = table.find(key);
  if (found != table.end()) {
    ++found->second->users;
    found->second->usersChanged.Notify();
    return found->second->model.get();
  }
  System::CMessageLoopThread& loop = Loop();
  auto entry = std::make_unique<CSharedModelEntry>();
  entry->model = std::make_unique<CSkinModel>(&loop.GetTimerSerializer(), &loop, nullptr);
  entry->users = 1;
  CoreUtilities::CMemMessageLog log;
  if (IModelFileLoader* loader = GetModelFileLoader())
    loader->LoadModelFile(path.GetString(), *entry->model, log);
  else
    log.AddMessage(Core::IMessageLog::kError, "No model file reader", 0);
  // The log is a local of this call while the model lives on, so the model must not keep a pointer
  // to it.
  entry->model->GetObjectsDictionary().SetMessageLog(nullptr);
  loop.GetTimerSerializer().ResetCounters();
  // A model that loads with errors is dropped; its messages are not shown.
  if (LogHoldsError(log)) return nullptr;
  CSkinModel* model = entry->model.get();
  // The entry joins the table only after a load without errors, so a failed file leaves no entry
  // and the next Connect reads it again.
  table.emplace(key, entry.release());

  const IAudioPluginDataPath* paths = context_.GetDataPath();
  // Only the request that created the entry gets here, so a global model gets at most one state
  // helper from this method, and its file lies in the preferences folder of the instance that came
  // first.
  if (!globalState || paths == nullptr) return model;
  const Core::CCharString folder(paths->GetUserPreferencesFolderPath());
  if (folder.GetLength() == 0) return model;
  System::CreateFolder(folder.GetString());
  Core::CCharString fileName(model->GetName());
  if (fileName.GetLength() == 0) {
    // A model named "Studio" keeps its state in "Studio.xml"; an unnamed one read from
    // "x/global.model" uses "global.model.xml".
    const std::unique_ptr<char[]> last(System::CFilePath(path.GetString()).GetLastComponent());
    fileName = last ? last.get() : "";
  }
  // The identifier comes from the model document: it names a file only when
  // it cannot lead anywhere but into the preferences folder.
  if (!IsPlainModelFileName(fileName.GetString())) {
    std::fprintf(stderr, "The global model '%s' keeps no state: its identifier is no plain file name.\n",
                 fileName.GetString());
    return model;
  }
  System::CFilePath stateFile(folder.GetString());
  fileName.AppendText(".xml");
  stateFile.Append(fileName.GetString());
  model->AddOwnedObject(new CGlobalModelAutoLoadSaveUtility(*model, stateFile.GetPath()));
  return model;
}

void CAudioPluginModel::ReleaseSharedEntry(AppEngine::ISkinModel*& model, Core::CCharString& path) {
  if (model == nullptr) return;
  model->GetPersistentChangedEvent().RemoveListenerAll(&changeRelay_);
  model->GetTrackedChangedEvent().RemoveListenerAll(&stateChangeRelay_);
  model = nullptr;
  SharedModels& table = GetSharedModels();
  auto found = table.find(std::string(path.GetString()));
  path = "";
  if (found == table.end()) return;
  CSharedModelEntry* entry = found->second;
  // With two users the count drops to 1 and the entry stays. The last user takes it out of the
  // table before Notify, so that a listener asking for the same path cannot find an entry about to
  // be deleted; the delete comes last because Notify still uses the entry.
  if (entry->users == 1) table.erase(found);
  --entry->users;
  entry->usersChanged.Notify();
  if (entry->users == 0) delete entry;
}

void CAudioPluginModel::LoadGlobalModel() {
  if (globalModel_ != nullptr) return;
  Core::CCharString path;
  GetGlobalModelFilePath(path);
  if (!IsFile(path) || GetModelFileLoader() == nullptr) return;
  OnLoop([&] {
    globalModel_ = UseSharedEntry(path, true);
    if (globalModel_ != nullptr) globalModelPath_ = path;
  });
}

void CAudioPluginModel::LoadSharedModel() {
  if (sharedModel_ != nullptr) return;
  Core::CCharString path;
  GetSharedModelFilePath(path);
  if (!IsFile(path) || GetModelFileLoader() == nullptr) return;
  OnLoop([&] {
    sharedModel_ = UseSharedEntry(path, false);
    if (sharedModel_ == nullptr) return;
    sharedModelPath_ = path;
    // Each instance adds its own relays to the one model, so a change in it is reported by every
    // instance that uses it.
    sharedModel_->GetPersistentChangedEvent().AddListener(&changeRelay_);
    sharedModel_->GetTrackedChangedEvent().AddListener(&stateChangeRelay_);
  });
}

void CAudioPluginModel::LoadModel() {
  if (model_ != nullptr) UnloadModel();
  Core::CCharString path;
  GetModelFilePath(path);
  if (!IsFile(path) || GetModelFileLoader() == nullptr) return;
  OnLoop([&] {
    System::CMessageLoopThread& loop = Loop();
    // Declared before the model so that on an error return the model, built with a pointer to the
    // log, is destroyed first.
    CoreUtilities::CMemMessageLog log;
    auto model = std::make_unique<CSkinModel>(&loop.GetTimerSerializer(), &loop, &log);
    if (IModelFileLoader* loader = GetModelFileLoader())
      loader->LoadPluginModel(path.GetString(), *model, context_, log, &changeRelay_,
                              &stateChangeRelay_, sharedModel_, globalModel_);
    else
      log.AddMessage(Core::IMessageLog::kError, "No model file reader", 0);
    model->GetObjectsDictionary().SetMessageLog(nullptr);
    loop.GetTimerSerializer().ResetCounters();
    if (LogHoldsError(log)) return;
    model_ = model.release();
    modelPath_ = path;
    model_->GetPersistentChangedEvent().AddListener(&changeRelay_);
    model_->GetTrackedChangedEvent().AddListener(&stateChangeRelay_);
    model_->GetEnabledChangedEvent().AddListener(&enabledRelay_);
  });
}

void CAudioPluginModel::UnloadModel() {
  if (model_ == nullptr) return;
  OnLoop([&] {
    model_->GetPersistentChangedEvent().RemoveListenerAll(&changeRelay_);
    model_->GetTrackedChangedEvent().RemoveListenerAll(&stateChangeRelay_);
    model_->GetEnabledChangedEvent().RemoveListenerAll(&enabledRelay_);
    delete model_;
    model_ = nullptr;
    modelPath_ = "";
  });
}

void CAudioPluginModel::UnloadAll() {
  // The own model first: it shows the other two's objects.
  UnloadModel();
  if (sharedModel_ == nullptr && globalModel_ == nullptr) return;
  OnLoop([&] {
    ReleaseSharedEntry(sharedModel_, sharedModelPath_);
    ReleaseSharedEntry(globalModel_, globalModelPath_);
  });
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const {
  if (model_ == nullptr) return true;
  OnLoop([&] {
    // The state is filed under this name, so DeSerialize has to pick the name by the same rule to
    // find it again.
    const char* name = *model_->GetName() != '\0' ? model_->GetName() : kDefaultModelObjectName;
    stream.WriteObject(name, *model_);
  });
  return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream) {
  if (model_ == nullptr) return true;
  OnLoop([&] {
    const char* name = *model_->GetName() != '\0' ? model_->GetName() : kDefaultModelObjectName;
    // An incremental stream without the object leaves the model unchanged; a full one feeds it an
    // empty object instead of skipping it.
    if (stream.ReadObject(name, *model_) || stream.IsIncremental()) return;
    const Serialization::CMemDataObject empty;
    model_->DeSerialize(empty);
  });
  return true;
}

CGlobalModelAutoLoadSaveUtility::CGlobalModelAutoLoadSaveUtility(AppEngine::ISkinModel& model,
                                                                 const char* stateFilePath)
    : model_(model), stateFile_(stateFilePath), listener_(this, &CGlobalModelAutoLoadSaveUtility::OnChanged) {
  objectName_ = model.GetName();
  if (objectName_.GetLength() == 0) {
    const std::unique_ptr<char[]> base(System::CFilePath(stateFilePath).GetBaseName());
    objectName_ = base ? base.get() : "";
  }
  Serialization::CXmlDataObject document(kGlobalStateRoot);
  if (document.LoadFile(stateFile_.GetString())) document.ReadObject(objectName_.GetString(), model_);
  // Listening starts after the restore, so reading the file does not trigger a save of what was
  // just read.
  model_.GetPersistentChangedEvent().AddListener(&listener_);
}

CGlobalModelAutoLoadSaveUtility::~CGlobalModelAutoLoadSaveUtility() {
  // Uses the model's event, so the model must destroy its owned objects while that event still
  // exists.
  model_.GetPersistentChangedEvent().RemoveListenerAll(&listener_);
}

void CGlobalModelAutoLoadSaveUtility::OnChanged() {
  dirty_ = true;
  Save();
}

void CGlobalModelAutoLoadSaveUtility::Save() {
  if (!dirty_) return;
  dirty_ = false;
  // Built afresh for each save, so the file is replaced by the model's whole persistent state, not
  // edited.
  Serialization::CXmlDataObject document(kGlobalStateRoot);
  if (document.WriteObject(objectName_.GetString(), model_)) document.SaveFile(stateFile_.GetString());
}

}  // namespace Vexlo::Audio::Plugin
