/*
 * Covers how ids turn into script variables, classes and members, how "this" in command text gives
 * way to the owner's id, and when a command receives its script. The declaration test pushes a
 * table of id sets through one engine, which it resets before each row. The command tests create
 * commands first and compile them with a later Build, which may be repeated as more commands
 * arrive. After Disconnect, neither built nor unbuilt commands change the model.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "SkinScriptTestSupport.h"
#include "Vexlo/AngelScriptEngine/ASCommand.h"

namespace {

using SkinScriptTest::SkinEngine;
using Vexlo::AppEngineAngelScript::CASAppScriptEngine;

class SkinScriptDeclaring : public SkinEngine {};

TEST_F(SkinScriptDeclaring, IdsBecomeVariablesAndMembers) {
  struct Case {
    const char* what;
    std::vector<const char*> params;
    bool emptyCollection;
    const char* global;
    const char* typePattern;
    std::vector<std::string> members;
    // Each script assigns through the declared variables, so a row also proves that its members
    // are bound to objects and not merely declared.
    const char* script;  // runs against the variables
  } cases[] = {
      {"a group without object", {"a.b", "a.c"}, false, "a", "_Object_Class[0-9]+", {"Param b", "Param c"},
       "a.b = 1; a.c = a.b + 1;"},
      {"a parameter with a sub-object", {"a", "a.b"}, false, "a", "_Param_Class[0-9]+", {"Param b"},
       "a = 2; a.b = a * 2;"},
      {"default", {"x.default"}, false, "x", "_Object_Class[0-9]+", {"Param defaultValue"}, "x.defaultValue = 3;"},
      {"nested groups", {"g.h.k"}, false, "g", "_Object_Class[0-9]+", {}, "g.h.k = 4;"},
      {"malformed ids", {"a[1]b", ".a", "a..b", "ok"}, false, "ok", "Param", {}, "ok = 5;"},
      {"an empty collection", {"d"}, true, "d", "Param", {}, "d = 6;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Disconnect comes before the objects are cleared, so the engine lets go of them while they
    // still exist. Init then makes the engine usable for the next row.
    engine.Disconnect();
    objects.Clear();
    kept.clear();
    log.Clear();
    ASSERT_TRUE(engine.Init(&log));
    for (const char* id : c.params) AddParam(id);
    if (c.emptyCollection) AddCollection("c");

    ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
    const std::string type = GlobalType(c.global);
    // A node that is only a group gets an _Object_Class type, and a parameter with sub-objects a
    // _Param_Class type, which can be assigned and also has members. The pattern leaves the number
    // open.
    EXPECT_TRUE(std::regex_match(type, std::regex(c.typePattern))) << type;
    // An empty list means the members are not compared, as in the nested group row, whose member
    // type carries a generated number.
    if (!c.members.empty()) {
      EXPECT_EQ(Members(type), c.members);
    }
    EXPECT_TRUE(Run(c.script)) << ::testing::PrintToString(ScriptTest::Messages(log));
    // What is not visible stays out of the engine without failing it.
    EXPECT_EQ(GlobalType("c"), "");
    if (std::string(c.what) == "malformed ids") {
      EXPECT_EQ(GlobalType("a"), "");
    }
  }
  // Values reached the objects through the members.
  EXPECT_EQ(SkinModelTest::Find<Vexlo::AppEngine::ParamKind::W>(Objects(), "d")->GetValue(), 6.0);
}

TEST_F(SkinScriptDeclaring, NestedClassesAndCounter) {
  auto* k = AddParam("g.h.k");
  ASSERT_TRUE(Bind());
  // One class per node with members, numbered from 1.
  EXPECT_EQ(engine.GetClassCount(), 2);
  const std::vector<std::string> outer = Members(GlobalType("g"));
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_TRUE(std::regex_match(outer[0], std::regex("_Object_Class[0-9]+ h"))) << outer[0];
  EXPECT_TRUE(Run("g.h.k += 0.5;"));
  EXPECT_EQ(k->GetValue(), 0.5);
}

// The replacement works on whole words: "(this)" becomes "(k)", but "_this", "this1" and
// "thisthis" stay. A dot ends a word, so "x.this" changes, and quoted text and comments are not
// spared. A null or empty owner leaves the code as it was.
TEST(SkinScriptCommandText, ThisStandsForTheOwner) {
  struct Case {
    const char* code;
    const char* owner;
    const char* expected;
  } cases[] = {
      {"this = 1; thistle = 2; x.this", "group.knob", "group.knob = 1; thistle = 2; x.group.knob"},
      {"this", "k", "k"},
      {"(this)+_this+this1+thisthis", "k", "(k)+_this+this1+thisthis"},
      {"\"this\" // this", "k", "\"k\" // k"},
      {"this = 1;", nullptr, "this = 1;"},
      {"this = 1;", "", "this = 1;"},
      {"", "k", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CASAppScriptEngine::ReplaceThis(c.code, c.owner), c.expected);
  }
}

class SkinScriptCommands : public SkinEngine {
 protected:
  static bool HasScript(Vexlo::Core::ICommand* command) {
    // CreateCommand hands out the general interface, so the script command is reached by a cast. A
    // null pointer or another kind of command counts as having no script.
    auto* script = dynamic_cast<Vexlo::AngelScriptEngine::CASCommand*>(command);
    return script && script->HasScript();
  }
};

TEST_F(SkinScriptCommands, BuildCompilesEachCommandOnce) {
  // Nothing to build: an empty module.
  EXPECT_TRUE(engine.Build(&log)) << ::testing::PrintToString(ScriptTest::Messages(log));

  auto* knob = AddParam("group.knob");
  ASSERT_TRUE(Bind());
  std::unique_ptr<Vexlo::Core::ICommand> first(engine.CreateCommand("this = this + 1;", "group.knob", "skin.xml", 4));
  EXPECT_FALSE(HasScript(first.get()));
  EXPECT_TRUE(engine.Build(&log));
  ASSERT_TRUE(HasScript(first.get()));
  // The address is kept so that the check after the second build can show the first command still
  // holds the same script and was not compiled again.
  auto* firstScript = dynamic_cast<Vexlo::AngelScriptEngine::CASCommand&>(*first).GetScript();

  // The second build compiles only what came since; a broken command keeps
  // no script, its error names the file and the line, and it runs nothing.
  std::unique_ptr<Vexlo::Core::ICommand> broken(engine.CreateCommand("this = ;", "group.knob", "skin.xml", 8));
  log.Clear();
  EXPECT_FALSE(engine.Build(&log));
  EXPECT_EQ(dynamic_cast<Vexlo::AngelScriptEngine::CASCommand&>(*first).GetScript(), firstScript);
  EXPECT_FALSE(HasScript(broken.get()));
  EXPECT_TRUE(ScriptTest::HasMessage(log, Vexlo::Core::IMessageLog::kError, "Error: .* in skin.xml\\(9:[0-9]+\\)"))
      << ::testing::PrintToString(ScriptTest::Messages(log));
  broken->Execute();
  first->Execute();
  first->Execute();
  // The parameter starts at 0 and only the first command adds to it: two runs give 2, and the
  // broken command adds nothing.
  EXPECT_EQ(knob->GetValue(), 2.0);
}

TEST_F(SkinScriptCommands, CommandsMayGoBeforeTheBuild) {
  AddParam("k");
  ASSERT_TRUE(Bind());
  // The command is deleted while it still waits for a build, so the following Build must get by
  // without it and still compile the one that is left.
  delete engine.CreateCommand("k = 1;", nullptr, "skin.xml", 0);
  std::unique_ptr<Vexlo::Core::ICommand> kept(engine.CreateCommand("k = 2;", nullptr, "skin.xml", 0));
  EXPECT_TRUE(engine.Build(&log));
  kept->Execute();
  EXPECT_EQ(SkinModelTest::Find<Vexlo::AppEngine::ParamKind::W>(Objects(), "k")->GetValue(), 2.0);

  // Disconnect lets go of the commands not built yet; those built run
  // nothing afterwards.
  std::unique_ptr<Vexlo::Core::ICommand> pending(engine.CreateCommand("k = 3;", nullptr, "skin.xml", 0));
  engine.Disconnect();
  kept->Execute();
  pending->Execute();
  EXPECT_EQ(SkinModelTest::Find<Vexlo::AppEngine::ParamKind::W>(Objects(), "k")->GetValue(), 2.0);
  // The value stayed at 2 although both commands were executed: one had lost its engine, the other
  // was never given a script.
  EXPECT_FALSE(HasScript(pending.get()));
}

}  // namespace
