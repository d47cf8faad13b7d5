#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinScriptTestSupport.h"

namespace {

using SkinScriptTest::SkinEngine;

class SkinScriptBadInput : public SkinEngine {};

TEST_F(SkinScriptBadInput, ManyDeepIds) {
  // 10000 ids of 20 parts: 100 variables, each 18 levels down to 100
  // parameters. Nodes of one structure share their class.
  std::string first, last;
  for (int i = 0; i < 10000; ++i) {
    std::string id = "d" + std::to_string(i % 100);
    for (int level = 1; level < 19; ++level) id += ".l" + std::to_string(level);
    id += ".v" + std::to_string(i / 100);
    AddParam(id.c_str());
    (i == 0 ? first : last) = id;
  }
  // One class with more members than offsets the engine accepts.
  for (int i = 0; i < 3000; ++i) AddParam(("wide.m" + std::to_string(i)).c_str());
  // An id nested further than any class may be.
  std::string tooDeep = "tooDeep";
  for (int level = 0; level < 100; ++level) tooDeep += ".x";
  AddParam(tooDeep.c_str());

  ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_LT(engine.GetClassCount(), 40);
  const std::string code = last + " = 1; " + first + " = 2; wide.m0 = 3;";
  EXPECT_TRUE(Run(code.c_str())) << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_EQ(SkinModelTest::Find<Vexlo::AppEngine::ParamKind::R>(Objects(), last.c_str())->GetValue(), 1.0);
  EXPECT_FALSE(Compiles("wide.m2999 = 1;"));
  EXPECT_EQ(GlobalType("tooDeep"), "");
}

TEST_F(SkinScriptBadInput, ClassesWithoutCommonStructureAreCapped) {
  // A binary tree 19 levels deep whose 10000 leaves all differ: every node
  // would need a class of its own.
  for (int i = 0; i < 10000; ++i) {
    std::string id = "deep";
    for (int level = 0; level < 18; ++level) id += ".k" + std::to_string((i >> level) & 1);
    id += ".v" + std::to_string(i);
    AddParam(id.c_str());
  }
  AddParam("other");
  ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_EQ(engine.GetClassCount(), Vexlo::AppEngineAngelScript::CASLayoutCatalog::kMaxClassCount);
  // The tree's root would need one more class: it stays out of scripts,
  // the rest works.
  EXPECT_EQ(GlobalType("deep"), "");
  EXPECT_TRUE(Run("other = 1;")) << ::testing::PrintToString(ScriptTest::Messages(log));
}

TEST_F(SkinScriptBadInput, NamesTheEngineWouldRefuse) {
  const char* ids[] = {"int",         "class.x", "a.for",  "a.opCall", "a.opAssign", "a.ok",      "string",
                       "print",       "2nd",     "a-b",    "a.b c",    "x.default.y", "glBegin",  "GL_TRUE",
                       "Vx",          "c[99999].x", "c[4096].x", "c[4095].x", "c[x].x", "c[-1].x", "c[+1].x"};
  for (const char* id : ids) AddParam(id);
  AddCollection("c");
  ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_EQ(GlobalType("int"), "");
  EXPECT_EQ(GlobalType("string"), "");
  EXPECT_EQ(GlobalType("print"), "");
  EXPECT_TRUE(Run("a.ok = 1; x.defaultValue.y = 2; glBegin = 3; Vx = 4; c[4095].x = 5; print(\"\");"))
      << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_FALSE(Run("c[4094].x = 1;"));
  EXPECT_TRUE(Raised("Uninitialized element at Index"));

  // The library loaded afterwards leaves the skin its names, and the engine
  // still compiles.
  EXPECT_TRUE(engine.LoadLibrary("OpenGL"));
  std::unique_ptr<Vexlo::Core::ICommand> command(engine.CreateCommand("glBegin = GL_TRUE + GL_LINES;", nullptr, "s", 0));
  EXPECT_TRUE(engine.Build(&log)) << ::testing::PrintToString(ScriptTest::Messages(log));
  command->Execute();
  EXPECT_EQ(SkinModelTest::Find<Vexlo::AppEngine::ParamKind::R>(Objects(), "glBegin")->GetValue(), 1.0);
}

}  // namespace
