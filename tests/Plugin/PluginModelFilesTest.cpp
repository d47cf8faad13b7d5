// The plug-in model read from real MODEL documents, through the skin
// language's own reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestFilePaths.h"
#include "TestSupport/FunctionCommand.h"
#include "TestSupport/LinkTestSupport.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Audio/Plugin/AudioPluginModelLoader.h"
#include "Vexlo/Audio/Plugin/PluginModelObjects.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace PluginTesting;
namespace AppEngine = Vexlo::AppEngine;
namespace fs = std::filesystem;
using Param = Vexlo::DataModel::TICaptureObject<double, Objects::IConstParamInfo>;
using ConstParam = Vexlo::DataModel::TIConstCaptureObject<double, Objects::IConstParamInfo>;
using ConstString = Vexlo::DataModel::TIConstCaptureObject<const char*, Objects::IConstStringInfo>;

// A file that cannot be opened gives empty text, so a search in it fails instead of the read.
std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool Has(const AppEngine::ISkinModel& model, const char* id) {
  return model.GetObjectsDictionary().GetObject(id) != nullptr;
}

// On the model's own thread, as everything that touches it; -1 without the
// parameter.
double GetParam(AppEngine::ISkinModel& model, const char* id) {
  double value = -1.0;
  TestSupport::CFunctionCommand command([&] {
    if (auto* param = AppEngine::GetTypedObject<ConstParam>(model.GetObjectsDictionary(), id, false))
      value = param->GetValue();
  });
  // The command is a local and writes to another local by reference, so Invoke must have run it by
  // the time it returns.
  model.GetThreadInvoker()->Invoke(&command, false);
  return value;
}

// Looks the object up as the writable type, where GetParam needs only the constant one. An unknown
// id changes nothing, so a mistyped one shows up in the next value check.
void SetParam(AppEngine::ISkinModel& model, const char* id, double value) {
  TestSupport::CFunctionCommand command([&] {
    if (auto* param = AppEngine::GetTypedObject<Param>(model.GetObjectsDictionary(), id, false))
      param->SetValue(value);
  });
  model.GetThreadInvoker()->Invoke(&command, false);
}

// Joins the log into one text, for failure output and for searching.
std::string Messages(const Vexlo::CoreUtilities::CMemMessageLog& log) {
  std::string text;
  for (int i = 0; i < static_cast<int>(log.GetCount()); ++i) text += std::string(log.GetMessageText(i)) + "\n";
  return text;
}

// LoadPluginModel on a model of the test's own, whose proxies never tick.
class LoadPluginModelTest : public ::testing::Test {
 protected:
  // Writes the document to a real file first, because the loader takes a path. Objects of the
  // shared model, if one is given, can be named in the document by that model's name, as in
  // Shared.level.
  bool Load(const std::string& document, AppEngine::ISkinModel* shared = nullptr) {
    const std::string path = folder + "/model.model";
    WriteTextFile(path, document);
    return Plugin::LoadPluginModel(path.c_str(), model, harness.Internals().GetGUIConnections(), log,
                                   &changed, &stateChanged, shared, nullptr);
  }
  // Cleared here because the two commands are declared after the model and so are destroyed before
  // it, while the loaded objects still refer to them.
  ~LoadPluginModelTest() override { model.Clear(); }

  std::string folder = NewScratchFolder("load-plugin-model");
  CPluginHarness harness;
  TestSupport::CManualTimerProvider timers;
  Vexlo::CoreUtilities::CMemMessageLog log;
  // Declared after the harness, timers and log, so it is destroyed before them.
  AppEngine::CSkinModel model{&timers, nullptr, nullptr};
  CCountingCommand changed, stateChanged;
};

