/*
 * Runs short scripts against one set of model objects and checks that operators, assignments,
 * calls and handle conversions reach the object behind each proxy. SetUp publishes a writable and
 * a read-only object for parameters, strings, curves and surfaces, then declares, binds and builds
 * step by step so that one object can vanish in between. Reset restores the start values on which
 * the expected numbers rest. The remaining tests cover writes that must not compile, use of a dead
 * proxy, and registering proxy types on a bare engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinScriptTestSupport.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinScriptTest::SkinEngine;
using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::CCaptureCurve;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::DataModel::Objects::CCaptureSurface;
using Vexlo::DataModel::Objects::CConstCaptureCurve;
using Vexlo::DataModel::Objects::CConstCaptureString;
using Vexlo::DataModel::Objects::CConstCaptureSurface;

class SkinScriptOperators : public SkinEngine {
 protected:
  void SetUp() override {
    SkinEngine::SetUp();
    p = AddParam("p");
    AddConstParam("cp", 0.25);
    // Writable objects are published under both the W and the R kind, read-only ones under R
    // alone. That difference decides whether the script variable accepts assignment.
    s = Publish<StringKind::W, StringKind::R>("s", new CCaptureString());
    Publish<StringKind::R>("cs", new CConstCaptureString("cd"));
    Publish<StringKind::R>("cs2", new CConstCaptureString("ef"));
    curve = Publish<CurveKind::W, CurveKind::R>("curve", new CCaptureCurve());
    Publish<CurveKind::R>("square", new CConstCaptureCurve(&Vexlo::Math::GetSquareFunction()));
    surface = Publish<SurfaceKind::W, SurfaceKind::R>("surface", new CCaptureSurface());
    Publish<SurfaceKind::R>("product", new CConstCaptureSurface(&Vexlo::Math::GetProductBinaryFunction()));
    // The command behind the action only counts its runs, so a call from a script shows up in
    // actionRuns.
    Publish<Vexlo::DataModel::Objects::IConstAction>(
        "act", new CAction(new TestSupport::CFunctionCommand([this] { ++actionRuns; }), true));
    // Class kinds: a parameter and a string with sub-objects.
    AddParam("pc");
    // The sub-objects give pc and sc generated classes in place of the base types, so operators
    // and handle conversions are tried on both sorts.
    AddParam("pc.sub");
    Publish<StringKind::W, StringKind::R>("sc", new CCaptureString());
    AddParam("sc.sub");
    // Declared, then gone before binding: its proxy is disconnected.
    Publish<CurveKind::R>("gone", new CConstCaptureCurve(&Vexlo::Math::GetNegateFunction()));
    // Declaring first gives scripts a variable named gone, so code using it compiles. Destroying
    // the object before BindModel leaves that variable with nothing behind it.
    engine.DeclareModel(Objects());
    Destroy("gone");
    engine.BindModel(Objects());
    ASSERT_TRUE(engine.Build(&log)) << ::testing::PrintToString(ScriptTest::Messages(log));
  }

  // The table depends on these values: p is 0.5, s is "ab", curve returns its input and surface
  // adds its two inputs. The parameters pc and pc.sub are not touched, so the row using them sets
  // pc itself and counts on pc.sub being 0.
  void Reset() {
    p->SetValue(0.5);
    s->SetValue("ab");
    curve->SetValue(Vexlo::Math::GetIdentityFunction());
    surface->SetValue(Vexlo::Math::GetSumBinaryFunction());
    actionRuns = 0;
    log.Clear();
  }

  // These pointers let the tests reset and read the objects directly, without going through a
  // script.
  Vexlo::DataModel::Objects::CCaptureParam* p = nullptr;
  CCaptureString* s = nullptr;
  CCaptureCurve* curve = nullptr;
  CCaptureSurface* surface = nullptr;
  int actionRuns = 0;
};

TEST_F(SkinScriptOperators, EachOperatorReachesItsObject) {
  // Results that are not numbers are compared inside the script and returned as 1 or 0, so a
  // single comparison serves the whole table.
  struct Case {
    const char* code;  // returns a double
    double result;
  } cases[] = {
      {"return p;", 0.5},
      {"p = true; return p;", 1.0},
      {"p = false; return p;", 0.0},
      {"p = 3; return p;", 3.0},
      {"double v = p++; return v;", 1.5},
      {"double v = p--; return v + p;", -1.0},
      {"p += 2; return p;", 2.5},
      {"p -= 2; return p;", -1.5},
      {"p *= 4; return p;", 2.0},
      {"p /= 2; return p;", 0.25},
      {"return (p + 1) * 1000 + (p - 1) * 100 + p * 4 + p / 5;", 1500.0 - 50.0 + 2.0 + 0.1},
      {"return cp + cp * 2;", 0.75},
      {"string t = cs + cs2; return t == \"cdef\" ? 1 : 0;", 1.0},
      {"string t = cs + \"x\"; return t == \"cdx\" ? 1 : 0;", 1.0},
      {"s = \"new\"; string t = s; return t == \"new\" ? 1 : 0;", 1.0},
      {"s = cs; string t = s; return t == \"cd\" ? 1 : 0;", 1.0},
      {"s += cs; string t = s; return t == \"abcd\" ? 1 : 0;", 1.0},
      {"s += \"z\"; string t = s; return t == \"abz\" ? 1 : 0;", 1.0},
      {"return curve(3) + square(3);", 12.0},
      {"curve = square; return curve(4);", 16.0},
      {"return surface(2, 3) + product(2, 3);", 11.0},
      {"surface = product; return surface(4, 5);", 20.0},
      {"act(); return 0;", 0.0},
      // Every base type of a kind, for the base types and the classes.
      {"Vx::Object@ o = p; Vx::ConstParam@ c = p; Vx::Param@ q = p; q = 7; return c;", 7.0},
      {"Vx::Object@ o = pc; Vx::ConstParam@ c = pc; Vx::Param@ q = pc; q = 2; return c + pc.sub;", 2.0},
      {"Vx::Object@ o = sc; Vx::ConstString@ c = sc; Vx::String@ t = sc; t = \"x\"; string u = c; "
       "return u == \"x\" ? 1 : 0;",
       1.0},
      {"Vx::Object@ o = curve; Vx::ConstCurve@ c = curve; Vx::Curve@ k = curve; return c(2);", 2.0},
      {"Vx::Object@ o = surface; Vx::ConstSurface@ c = surface; return c(2, 2);", 4.0},
      {"Vx::Object@ o = act; Vx::Action@ a = act; a(); return 0;", 0.0},
      {"Vx::Object@ o = cs; Vx::ConstString@ c = cs; Vx::Object@ e = s; Vx::ConstString@ f = s; return 0;", 0.0},
  };
  // The expected numbers follow from Reset. The postfix operators give the new value: p++ yields
  // 1.5, and after p-- both v and p are -0.5, which sums to -1. The calls curve(3) + square(3)
  // make 3 + 9 = 12, and surface(2, 3) + product(2, 3) make 5 + 6 = 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Reset();
    EXPECT_DOUBLE_EQ(Evaluate(c.code), c.result) << ::testing::PrintToString(ScriptTest::Messages(log));
  }
  // The values went to the objects themselves.
  Reset();
  // The table reads its results back through scripts, which alone would not show that the model
  // changed. Here the objects are read from C++: 0.5 + 2 is 2.5, "ab" and "cd" join, and the
  // square of 5 is 25.
  EXPECT_DOUBLE_EQ(Evaluate("p += 2; s += cs; curve = square; act(); return 0;"), 0.0);
  EXPECT_EQ(p->GetValue(), 2.5);
  EXPECT_STREQ(s->GetValue(), "abcd");
  EXPECT_EQ(curve->GetValue().GetValue(5.0), 25.0);
  EXPECT_EQ(actionRuns, 1);
}

TEST_F(SkinScriptOperators, ReadOnlyAndDeadProxies) {
  Reset();
  // Writing to a read-only object is refused when the script is compiled, so no run and no
  // exception is involved.
  EXPECT_FALSE(Compiles("cp = 1;"));
  EXPECT_FALSE(Compiles("cs = \"x\";"));
  EXPECT_FALSE(Compiles("square = curve;"));
  // Assigning from a disconnected curve sets nothing and raises.
  Reset();
  EXPECT_FALSE(Run("curve = gone;"));
  EXPECT_TRUE(Raised("Dead object access"));
  // The curve still returns 3 for 3, as Reset left it, so the failed assignment did not replace
  // its function.
  EXPECT_EQ(curve->GetValue().GetValue(3.0), 3.0);
  Reset();
  // Calling a dead curve raises as well, so the check is not limited to assignment.
  EXPECT_FALSE(Run("double v = gone(1);"));
  EXPECT_TRUE(Raised("Dead object access"));
}

TEST(SkinScriptTypes, RegistrationsNeedAnEngineAndFreeNames) {
  // A null engine is reported as a failed registration and not dereferenced.
  EXPECT_FALSE(Vexlo::AppEngineAngelScript::RegisterParamProxy(nullptr));
  Vexlo::AngelScriptEngine::CASEngine wrapper;
  ASSERT_TRUE(wrapper.Create(nullptr));
  EXPECT_TRUE(Vexlo::AppEngineAngelScript::RegisterObjectProxy(wrapper.GetEngine()));
  EXPECT_TRUE(Vexlo::AppEngineAngelScript::RegisterEventProxy(wrapper.GetEngine()));
  // The funcdef is registered once: a class of the kind does not try again.
  EXPECT_TRUE(Vexlo::AppEngineAngelScript::RegisterEventProxy(wrapper.GetEngine(), "_Event_Class1"));
  // The Object type name was taken by the earlier call, so registering it again on the same engine
  // fails.
  EXPECT_FALSE(Vexlo::AppEngineAngelScript::RegisterObjectProxy(wrapper.GetEngine()));
}

}  // namespace
