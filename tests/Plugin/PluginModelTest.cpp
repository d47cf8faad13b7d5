/*
 * Runs plug-in instances against model files in a scratch folder and checks which models they
 * load, share, save and restore. ModelFiles lays out the folders and installs CTestModelLoader,
 * which builds a small model from each file and counts the reads. Files must be written before
 * NewInstance(), because creating an instance is what loads them. Each instance has its own model,
 * while the shared and global models are common to the instances alive at the same time. SetLevel
 * and GetLevel reach a model's one parameter through its thread invoker.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestFilePaths.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/AppEngine/ISkinModel.h"
#include "Vexlo/Audio/Plugin/AudioPluginModelLoader.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace PluginTesting;
namespace AppEngine = Vexlo::AppEngine;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Stands for the skin language's reader: a model file holds the model's
// identifier (may be empty) or "error"; every model gets one persistent
// parameter "level" (0 to 10).
class CTestModelLoader : public Plugin::IModelFileLoader {
 public:
  // Takes the place of the current loader and puts it back on destruction, so loaders must be
  // destroyed in the reverse order of their creation.
  CTestModelLoader() { previous_ = Plugin::SetModelFileLoader(this); }
  ~CTestModelLoader() override { Plugin::SetModelFileLoader(previous_); }

  bool LoadModelFile(const char* path, AppEngine::ISkinModel& model,
                     Vexlo::Core::IMessageLog& log) override {
    return Build(path, model, log);
  }
  bool LoadPluginModel(const char* path, AppEngine::ISkinModel& model,
                       const Plugin::IPluginGUIConnections&, Vexlo::Core::IMessageLog& log,
                       Vexlo::Core::ICommand*, Vexlo::Core::ICommand*, AppEngine::ISkinModel* shared,
                       AppEngine::ISkinModel* global) override {
    // Takes the lock itself and calls BuildLocked. Going through Build would lock the same
    // std::mutex twice on one thread, which is not allowed.
    std::lock_guard<std::mutex> lock(mutex_);
    lastShared = shared;
    lastGlobal = global;
    return BuildLocked(path, model, log);
  }
  // The key is the path exactly as the loader received it, so callers have to join folder and file
  // name in the same way. A path not read so far gives 0.
  int Reads(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_[path];
  }

  AppEngine::ISkinModel* lastShared = nullptr;
  AppEngine::ISkinModel* lastGlobal = nullptr;

 private:
  bool Build(const char* path, AppEngine::ISkinModel& model, Vexlo::Core::IMessageLog& log) {
    std::lock_guard<std::mutex> lock(mutex_);
    return BuildLocked(path, model, log);
  }
  bool BuildLocked(const char* path, AppEngine::ISkinModel& model, Vexlo::Core::IMessageLog& log) {
    // Counted before the content is looked at, so a broken file counts as read too.
    ++reads_[path];
    const std::string text = ReadText(path);
    // The whole text must match: "error" followed by a line break would be taken as an identifier.
    if (text == "error") {
      log.AddMessage(Vexlo::Core::IMessageLog::kError, "broken", 0);
      return false;
    }
    model.SetName(text.c_str());
    auto* level = new Vexlo::DataModel::Objects::CCaptureParam();
    // The range leaves room for the levels used below, 3 to 6, and a freshly built model reads 0.
    level->GetInfo().SetMaxValue(10.0);
    model.AddObject("level", level, nullptr, 1);
    model.AddPersistentObject("level", nullptr, true);
    return true;
  }

  std::mutex mutex_;
  std::map<std::string, int> reads_;
  Plugin::IModelFileLoader* previous_ = nullptr;
};

using Param = Vexlo::DataModel::TICaptureObject<double, Vexlo::DataModel::Objects::IConstParamInfo>;

// On the model's own thread, as everything that touches it.
void SetLevel(AppEngine::ISkinModel& model, double value) {
  // The command lives on the stack and captures by reference, so it must have run by the time
  // Invoke returns. GetLevel depends on the same thing, as it returns its result right after the
  // call. A model without "level" is left as it is.
  TestSupport::CFunctionCommand command([&] {
    auto* object = model.GetObjectsDictionary().GetObject("level");
    auto* level = object ? static_cast<Param*>(object->GetMember(
                               Vexlo::Runtime::TTypeInfo<Param>::kTypeId))
                         : nullptr;
    if (level != nullptr) level->SetValue(value);
  });
  model.GetThreadInvoker()->Invoke(&command, false);
}

double GetLevel(AppEngine::ISkinModel& model) {
  // Lies outside the parameter's range of 0 to 10, so a missing object cannot be mistaken for a
  // level of 0.
  double value = -1.0;
  TestSupport::CFunctionCommand command([&] {
    auto* object = model.GetObjectsDictionary().GetObject("level");
    auto* level = object ? static_cast<Param*>(object->GetMember(
                               Vexlo::Runtime::TTypeInfo<Param>::kTypeId))
                         : nullptr;
    if (level != nullptr) value = level->GetValue();
  });
  model.GetThreadInvoker()->Invoke(&command, false);
  return value;
}

class ModelFiles {
 public:
  // The members are built in declaration order: root comes before config, which needs it, and the
  // loader is installed last.
  explicit ModelFiles(const char* name) : root(NewScratchFolder(name)), config(root) {
    // The trailing slash is needed, since file names are appended directly here and in the keys
    // passed to Reads().
    folder = root + "/data/Model/";
    prefs = root + "/prefs/";
    fs::create_directories(folder);
  }
  void Write(const char* file, const std::string& text) { WriteTextFile(folder + file, text); }
  std::unique_ptr<CPluginHarness> NewInstance() {
    CHarnessOptions options;
    // The harness gets a pointer to this config, so the ModelFiles object must outlive the
    // instances it creates.
    options.config = &config;
    return std::make_unique<CPluginHarness>(options);
  }
  Plugin::IOwnedAudioPluginModel& ModelOf(CPluginHarness& harness) {
    return harness.Internals().GetPluginModel();
  }

  std::string root;
  std::string folder;
  std::string prefs;
  CTestConfig config;
  CTestModelLoader loader;
};

TEST(PluginModelTest, InstancesShareTheSharedAndGlobalModels) {
  ModelFiles files("share");
  files.Write("model.model", "dsp");
  files.Write("shared.model", "Shared");
  files.Write("global.model", "Prefs");
  auto first = files.NewInstance();
  auto second = files.NewInstance();
  auto& a = files.ModelOf(*first);
  auto& b = files.ModelOf(*second);
  ASSERT_NE(a.GetModel(), nullptr);
  ASSERT_NE(a.GetSharedModel(), nullptr);
  ASSERT_NE(a.GetGlobalModel(), nullptr);
  EXPECT_NE(a.GetModel(), b.GetModel());
  EXPECT_EQ(a.GetSharedModel(), b.GetSharedModel());
  EXPECT_EQ(a.GetGlobalModel(), b.GetGlobalModel());
  EXPECT_EQ(files.loader.Reads(files.folder + "shared.model"), 1);
  EXPECT_EQ(files.loader.Reads(files.folder + "global.model"), 1);
  EXPECT_EQ(files.loader.Reads(files.folder + "model.model"), 2);
  // The own model sees the other two.
  EXPECT_EQ(files.loader.lastShared, b.GetSharedModel());
  EXPECT_EQ(files.loader.lastGlobal, b.GetGlobalModel());

  // The shared models stay while one instance still uses them.
  AppEngine::ISkinModel* shared = b.GetSharedModel();
  // The pointer was taken from the second instance, because the first one returns null after its
  // Shutdown(). The level of 4 shows that the model is still the same one and was not rebuilt.
  SetLevel(*shared, 4.0);
  first->Shutdown();
  EXPECT_EQ(a.GetModel(), nullptr);
  EXPECT_EQ(a.GetSharedModel(), nullptr);
  EXPECT_EQ(GetLevel(*shared), 4.0);
  second->Shutdown();
  // A new instance reads the files again.
  auto third = files.NewInstance();
  // The last user is gone, so the count rises to 2 and the level is back at 0 instead of 4: the
  // shared model's value was not carried over.
  EXPECT_EQ(files.loader.Reads(files.folder + "shared.model"), 2);
  EXPECT_EQ(GetLevel(*files.ModelOf(*third).GetSharedModel()), 0.0);
}

// The identifier in the model file decides the name of the state file. "Prefs" gives Prefs.xml and
// an empty identifier falls back to the model's file name, while "../escape" and ".hidden" get no
// state file at all, neither inside the preferences folder nor next to it.
TEST(PluginModelTest, TheGlobalModelKeepsItsStateInTheUserPreferences) {
  struct Case {
    const char* id;
    const char* file;  // empty: no state file
  };
  const Case cases[] = {{"Prefs", "Prefs.xml"}, {"", "global.model.xml"}, {"../escape", ""}, {".hidden", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ModelFiles files("global");
    files.Write("global.model", c.id);
    {
      // The inner scope ends the only instance, and with it the global model, before the test
      // looks for the saved file.
      auto instance = files.NewInstance();
      AppEngine::ISkinModel* global = files.ModelOf(*instance).GetGlobalModel();
      ASSERT_NE(global, nullptr);
      SetLevel(*global, 6.0);
    }
    if (*c.file == '\0') {
      EXPECT_TRUE(fs::is_empty(files.prefs));
      EXPECT_FALSE(fs::exists(files.root + "/prefs/../escape.xml"));
      continue;
    }
    const std::string path = files.prefs + c.file;
    ASSERT_TRUE(fs::exists(path));
    Vexlo::Serialization::CXmlDataObject document("Global");
    ASSERT_TRUE(document.LoadFile(path.c_str()));
    EXPECT_NE(ReadText(path).find("<Global"), std::string::npos);
    // The element below the root is named by the same rule as the file: the identifier, or
    // global.model when there is none.
    const std::string objectName = *c.id ? c.id : "global.model";
    EXPECT_NE(ReadText(path).find("<" + objectName), std::string::npos);
    // The next process-wide load reads it back.
    auto again = files.NewInstance();
    // The level of 6 can only come from the state file, since a new model starts at 0.
    EXPECT_EQ(GetLevel(*files.ModelOf(*again).GetGlobalModel()), 6.0);
  }
}

TEST(PluginModelTest, StateOfTheOwnModel) {
  ModelFiles files("state");
  files.Write("model.model", "");
  auto instance = files.NewInstance();
  auto& model = files.ModelOf(*instance);
  ASSERT_NE(model.GetModel(), nullptr);
  CCountingCommand changes;
  model.GetChangeEvent().AddListener(changes);
  SetLevel(*model.GetModel(), 3.0);
  EXPECT_EQ(changes.count.load(), 1);

  Vexlo::Serialization::CXmlDataObject saved("Preset");
  ASSERT_TRUE(instance->Internals().Serialize(saved));
  // Moves the level away from the saved 3, so that the restore has something to undo.
  SetLevel(*model.GetModel(), 5.0);
  ASSERT_TRUE(instance->Internals().DeSerialize(saved));
  EXPECT_EQ(GetLevel(*model.GetModel()), 3.0);
  EXPECT_TRUE(model.IsEnabled());

  // A state without the model's part resets it, an undo step keeps it.
  Vexlo::Serialization::CIncrementalMemDataObject undo(nullptr, true, nullptr);
  // Both documents carry nothing but a version. The incremental one leaves the level at 3, because
  // what it lacks counts as unchanged; the plain XML one brings the level back to 0.
  undo.WriteInt("version", 4);
  ASSERT_TRUE(model.DeSerialize(undo));
  EXPECT_EQ(GetLevel(*model.GetModel()), 3.0);
  Vexlo::Serialization::CXmlDataObject without("Preset");
  without.WriteInt("version", 4);
  ASSERT_TRUE(model.DeSerialize(without));
  EXPECT_EQ(GetLevel(*model.GetModel()), 0.0);
  // The listener is a local declared after the instance and is destroyed first, so it must leave
  // the event before that.
  model.GetChangeEvent().RemoveListenerAll(&changes);
}

// One file makes the loader fail and two do not exist, with the same outcome: null models on an
// object that is still enabled. Saving and loading keep succeeding, and the saved text has no
// "state" part.
TEST(PluginModelTest, MissingOrBrokenModelFilesLoadNothing) {
  ModelFiles files("missing");
  files.Write("shared.model", "error");
  auto instance = files.NewInstance();
  auto& model = files.ModelOf(*instance);
  EXPECT_EQ(model.GetModel(), nullptr);
  EXPECT_EQ(model.GetSharedModel(), nullptr);
  EXPECT_EQ(model.GetGlobalModel(), nullptr);
  EXPECT_TRUE(model.IsEnabled());
  Vexlo::Serialization::CXmlDataObject document("Preset");
  EXPECT_TRUE(model.Serialize(document));
  char* text = nullptr;
  ASSERT_TRUE(document.Print(text));
  // Print allocates the text with new[] and leaves it to the caller.
  const std::unique_ptr<char[]> owned(text);
  EXPECT_EQ(std::string(text).find("state"), std::string::npos);
  EXPECT_TRUE(model.DeSerialize(document));
}

}  // namespace