TEST_F(LoadPluginModelTest, TheDocumentSeesTheNamedObjectsAndTheConstants) {
  TestSupport::CManualTimerProvider sharedTimers;
  AppEngine::CSkinModel shared(&sharedTimers, nullptr, nullptr);
  // The name is the prefix under which the document finds this model's objects.
  shared.SetName("Shared");
  shared.AddObject("level", new Objects::CCaptureParam(), nullptr, 1);
  shared.AddObject("other", new Objects::CCaptureParam(), nullptr, 1);

  ASSERT_TRUE(Load("<MODEL id='dsp'>"
                   "<PARAM id='gain' max='100'/>"
                   "<PARAM_LINK from='dsp.input1' to='gain'/>"
                   "<PARAM id='shared_level' max='10'/>"
                   "<PARAM_LINK from='Shared.level' to='shared_level'/>"
                   "<FORMULA_PARAM id='inputs' formula='$PLUGIN_INPUT_PARAMS_COUNT$ * 10' exposed='true'/>"
                   "<STRING id='product' default='$PLUGIN_NAME$' exposed='true'/>"
                   "</MODEL>",
                   &shared))
      << Messages(log);
  EXPECT_STREQ(model.GetName(), "dsp");
  // Only what the document names is published or imported.
  EXPECT_TRUE(Has(model, "dsp.input1"));
  EXPECT_FALSE(Has(model, "dsp.input2"));
  EXPECT_FALSE(Has(model, "dsp.sample_rate"));
  EXPECT_TRUE(Has(model, "Shared.level"));
  EXPECT_FALSE(Has(model, "Shared.other"));
  // Present although the document does not mention it, unlike the other published objects checked
  // here.
  EXPECT_TRUE(Has(model, "midi.last_message"));
  EXPECT_FALSE(Has(model, "midi.input0.cc"));

  auto* inputs = AppEngine::GetTypedObject<ConstParam>(model.GetObjectsDictionary(), "inputs", false);
  ASSERT_NE(inputs, nullptr);
  // The constant counts the host's parameters including the bypass, so the formula gives 3 * 10.
  EXPECT_EQ(inputs->GetValue(), 30.0);
  auto* product = AppEngine::GetTypedObject<ConstString>(model.GetObjectsDictionary(), "product", false);
  ASSERT_NE(product, nullptr);
  EXPECT_STREQ(product->GetValue(), "Test Filter");

  // The published input reaches the instance and runs both commands.
  auto* input = AppEngine::GetTypedObject<Param>(model.GetObjectsDictionary(), "dsp.input1", false);
  ASSERT_NE(input, nullptr);
  // Ids follow the host's numbering: dsp.input1 is host item 1, the filter's first input, since
  // item 0 is the bypass.
  input->SetValue(4.0);
  EXPECT_EQ(harness.InputParams().GetItem(1).GetValue(), 4.0);
  // At least one run is required; how often a single change runs the commands is left open.
  EXPECT_GE(changed.count.load(), 1);
  EXPECT_GE(stateChanged.count.load(), 1);
  // The document is linked to the local shared model, which goes out of scope at the end of this
  // test. The fixture's destructor would clear the links too late.
  model.Clear();
}

TEST_F(LoadPluginModelTest, ADocumentThatFailsToPreParsePublishesNothing) {
  // The MODEL element is never closed, so the document fails before its link is looked at.
  EXPECT_FALSE(Load("<MODEL><PARAM_LINK from='dsp.input1' to='x'/>"));
  EXPECT_FALSE(Has(model, "dsp.input1"));
  // Even the object that a valid document gets without naming it is absent, so the failure comes
  // before any publishing.
  EXPECT_FALSE(Has(model, "midi.last_message"));
  EXPECT_GT(log.GetMessagesCount(Vexlo::Core::IMessageLog::kError), 0);
  EXPECT_NE(Messages(log).find("Fatal error: model parsing failed"), std::string::npos);
}

