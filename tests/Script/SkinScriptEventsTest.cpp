#include <gtest/gtest.h>

#include <angelscript.h>

#include <memory>

#include "SkinScriptTestSupport.h"
#include "Vexlo/AppEngineAngelScript/ASProxyTypes.h"
#include "Vexlo/AppEngineAngelScript/ASValueProxies.h"

namespace {

using SkinScriptTest::SkinEngine;

class SkinScriptEvents : public SkinEngine {
 protected:
  void SetUp() override {
    SkinEngine::SetUp();
    p = AddParam("p");
    // The parameter's change event, as the model publishes it.
    PublishBorrowed<Vexlo::Core::IEventProvider>("p.changed", &p->GetValueChangedEvent());
    ASSERT_TRUE(engine.AddScriptSection("callbacks",
                                        "int calls = 0;\n"
                                        "void cb() { calls += 1; }\n"
                                        "void other() { calls += 100; }\n"
                                        "void once() { calls += 10; p.changed -= once; }\n",
                                        &log));
    ASSERT_TRUE(Bind()) << ::testing::PrintToString(ScriptTest::Messages(log));
  }
  double Calls() { return Evaluate("return calls;"); }

  Vexlo::DataModel::Objects::CCaptureParam* p = nullptr;
};

TEST_F(SkinScriptEvents, CallbacksRunNestedInTheScriptThatRaises) {
  ASSERT_TRUE(Run("p.changed += cb; p.changed += cb; p = 1;"));
  EXPECT_EQ(Calls(), 2.0);
  ASSERT_TRUE(Run("p.changed -= cb; p = 2;"));
  EXPECT_EQ(Calls(), 3.0);
  // Removing what was never added changes nothing.
  ASSERT_TRUE(Run("p.changed -= other; p = 3;"));
  EXPECT_EQ(Calls(), 4.0);
  // Raised while no script runs: no callback.
  p->SetValue(4.0);
  EXPECT_EQ(Calls(), 4.0);
  // The last removal leaves the provider.
  ASSERT_TRUE(Run("p.changed -= cb; p = 5;"));
  EXPECT_EQ(Calls(), 4.0);
}

TEST_F(SkinScriptEvents, ACallbackRemovingItselfKeepsTheWalk) {
  ASSERT_TRUE(Run("p.changed += once; p.changed += cb; p = 1;"));
  EXPECT_EQ(Calls(), 11.0);
  ASSERT_TRUE(Run("p = 2;"));
  EXPECT_EQ(Calls(), 12.0);
  // Delegates compare by their method.
  ASSERT_TRUE(Run("p.changed -= Vx::CallbackFunc(cb); p = 3;"));
  EXPECT_EQ(Calls(), 12.0);
}

TEST_F(SkinScriptEvents, DisconnectLeavesTheProvider) {
  ASSERT_TRUE(Run("p.changed += cb;"));
  engine.Disconnect();
  // The proxy's block is gone: a listener left behind would be used after
  // it was freed.
  p->SetValue(9.0);
}

// Proxies in a block of their own, on a bare engine with the base types.
class SkinScriptLifetime : public ScriptTest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(Vexlo::AppEngineAngelScript::RegisterObjectProxy(engine.GetEngine()));
    ASSERT_TRUE(Vexlo::AppEngineAngelScript::RegisterConstParamProxy(engine.GetEngine()));
  }
};

TEST_F(SkinScriptLifetime, AHandleKeepsADisconnectedBlock) {
  using Vexlo::AppEngineAngelScript::CASConstCaptureParamProxy;
  using Vexlo::AppEngineAngelScript::CASProxyBlock;
  Vexlo::DataModel::Objects::CCaptureParam param;
  param.SetValue(0.5);
  auto* block = new CASProxyBlock(Vexlo::AppEngineAngelScript::GetProxySize(
      Vexlo::AppEngineAngelScript::kConstParamProxy));
  ASSERT_NE(block->Construct<CASConstCaptureParamProxy>(0, &param), nullptr);
  // Nothing is built past the end.
  EXPECT_EQ(block->Construct<CASConstCaptureParamProxy>(16, &param), nullptr);
  ASSERT_GE(engine.GetEngine()->RegisterGlobalProperty("Vx::ConstParam cp", block->GetAt(0)), 0);
  ASSERT_TRUE(AddGlobals("Vx::Object@ kept; Vx::ConstParam@ keptParam;"));

  ASSERT_TRUE(Run("@kept = cp; @keptParam = cp;"));
  EXPECT_EQ(block->GetRefCount(), 3);
  block->DisconnectAll();
  block->Release();
  EXPECT_EQ(block->GetRefCount(), 2);
  EXPECT_FALSE(Run("double v = keptParam;"));
  EXPECT_TRUE(ScriptTest::HasMessage(log, Vexlo::Core::IMessageLog::kError, "Exception: Dead object access.*"));
  // The last handle frees the block.
  EXPECT_TRUE(Run("@kept = null; @keptParam = null;"));
}

class SkinScriptEngineLifetime : public SkinEngine {};

TEST_F(SkinScriptEngineLifetime, ReleasedWithLiveHandles) {
  AddParam("a.b", 1.0);
  AddCollection("c");
  AddParam("c[0].x");
  ASSERT_TRUE(engine.AddScriptSection("kept", "Vx::Object@ keptMember; Vx::Param@ keptItem;", &log));
  ASSERT_TRUE(Bind());
  ASSERT_TRUE(Run("@keptMember = a.b; @keptItem = c[0].x;"));
  // The handles go with the script engine; the sanitizers see to the rest.
  engine.Disconnect();
  EXPECT_FALSE(Run("a.b = 1;"));
}

}  // namespace
