/*
 * Checks how indexed ids such as c[1].x become elements of a script collection variable, and how
 * those elements follow the collection's count. Each test adds collections and parameters, calls
 * Bind, runs script text and mostly reads the outcome from the model objects or the logged
 * exception. Later count changes go through the collection, as a BeginChange and EndChange pair or
 * as one SetCount, and new elements stay unusable until the engine has rebound. The thread test
 * lets the invoker's queue of posted calls carry that rebind.
 */
#include <gtest/gtest.h>

#include <angelscript.h>

#include <string>
#include <thread>

#include "SkinScriptTestSupport.h"

namespace {

using SkinScriptTest::SkinEngine;
using SkinModelTest::FakeCollection;

class SkinScriptCollections : public SkinEngine {
 protected:
  // The type that indexing the collection variable gives.
  std::string ElementType(const char* collection) {
    AngelScript::asITypeInfo* type =
        engine.GetScriptEngine().GetEngine()->GetTypeInfoByDecl(("Vx::" + GlobalType(collection)).c_str());
    if (!type) return "";
    // The element type is taken from the return type of the class's opIndex, so a type that cannot
    // be indexed gives an empty string.
    for (AngelScript::asUINT i = 0; i < type->GetMethodCount(); ++i) {
      AngelScript::asIScriptFunction* method = type->GetMethodByIndex(i);
      if (std::string(method->GetName()) == "opIndex")
        return engine.GetScriptEngine().GetEngine()->GetTypeInfoById(method->GetReturnTypeId())->GetName();
    }
    return "";
  }
  double Value(const char* id) { return SkinModelTest::Find<Vexlo::AppEngine::ParamKind::R>(Objects(), id)->GetValue(); }
};

TEST_F(SkinScriptCollections, ElementsTakeTheFirstItemsClass) {
  AddCollection("c");
  AddParam("c[0].x");
  AddParam("c[1].x");
  ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
  const std::string element = ElementType("c");
  EXPECT_EQ(Members(element), std::vector<std::string>{"Param x"}) << element;

  EXPECT_TRUE(Run("c[1].x = 2; c[0].x = c[1].x + 1;"));
  EXPECT_EQ(Value("c[1].x"), 2.0);
  EXPECT_EQ(Value("c[0].x"), 3.0);
  EXPECT_FALSE(Run("c[2].x = 1;"));
  EXPECT_TRUE(Raised("Index out of bounds"));
  // Both bad indexes raise the same text, so the log is emptied to keep the first exception from
  // satisfying the second check.
  log.Clear();
  EXPECT_FALSE(Run("int i = -1; c[i].x = 1;"));
  EXPECT_TRUE(Raised("Index out of bounds"));
}

TEST_F(SkinScriptCollections, GapsStayUnbound) {
  AddCollection("c");
  AddParam("c[0]");
  // The highest index sets the length: c[0] and c[5] give six slots. Index 3 is then inside but
  // uninitialized, while 6 is out of bounds.
  AddParam("c[5]");
  // Items that are plain objects index to Object proxies.
  AddCollection("g");
  Publish<Vexlo::DataModel::IConstObjectsGroup>("g[0]", new SkinModelTest::FakeGroup());
  ASSERT_TRUE(Bind());
  EXPECT_EQ(ElementType("c"), "Param");
  EXPECT_EQ(ElementType("g"), "Object");
  EXPECT_TRUE(Run("c[5] = 4; Vx::Object@ o = g[0];"));
  EXPECT_EQ(Value("c[5]"), 4.0);
  EXPECT_FALSE(Run("c[3] = 1;"));
  EXPECT_TRUE(Raised("Uninitialized element at Index"));
  log.Clear();
  EXPECT_FALSE(Run("c[6] = 1;"));
  EXPECT_TRUE(Raised("Index out of bounds"));
}

TEST_F(SkinScriptCollections, ShrinkDisconnectsBeforeTheItemsGo) {
  FakeCollection* c = AddCollection("c");
  const char* ids[] = {"c[0].x", "c[1].x", "c[2].x", "c[3].x", "c[4].x"};
  for (const char* id : ids) AddParam(id);
  ASSERT_TRUE(engine.AddScriptSection("kept", "Vx::Param@ kept;", &log));
  ASSERT_TRUE(Bind());
  ASSERT_TRUE(Run("@kept = c[3].x;"));

  // The new count is announced while items 2 to 4 still exist, so their proxies can be cut loose
  // before Destroy removes the objects behind them.
  c->BeginChange(2);
  for (int i = 2; i < 5; ++i) Destroy(ids[i]);
  c->EndChange(2);

  // The handle kept the element's block; the proxy in it is dead.
  EXPECT_FALSE(Run("kept = 1;"));
  EXPECT_TRUE(Raised("Dead object access"));
  log.Clear();
  EXPECT_FALSE(Run("c[3].x = 1;"));
  EXPECT_TRUE(Raised("Index out of bounds"));
  EXPECT_TRUE(Run("c[1].x = 1; @kept = null;"));
  EXPECT_EQ(Value("c[1].x"), 1.0);
}

TEST_F(SkinScriptCollections, ItemsAddedWhileChangesArePendingBindAtTheLast) {
  FakeCollection* c = AddCollection("c");
  FakeCollection* d = AddCollection("d");
  AddParam("c[0].x");
  AddParam("d[0].y");
  ASSERT_TRUE(Bind());

  c->BeginChange(2);
  AddParam("c[1].x");
  d->BeginChange(2);
  AddParam("d[1].y");
  d->EndChange(2);
  // The two changes overlap: the counter goes 1, 2, then back to 1 when d ends. Even d's finished
  // change waits until c ends too.
  EXPECT_EQ(engine.GetPendingChangeCount(), 1);
  EXPECT_FALSE(Run("c[1].x = 1;"));
  EXPECT_FALSE(Run("d[1].y = 1;"));
  c->EndChange(2);
  EXPECT_EQ(engine.GetPendingChangeCount(), 0);
  EXPECT_TRUE(Run("c[1].x = 1; d[1].y = 2;")) << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_EQ(Value("d[1].y"), 2.0);
}

// Under ThreadSanitizer too (make tsan).
class SkinScriptThreadsTest : public SkinScriptCollections {};

TEST_F(SkinScriptThreadsTest, ChangesOffTheSkinsThreadRebindOnIt) {
  FakeCollection* c = AddCollection("c");
  AddParam("c[0].x");
  ASSERT_TRUE(Bind());
  AddParam("c[1].x");
  // From here the invoker reports a foreign thread, so SetCount posts the rebind instead of doing
  // it at once. The flag stays false for the second SetCount, which runs on the test's own thread.
  invoker.onInvokerThread = false;
  std::thread other([c] { c->SetCount(2); });
  other.join();
  ASSERT_EQ(invoker.posted.size(), 1u);
  EXPECT_FALSE(Run("c[1].x = 1;"));
  invoker.RunPosted();
  EXPECT_TRUE(Run("c[1].x = 1;"));

  // A post not run yet is withdrawn by Disconnect.
  AddParam("c[2].x");
  c->SetCount(3);
  ASSERT_EQ(invoker.posted.size(), 1u);
  engine.Disconnect();
  invoker.RunPosted();
  EXPECT_EQ(engine.GetPendingChangeCount(), 0);
}

}  // namespace