// Model files in a test's own data folder, read by the default reader.
class ModelFiles {
 public:
  // The configuration is built from root, so root must stay declared before it. The two paths are
  // filled in afterwards and name the places under that root where instances look for models and
  // keep the global state.
  explicit ModelFiles(const char* name) : root(NewScratchFolder(name)), config(root) {
    folder = root + "/data/Model/";
    prefs = root + "/prefs/";
    fs::create_directories(folder);
  }
  void Write(const char* file, const std::string& text) { WriteTextFile(folder + file, text); }
  // Instances made here get the same configuration object, which is what lets them share
  // documents. This object has to outlive them, so tests declare it first.
  std::unique_ptr<CPluginHarness> NewInstance() {
    CHarnessOptions options;
    options.config = &config;
    return std::make_unique<CPluginHarness>(options);
  }
  // The reference belongs to the harness's internals and can still be asked after a Shutdown, as
  // long as the harness itself exists.
  static Plugin::IOwnedAudioPluginModel& ModelOf(CPluginHarness& harness) {
    return harness.Internals().GetPluginModel();
  }

  std::string root;
  std::string folder;
  std::string prefs;
  CTestConfig config;
};

TEST(PluginModelFilesTest, InstancesShareTheSharedAndGlobalModelDocuments) {
  ModelFiles files("model-files-share");
  // The links use the MODEL ids of the other two documents, Shared and Prefs, not their file
  // names.
  files.Write("model.model",
              "<MODEL id='dsp'>"
              "<PARAM id='shared_level' max='10'/><PARAM_LINK from='Shared.level' to='shared_level'/>"
              "<PARAM id='prefs_level' max='10'/><PARAM_LINK from='Prefs.level' to='prefs_level'/>"
              "</MODEL>");
  files.Write("shared.model", "<MODEL id='Shared'><PARAM id='level' max='10' persistent='true'/></MODEL>");
  files.Write("global.model", "<MODEL id='Prefs'><PARAM id='level' max='10' persistent='true'/></MODEL>");
  auto first = files.NewInstance();
  auto second = files.NewInstance();
  auto& a = ModelFiles::ModelOf(*first);
  auto& b = ModelFiles::ModelOf(*second);
  // Asserted because the models are dereferenced below; a failed load should end the test here.
  ASSERT_NE(a.GetModel(), nullptr);
  ASSERT_NE(b.GetModel(), nullptr);
  ASSERT_NE(a.GetSharedModel(), nullptr);
  ASSERT_NE(a.GetGlobalModel(), nullptr);
  EXPECT_NE(a.GetModel(), b.GetModel());
  EXPECT_EQ(a.GetSharedModel(), b.GetSharedModel());
  EXPECT_EQ(a.GetGlobalModel(), b.GetGlobalModel());

  // Both own models follow the one shared model; a shared change is the
  // instances' state, a global one is not.
  CCountingCommand changes;
  a.GetChangeEvent().AddListener(changes);
  SetParam(*a.GetSharedModel(), "level", 4.0);
  // The value was set on the shared model and arrives in both own models through their links,
  // without a block or a resume.
  EXPECT_EQ(GetParam(*a.GetModel(), "shared_level"), 4.0);
  EXPECT_EQ(GetParam(*b.GetModel(), "shared_level"), 4.0);
  // Remembered so that the global change below can be shown to add nothing to it.
  const int sharedChanges = changes.count.load();
  EXPECT_GE(sharedChanges, 1);
  SetParam(*a.GetGlobalModel(), "level", 6.0);
  EXPECT_EQ(GetParam(*b.GetModel(), "prefs_level"), 6.0);
  EXPECT_EQ(changes.count.load(), sharedChanges);
  // The listener is destroyed before the instances, so it must be removed first.
  a.GetChangeEvent().RemoveListenerAll(&changes);
  // The state file is named after the global model's id and is already written while both
  // instances are running.
  const std::string prefs = ReadText(files.prefs + "Prefs.xml");
  EXPECT_NE(prefs.find("<Global"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("<Prefs"), std::string::npos) << prefs;

  // Fetched through the second instance, because the first one returns null once it is shut down.
  // The model itself lives on as long as one instance uses it.
  AppEngine::ISkinModel* shared = b.GetSharedModel();
  first->Shutdown();
  EXPECT_EQ(a.GetSharedModel(), nullptr);
  EXPECT_EQ(GetParam(*shared, "level"), 4.0);
  EXPECT_EQ(GetParam(*b.GetModel(), "shared_level"), 4.0);
  second->Shutdown();
  // The last user gone, the next instance reads the documents again; the
  // global model's state file brings its value back.
  auto third = files.NewInstance();
  auto& c = ModelFiles::ModelOf(*third);
  ASSERT_NE(c.GetSharedModel(), nullptr);
  // Nothing restores the shared value, because it belongs to the instances' state and this
  // instance was given none. It starts at 0.0, while the global value is still 6.0.
  EXPECT_EQ(GetParam(*c.GetSharedModel(), "level"), 0.0);
  EXPECT_EQ(GetParam(*c.GetGlobalModel(), "level"), 6.0);
}

TEST(PluginModelFilesTest, TheOwnModelsStateTravelsWithThePluginState) {
  ModelFiles files("model-files-state");
  files.Write("model.model", "<MODEL id='dsp'><PARAM id='level' max='10' persistent='true'/></MODEL>");
  auto instance = files.NewInstance();
  auto& model = ModelFiles::ModelOf(*instance);
  ASSERT_NE(model.GetModel(), nullptr);
  // The value goes to 3.0, is saved, goes to 5.0 and must be 3.0 again after loading, so the
  // result cannot be a leftover of the last change.
  SetParam(*model.GetModel(), "level", 3.0);

  Vexlo::Serialization::CXmlDataObject saved("Preset");
  ASSERT_TRUE(instance->Internals().Serialize(saved));
  SetParam(*model.GetModel(), "level", 5.0);
  ASSERT_TRUE(instance->Internals().DeSerialize(saved));
  EXPECT_EQ(GetParam(*model.GetModel(), "level"), 3.0);
  EXPECT_TRUE(model.IsEnabled());

  // A state without the model's part resets it; an undo step keeps it.
  Vexlo::Serialization::CIncrementalMemDataObject undo(nullptr, true, nullptr);
  // The object holds a version and nothing about the model, so level stays at 3.0.
  undo.WriteInt("version", 4);
  ASSERT_TRUE(model.DeSerialize(undo));
  EXPECT_EQ(GetParam(*model.GetModel(), "level"), 3.0);
  Vexlo::Serialization::CXmlDataObject without("Preset");
  // Again only a version, but in a complete state loaded through the instance: level falls from
  // 3.0 to 0.0.
  without.WriteInt("version", 4);
  ASSERT_TRUE(instance->Internals().DeSerialize(without));
  EXPECT_EQ(GetParam(*model.GetModel(), "level"), 0.0);
}

TEST(PluginModelFilesTest, BrokenDocumentsLoadNoModel) {
  // Three stages of failure: text that is not well-formed, a sound document with the wrong root
  // element, and a proper MODEL whose link names objects that do not exist.
  const char* broken[] = {"<MODEL><PARAM id='a'", "<SKIN/>", "<MODEL><PARAM_LINK from='nowhere' to='none'/></MODEL>"};
  for (const char* document : broken) {
    SCOPED_TRACE(document);
    ModelFiles files("model-files-broken");
    files.Write("model.model", document);
    // The shared document is broken in the same way, so both kinds of model are checked in one
    // pass.
    files.Write("shared.model", document);
    auto instance = files.NewInstance();
    auto& model = ModelFiles::ModelOf(*instance);
    EXPECT_EQ(model.GetModel(), nullptr);
    EXPECT_EQ(model.GetSharedModel(), nullptr);
    // A failed load leaves the instance constructed and its model part enabled, only without a
    // model.
    EXPECT_TRUE(model.IsEnabled());
  }
}

}  // namespace
