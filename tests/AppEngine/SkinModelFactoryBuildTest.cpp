/*
 * Builds skin models from small XML documents and checks what the build logs, creates and switches
 * on the way. The shared fixture parses a document into its model, and the tests then read the
 * result back from the log, the dictionaries and typed lookups. Scripted builds are observed
 * through a recording engine that appends to a list kept by its factory, so the order of the
 * requests can be compared as a whole. Rebuilding the same document needs the model cleared and
 * the factory reset first. The last test uses the free loading and importing functions on models
 * of its own.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "SkinModelFactoryTestSupport.h"
#include "Vexlo/AppEngine/SkinModelLoading.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;
using Vexlo::DataModel::Objects::CCaptureParam;

using WParam = ParamKind::W;
using RParam = ParamKind::R;

// The build steps' messages, in the order logged.
std::vector<std::string> Steps(const std::vector<std::string>& messages) {
  // Only membership counts here: the result follows the order of the log, not of this table. A
  // text must match an entry in full, so a reworded step drops out of the result and the caller's
  // comparison fails.
  static const std::vector<std::string> kSteps = {
      "Pre-Parsing the model...",        "Parsing the model...",
      "Pre-Linking objects (managing dynamic collections)...",
      "Pre-Compiling Collections...",    "Pre-Compiling Script Model...",
      "Storing objects information...",  "Building Script Model...",
      "Compiling Scripts...",            "Setting up collections count...",
      "Linking objects...",              "Executing Post Build Commands",
      "Cleaning...",                     "Fatal error: model parsing failed"};
  std::vector<std::string> steps;
  for (const std::string& message : messages)
    if (std::find(kSteps.begin(), kSteps.end(), message) != kSteps.end()) steps.push_back(message);
  return steps;
}

// An engine that records what the build asks of it.
class RecordingEngine : public IAppScriptEngine {
 public:
  explicit RecordingEngine(std::vector<std::string>& calls) : m_calls(calls) {}
  void Disconnect() override {}
  // Notes the ids it was given, so an object a alone is recorded as "declare a;". Returning true
  // lets the build go on to the later steps.
  bool DeclareModel(const IConstSkinDynamicObjectsDictionary& objects) override {
    m_calls.push_back("declare " + Join(objects));
    return true;
  }
  bool BindModel(const IConstSkinDynamicObjectsDictionary& objects) override {
    m_calls.push_back("bind " + Join(objects));
    return true;
  }
  bool AddScriptFile(const char*, Vexlo::Core::IMessageLog*) override { return true; }
  bool AddScriptSection(const char*, const char*, Vexlo::Core::IMessageLog*) override { return true; }
  bool LoadLibrary(const char*) override { return true; }
  Vexlo::Core::ICommand* CreateCommand(const char*, const char*, const char*, int32_t) override { return nullptr; }
  bool Build(Vexlo::Core::IMessageLog*) override {
    m_calls.push_back("build");
    return true;
  }

 private:
  // Ids yields a set, so the text is sorted whatever the order of declaration: objects b and a
  // give "a;b;".
  static std::string Join(const IConstSkinDynamicObjectsDictionary& objects) {
    std::string text;
    for (const std::string& id : SkinModelTest::Ids(objects)) text += id + ";";
    return text;
  }
  // The list belongs to the engine factory. Declaring, binding and building must not happen once
  // that factory is gone; Disconnect leaves the list alone and may still run.
  std::vector<std::string>& m_calls;
};

// Keeps the recorded calls outside the engine, so a test can read them without holding an engine
// pointer. Each engine is handed over with new and not remembered here, which leaves its deletion
// to the receiver.
class RecordingEngineFactory : public IAppScriptEngineFactory {
 public:
  IAppScriptEngine* CreateScriptEngine() override { return new RecordingEngine(calls); }
  std::vector<std::string> calls;
};

class ModelFactoryBuild : public ModelFile {};

TEST_F(ModelFactoryBuild, StepsRunInOrderWithTheirTexts) {
  ASSERT_TRUE(Parse("<PARAM id=\"a\" persistent=\"true\"/>"));
  // No engine factory was set, so the three script steps are missing: pre-compiling the script
  // model, building it and compiling the scripts.
  EXPECT_EQ(Steps(Messages()),
            (std::vector<std::string>{"Pre-Parsing the model...", "Parsing the model...",
                                      "Pre-Linking objects (managing dynamic collections)...",
                                      "Pre-Compiling Collections...", "Storing objects information...",
                                      "Setting up collections count...", "Linking objects...",
                                      "Executing Post Build Commands", "Cleaning..."}));
  // Goes through the whole log and not just the steps, so one stray warning or error fails the
  // test and prints its own text.
  for (int i = 0; i < int(log.GetCount()); ++i) {
    EXPECT_EQ(log.GetMessageType(i), Vexlo::Core::IMessageLog::kInformation) << log.GetMessageText(i);
    EXPECT_EQ(log.GetMessageLevel(i), 0u);
  }
  EXPECT_TRUE(model->IsEnabled());
  EXPECT_NE(model->GetPersistentDictionary().GetObject("a"), nullptr);
}

TEST_F(ModelFactoryBuild, ScriptStepsRunOnlyWithAnEngine) {
  RecordingEngineFactory engines;
  // Has to come before Parse. The model gets its engine at once, as the next check shows, and the
  // build then includes the script steps.
  Factory().SetScriptEngineFactory(&engines);
  ASSERT_NE(model->GetScriptEngine(), nullptr);
  // The parameter b is persistent but not exposed. It would appear as "b;" in the recorded calls
  // if the engine were given more than the exposed objects.
  ASSERT_TRUE(Parse("<PARAM id=\"a\" exposed=\"true\"/><PARAM id=\"b\" persistent=\"true\"/>"));
  const std::vector<std::string> steps = Steps(Messages());
  const std::vector<std::string> expected = {"Pre-Parsing the model...", "Parsing the model...",
                                             "Pre-Linking objects (managing dynamic collections)...",
                                             "Pre-Compiling Collections...", "Pre-Compiling Script Model...",
                                             "Storing objects information...", "Building Script Model...",
                                             "Compiling Scripts...", "Setting up collections count...",
                                             "Linking objects...", "Executing Post Build Commands", "Cleaning..."};
  EXPECT_EQ(steps, expected);
  // Scripts see the exposed objects only, declared before being bound.
  EXPECT_EQ(engines.calls, (std::vector<std::string>{"declare a;", "bind a;", "build"}));
}

TEST_F(ModelFactoryBuild, UnreadableDocumentsFailWithTheFatalMessage) {
  // The PARAM is never closed. The pre-pass reads the document first, so the failure falls there
  // and "Parsing the model..." is not logged.
  EXPECT_FALSE(Parse("<PARAM id=\"a\">"));
  EXPECT_EQ(Steps(Messages()),
            (std::vector<std::string>{"Pre-Parsing the model...", "Fatal error: model parsing failed"}));
  EXPECT_TRUE(model->GetObjectsDictionary().GetObject("a") == nullptr);

  // Steps reads the entire log, so the messages of the first failure must go before the second one
  // is checked.
  log.Clear();
  // With false there is no pre-pass, so the missing file is noticed in the parsing step itself.
  EXPECT_FALSE(Factory().ParseModelFile((folder / "absent.xml").c_str(), false));
  EXPECT_EQ(Steps(Messages()), (std::vector<std::string>{"Parsing the model...", "Fatal error: model parsing failed"}));
}

TEST_F(ModelFactoryBuild, ThePrePassCreatesOnlyWhatIsReferenced) {
  // The exposed formula is wanted for itself, and it names later, which makes that one wanted too.
  // Nothing refers to unused, so the pre-pass leaves it out.
  const std::string body =
      "<FORMULA_PARAM id=\"twice\" formula=\"later * 2\" exposed=\"true\"/>"
      "<PARAM id=\"unused\"/>"
      "<PARAM id=\"later\" max=\"10\" default=\"3\"/>";
  ASSERT_TRUE(Parse(body));
  EXPECT_EQ(Find<WParam>("unused"), nullptr);
  WParam* later = Find<WParam>("later");
  RParam* twice = Find<RParam>("twice");
  ASSERT_NE(later, nullptr);
  ASSERT_NE(twice, nullptr);
  // A formula follows an object declared after it.
  EXPECT_DOUBLE_EQ(twice->GetValue(), 6.0);
  // The formula recomputes when its input changes: the default 3 gave 3 * 2 = 6, and 4 gives 8.
  later->SetValue(4.0);
  EXPECT_DOUBLE_EQ(twice->GetValue(), 8.0);

  model->Clear();
  factory.reset();
  // The same text without the pre-pass: an element is made even when nothing refers to it, so
  // unused now exists.
  ASSERT_TRUE(Parse(body, false));
  EXPECT_NE(Find<WParam>("unused"), nullptr);
}

TEST_F(ModelFactoryBuild, TheModelIsDisabledWhileItIsBuilt) {
  // Starting from the enabled state makes both switches visible as changes, on to off and then off
  // to on, hence a count of 2. The counter is attached afterwards so that this call is not
  // counted.
  model->Enable(true);
  SkinModelTest::EventCounter changes(model->GetEnabledChangedEvent());
  // The third argument adds attributes to the MODEL element and so begins with a space.
  ASSERT_TRUE(Parse("<PARAM id=\"a\"/>", false, " id=\"dsp\""));
  // Off at the MODEL start, on again once built.
  EXPECT_EQ(changes.count, 2);
  EXPECT_TRUE(model->IsEnabled());
  EXPECT_STREQ(model->GetName(), "dsp");
}

TEST_F(ModelFactoryBuild, AliveSwitchesTheModel) {
  // The document never declares alive. Naming it in the formula is enough for the build to supply
  // the parameter.
  ASSERT_TRUE(Parse("<FORMULA_PARAM id=\"awake\" formula=\"alive\" exposed=\"true\"/>"));
  WParam* alive = Find<WParam>("alive");
  ASSERT_NE(alive, nullptr);
  EXPECT_EQ(alive->GetInfo().GetType(), 0u);
  EXPECT_DOUBLE_EQ(alive->GetInfo().GetDefaultValue(), 1.0);
  EXPECT_DOUBLE_EQ(alive->GetValue(), 1.0);
  // ToText allocates the text and leaves it to the caller, who releases it with delete[].
  char* text = nullptr;
  alive->GetInfo().GetValueToText().ToText(&text, 0.0);
  EXPECT_STREQ(text, "asleep");
  delete[] text;
  // Writing 0 disables the model, yet the formula still follows and reads 0. Writing 1 below
  // enables the model again.
  alive->SetValue(0.0);
  EXPECT_FALSE(model->IsEnabled());
  EXPECT_DOUBLE_EQ(Find<RParam>("awake")->GetValue(), 0.0);
  alive->SetValue(1.0);
  EXPECT_TRUE(model->IsEnabled());
}

TEST_F(ModelFactoryBuild, ParamMaxIsTheLargestDoubleInFixedForm) {
  // In "%f" form the largest double takes 309 digits, a point and 6 decimals, 316 characters in
  // all, plus the terminator.
  char expected[700];
  std::snprintf(expected, sizeof(expected), "%f", DBL_MAX);
  // The string shows the substituted text itself, while the parameter shows that it reads back as
  // a number. Neither is referenced, so the pre-pass must stay off for both to be made.
  ASSERT_TRUE(Parse("<STRING id=\"max\" default=\"$_PARAM_MAX_$\"/><PARAM id=\"p\" max=\"$_PARAM_MAX_$\"/>", false));
  auto* max = Find<StringKind::R>("max");
  ASSERT_NE(max, nullptr);
  EXPECT_STREQ(max->GetValue(), expected);
  EXPECT_EQ(std::string(expected).size(), 316u);
  // An exact comparison is right here: the text holds every digit of the integer part, so it
  // converts back to the same double.
  EXPECT_EQ(Find<WParam>("p")->GetInfo().GetMaxValue(), DBL_MAX);
}

TEST_F(ModelFactoryBuild, ElementsPublishedBeforeTheModelTakeItsPollingPeriods) {
  // Stands in for an element with a polling period. It starts at 7, a value neither attribute
  // below uses, so a period that was never set would show.
  struct Polled : public Vexlo::Core::IRefreshTime {
    void SetRefreshTime(int ms) override { period = ms; }
    int GetRefreshTime() const override { return period; }
    int period = 7;
  };
  Polled meter, level;
  auto publish = [&](const char* id, Polled& object) {
    // The polled objects are locals of the test, so the wrapper published here must leave their
    // deletion to the test.
    auto* dynamic = new Vexlo::Runtime::CDynamicObject();
    dynamic->AddMember(new Vexlo::Core::TOwnership<Vexlo::Core::IRefreshTime>(&object, 0),
                       Vexlo::Runtime::InterfaceIds::kIRefreshTime);
    // A failed assertion only leaves the lambda; the test itself would carry on.
    ASSERT_TRUE(model->GetObjectsDictionary().AddObject(id, dynamic, 1));
  };
  publish("meter", meter);
  publish("level", level);
  // The general period of 40 reaches meter, which has no attribute of its own, while
  // level_refresh_time sets 15 for the element published as level.
  ASSERT_TRUE(Parse("", false, " refresh_time_ms=\"40\" level_refresh_time=\"15\""));
  EXPECT_EQ(meter.period, 40);
  EXPECT_EQ(level.period, 15);
  // The fixture's model outlives this body, so its references to the two locals must go before
  // they do.
  model->Clear();
}

TEST(SkinModelLoading, LoadsAModelFileWithThePrePass) {
  TempFolder folder;
  const std::string path = folder.Write(
      "m.model", "<MODEL id=\"dsp\"><PARAM id=\"gain\" exposed=\"true\"/><PARAM id=\"unused\"/></MODEL>");
  TestSupport::CManualTimerProvider timers;
  SkinModelFactoryTest::ManualInvoker invoker;
  Vexlo::CoreUtilities::CMemMessageLog log;
  CSkinModel source(&timers, &invoker, &log);
  ASSERT_TRUE(LoadSkinModelFile(path.c_str(), source, &log));
  EXPECT_EQ(log.GetMessagesCount(Vexlo::Core::IMessageLog::kError), 0u);
  EXPECT_STREQ(source.GetName(), "dsp");
  EXPECT_EQ(SkinModelTest::Ids(source.GetExposedDictionary()), (std::set<std::string>{"gain"}));
  EXPECT_EQ(source.GetObjectsDictionary().GetObject("unused"), nullptr);

  // Imported under the source's name, filtered, not owned.
  CSkinModel target(&timers, &invoker, &log);
  CSkinModelExposure filter;
  filter.Add("dsp.gain");
  ASSERT_TRUE(ImportModelObjects(target, source, &filter));
  EXPECT_EQ(SkinModelTest::Ids(target.GetObjectsDictionary()), (std::set<std::string>{"dsp.gain"}));
  // The target holds the very same dynamic object as the source, not a copy. It has to drop the
  // entry before the source destroys it.
  EXPECT_EQ(target.GetObjectsDictionary().GetObject("dsp.gain"), source.GetObjectsDictionary().GetObject("gain"));
  // Importing again while the target still holds dsp.gain returns false.
  EXPECT_FALSE(ImportModelObjects(target, source, &filter));
  target.Clear();

  // An unnamed source gives no prefix, not even a dot: the object arrives as "gain". The null
  // filter lets it through.
  source.SetName("");
  ASSERT_TRUE(ImportModelObjects(target, source, nullptr));
  EXPECT_NE(target.GetObjectsDictionary().GetObject("gain"), nullptr);
  target.Clear();

  EXPECT_FALSE(LoadSkinModelFile((folder / "none.model").c_str(), source, &log));
  EXPECT_GT(log.GetMessagesCount(Vexlo::Core::IMessageLog::kError), 0u);
}

}  // namespace
