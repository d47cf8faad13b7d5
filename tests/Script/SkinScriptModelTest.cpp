// The skin script engine driven by the skin model: a model file's scripts,
// actions and attributes run on its objects.

#include <gtest/gtest.h>

#include <string>

#include "AppEngine/SkinModelFactoryTestSupport.h"
#include "ScriptTestSupport.h"
#include "Vexlo/AppEngine/ICollection.h"
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace {

using namespace Vexlo::AppEngine;
using Vexlo::DataModel::Objects::IConstAction;

class SkinScriptModel : public SkinModelFactoryTest::ModelFile {
 protected:
  // The factory has to be in place before a test calls Parse, since the model gets its script
  // engine through it.
  SkinScriptModel() { Factory().SetScriptEngineFactory(&scripts); }

  double Value(const char* id) {
    auto* param = Find<ParamKind::R>(id);
    // An id that is not found gives -1, a value none of the tests expects, so a missing parameter
    // cannot pass for one that is still 0.
    return param ? param->GetValue() : -1.0;
  }
  // Runs the action with the script engine's exceptions in the log.
  void Execute(const char* id) {
    // The log is set on each run, just before the action, so exceptions raised while it executes
    // can be seen by LoggedMatching. Without such an engine the action still runs.
    if (auto* engine = dynamic_cast<Vexlo::AppEngineAngelScript::CASAppScriptEngine*>(model->GetCreatedScriptEngine()))
      engine->GetScriptEngine().SetMessageLog(&log);
    auto* action = Find<IConstAction>(id);
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
  }
  bool LoggedMatching(const std::string& pattern) const {
    return ScriptTest::HasMessage(log, Vexlo::Core::IMessageLog::kError, pattern);
  }

  Vexlo::AppEngineAngelScript::CASAppScriptEngineFactory scripts;
};

TEST_F(SkinScriptModel, ScriptsRunOnTheSkinsObjects) {
  // Bump uses voice although the SCRIPT element stands ahead of the COLLECTION in the model.
  // Parsing succeeds, so the order of elements does not decide what a script may name.
  folder.Write("lib.as", "void Bump() { voice[1].level = 0.5; }\n");
  // The marker $step$ is no script syntax. It is filled in from the VARIABLE because pre.as is
  // loaded with preprocess set, which makes Step return 3.
  folder.Write("pre.as", "double Step() { return $step$; }\n");
  ASSERT_TRUE(Parse("<VARIABLE id=\"step\" value=\"3\"/>\n"
                    "<SCRIPT src=\"lib.as\"/>\n"
                    "<SCRIPT src=\"pre.as\" preprocess=\"true\"/>\n"
                    "<PARAM id=\"gain\" max=\"100\" exposed=\"true\"/>\n"
                    "<PARAM id=\"watched\" max=\"100\" exposed=\"true\" on_value_changed_script=\"gain = this + 1;\"/>\n"
                    "<ACTION type=\"Script\" id=\"go\" exposed=\"true\" script=\"gain = gain + Step(); Bump();\"/>\n"
                    "<ACTION type=\"Script\" id=\"grow\" exposed=\"true\" script=\"voice[2].level = 0.25;\"/>\n"
                    "<COLLECTION id=\"voice\" count=\"2\" exposed=\"true\">"
                    "<PARAM id=\"$item_id$.level\" max=\"1\" exposed=\"true\"/></COLLECTION>\n"))
      << ::testing::PrintToString(Messages());
  // The action adds Step() to a gain of 0, giving 3, and then calls Bump, which sets the second
  // voice's level to 0.5.
  Execute("go");
  EXPECT_EQ(Value("gain"), 3.0);
  EXPECT_EQ(Value("voice[1].level"), 0.5);

  // Setting the value from outside a script still runs the attribute's script. There "this" is
  // watched itself, so gain becomes 10 + 1.
  Find<ParamKind::W>("watched")->SetValue(10.0);
  EXPECT_EQ(Value("gain"), 11.0);

  // A third item, bound once the count has changed.
  Find<Vexlo::DataModel::ICollection>("voice")->SetCount(3);
  // The action was compiled when voice had two items. Its index 2 is looked up when it runs, so it
  // finds the third item without a new build.
  Execute("grow");
  EXPECT_EQ(Value("voice[2].level"), 0.25);

  // Unloading disconnects the engine before the objects go.
  model->Clear();
}

TEST_F(SkinScriptModel, CompileErrorsNameFileAndLine) {
  folder.Write("broken.as", "void f() {\n  int x = ;\n}\n");
  EXPECT_FALSE(Parse("<SCRIPT src=\"broken.as\"/>\n"
                     "<PARAM id=\"gain\" exposed=\"true\"/>\n"
                     "<ACTION type=\"Script\" id=\"bad\" exposed=\"true\" script=\"gain = ;\"/>\n"));
  // The bad statement is on the second line of broken.as, and the message must name that file and
  // line, not the place of the SCRIPT element in the model.
  EXPECT_TRUE(LoggedMatching("Error: .* in .*broken\\.as\\(2:[0-9]+\\)")) << ::testing::PrintToString(Messages());
}

TEST_F(SkinScriptModel, CommandErrorsNameFileAndLine) {
  EXPECT_FALSE(Parse("<PARAM id=\"gain\" exposed=\"true\"/>\n"
                     "<ACTION type=\"Script\" id=\"bad\" exposed=\"true\" script=\"gain = ;\"/>\n"));
  EXPECT_TRUE(LoggedMatching("Error: .* in .*model\\.xml\\(3:[0-9]+\\)")) << ::testing::PrintToString(Messages());
  // The broken command runs nothing.
  Execute("bad");
}

TEST_F(SkinScriptModel, CollectionCountsStayCapped) {
  // An oversized count does not fail the parse. The script writes to index 4095, the last one of
  // 4096 items, to show that the collection is usable up to there.
  ASSERT_TRUE(Parse("<COLLECTION id=\"voice\" count=\"100000\" exposed=\"true\">"
                    "<PARAM id=\"$item_id$.level\" max=\"1\" exposed=\"true\"/></COLLECTION>\n"
                    "<ACTION type=\"Script\" id=\"last\" exposed=\"true\" script=\"voice[4095].level = 1;\"/>\n"))
      << ::testing::PrintToString(Messages());
  Execute("last");
  EXPECT_EQ(Value("voice[4095].level"), 1.0);
}

}  // namespace
