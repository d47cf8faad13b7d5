/*
 * Checks formula objects whose value is computed from other capture objects bound to the names in
 * the formula text. A small dictionary offers parameters, curves and surfaces by id, and a connect
 * command looks one up by interface and hands it to the formula's setter, though several tests
 * call that setter directly. From then on value changes and gestures of a bound object pass
 * through the formula to its own events, where counters record them. The order of steps matters:
 * bind, change the source, then compare value, gesture state and counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/AppEngine/ConnectCommands.h"
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/FormulaCaptureObject.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace {

using namespace Vexlo::DataModel;
using namespace Vexlo::DataModel::Objects;
using Vexlo::AppEngine::TConnectByRefWithIdCommand;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IConstant;
using Vexlo::Math::IFunction;

using ParamObject = TIConstCaptureObject<double, IConstParamInfo>;
using CurveObject = TIConstCaptureObject<const IFunction&, IConstCurveInfo>;
using SurfaceObject = TIConstCaptureObject<const IBinaryFunction&, IConstSurfaceInfo>;
using FormulaParam =
    TParametrizedCaptureObject<IConstant, CConstantToCaptureParamAdapter, TIConstCaptureObjectWrapper<double, IConstParamInfo>>;
using FormulaCurve =
    TParametrizedCaptureObject<IFunction, CConstCaptureCurve, TIConstCaptureObjectWrapper<const IFunction&, IConstCurveInfo>>;
using FormulaSurface = TParametrizedCaptureObject<IBinaryFunction, CConstCaptureSurface,
                                                  TIConstCaptureObjectWrapper<const IBinaryFunction&, IConstSurfaceInfo>>;

// The skin's object dictionary, each object offering the interfaces it was
// registered with.
class FakeDictionary : public Vexlo::AppEngine::CDynamicObjectsDictionary {
 public:
  template <class I>
  void Offer(const char* id, I& object) {
    // The cast relies on this class having created the entry itself, as a CDynamicObject, a few
    // lines below. Offering a second interface under a known id extends the existing entry instead
    // of adding another.
    auto* entry = static_cast<Vexlo::Runtime::CDynamicObject*>(GetObject(id));
    if (!entry) {
      entry = new Vexlo::Runtime::CDynamicObject();
      AddObject(id, entry, 1);
    }
    // The object belongs to the test, on its stack or in a unique_ptr, so the entry must not
    // delete it. The type id stored beside it is what a typed lookup has to match.
    entry->AddMember(new Vexlo::Core::TOwnership<I>(&object, 0), Vexlo::Runtime::TTypeInfo<I>::kTypeId);
  }
};

// A writable parameter over 0..10 at value.
std::unique_ptr<CCaptureParam> MakeParam(double value) {
  // The range is widened before the value is set, as a parameter holds a new value within the
  // range in force at that moment.
  auto param = std::make_unique<CCaptureParam>();
  param->GetInfo().SetMaxValue(10.0);
  param->SetValue(value);
  return param;
}

// Counts the notifications of one event for as long as it lives.
class EventCounter {
 public:
  explicit EventCounter(Vexlo::Core::IEventProvider& event)
      : m_event(event), m_command([this] { ++count; }) {
    m_event.AddListener(m_command);
  }
  // The event refers to m_command, so it is taken off before that member dies. The provider must
  // therefore outlive the counter.
  ~EventCounter() { m_event.RemoveListenerAll(&m_command); }
  int count = 0;

 private:
  Vexlo::Core::IEventProvider& m_event;
  TestSupport::CFunctionCommand m_command;
};

// Looks up id as a parameter and binds it through the target's SetParamVariable, under name if one
// is given and under id otherwise. Returns false when the lookup fails.
template <class Target>
bool ConnectParam(FakeDictionary& dictionary, Target& target, const char* id, const char* name = nullptr) {
  TConnectByRefWithIdCommand<Target, ParamObject> command(&dictionary, &target, &Target::SetParamVariable, id, name);
  return command.Execute();
}

// Member order matters here. The parameters come before the formula and so are destroyed after it,
// while the counters come last and leave the formula's events while it still exists.
struct FormulaParamFixture : ::testing::Test {
  FormulaParamFixture() {
    dictionary.Offer<ParamObject>("a", *a);
    dictionary.Offer<ParamObject>("b", *b);
  }
  std::unique_ptr<CCaptureParam> a = MakeParam(1.0);
  std::unique_ptr<CCaptureParam> b = MakeParam(2.0);
  // Bound objects outlive the formula object, as the model guarantees.
  std::unique_ptr<CCaptureParam> other = MakeParam(8.0);
  FakeDictionary dictionary;
  FormulaParam formula{ParseParametrizedConstantFormula("a + b")};
  EventCounter changed{formula.GetValueChangedEvent()};
  EventCounter begun{formula.GetCaptureBeginEvent()};
  EventCounter ended{formula.GetCaptureEndEvent()};
};

TEST_F(FormulaParamFixture, FollowsTheParametersBoundToItsNames) {
  // With nothing bound, a and b both count as 0.
  EXPECT_EQ(formula.GetValue(), 0.0);
  ASSERT_TRUE(ConnectParam(dictionary, formula, "a"));
  ASSERT_TRUE(ConnectParam(dictionary, formula, "b"));
  EXPECT_EQ(formula.GetValue(), 3.0);
  EXPECT_EQ(changed.count, 2) << "each binding pushes its value at once";

  // The new value is pushed without any further call: 5 + 2 = 7, with one notification more.
  a->SetValue(5.0);
  EXPECT_EQ(changed.count, 3);
  EXPECT_EQ(formula.GetValue(), 7.0);
}

TEST_F(FormulaParamFixture, RebindingANameDropsTheFirstObject) {
  // b stays unbound and counts as 0, so the sum is first 1 and then, with the other object under
  // the same name, 8.
  formula.SetParamVariable("a", *a);
  formula.SetParamVariable("a", *other);
  EXPECT_EQ(formula.GetValue(), 8.0);
  // Read after the rebinding, so that the comparison below covers nothing but the change of the
  // dropped object.
  const int notified = changed.count;
  a->SetValue(3.0);
  EXPECT_EQ(changed.count, notified);
  EXPECT_EQ(formula.GetValue(), 8.0);
}

TEST_F(FormulaParamFixture, NamesTheFormulaDoesNotUseNeverNotify) {
  // An unknown, an empty and a null name are all accepted without effect: neither the binding nor
  // the later change of the object raises an event.
  formula.SetParamVariable("zz", *other);
  formula.SetParamVariable("", *other);
  formula.SetParamVariable(nullptr, *other);
  other->SetValue(6.0);
  EXPECT_EQ(changed.count, 0);
  EXPECT_EQ(formula.GetValue(), 0.0);
}

TEST_F(FormulaParamFixture, GesturesOfBoundParametersMergeIntoOne) {
  formula.SetParamVariable("a", *a);
  formula.SetParamVariable("b", *b);
  a->BeginCapture();
  EXPECT_TRUE(formula.IsCaptured());
  // b joins while a's gesture is open, so no second begin is published. The end follows when the
  // last open gesture closes, here b's.
  b->BeginCapture();
  a->EndCapture();
  EXPECT_TRUE(formula.IsCaptured());
  EXPECT_EQ(begun.count, 1);
  EXPECT_EQ(ended.count, 0);
  b->EndCapture();
  EXPECT_FALSE(formula.IsCaptured());
  EXPECT_EQ(ended.count, 1);
}

TEST_F(FormulaParamFixture, DisconnectInAGestureDropsItSilently) {
  formula.SetParamVariable("a", *a);
  formula.SetParamVariable("b", *b);
  a->BeginCapture();
  // Disconnecting clears the gesture state without publishing an end, so the count stays 0. The
  // later 9.0 of a is not heard, which leaves 1 + 2 = 3.
  formula.Disconnect();
  EXPECT_FALSE(formula.IsCaptured());
  a->EndCapture();
  a->SetValue(9.0);
  EXPECT_EQ(ended.count, 0);
  EXPECT_EQ(formula.GetValue(), 3.0) << "the formula keeps the values last pushed";

  // A later gesture is seen from its start again.
  formula.SetParamVariable("b", *b);
  b->BeginCapture();
  EXPECT_EQ(begun.count, 2);
  b->EndCapture();
  EXPECT_EQ(ended.count, 1);
}

// An object bound in the middle of its gesture ends a gesture the formula
// never counted; a binding replaced in the middle of its gesture would never
// end it. Neither may leave the formula's gesture state wrong.
TEST_F(FormulaParamFixture, BindingsMadeOrReplacedInAGestureKeepTheGestureBalanced) {
  a->BeginCapture();
  formula.SetParamVariable("a", *a);
  a->EndCapture();
  EXPECT_EQ(ended.count, 0);
  b->BeginCapture();
  formula.SetParamVariable("b", *b);
  b->EndCapture();
  // Had the two unmatched ends above been counted, the count would stand at -2 and this begin
  // would lift it to -1, leaving the formula uncaptured.
  a->BeginCapture();
  EXPECT_TRUE(formula.IsCaptured()) << "the count never went below zero";
  EXPECT_EQ(begun.count, 1);

  // Replacing the binding closes a's part of the gesture and publishes the end. The real end of a,
  // further down, then finds no listener and must not be counted again.
  formula.SetParamVariable("a", *other);
  EXPECT_FALSE(formula.IsCaptured());
  EXPECT_EQ(ended.count, 1);
  a->EndCapture();
  EXPECT_EQ(ended.count, 1);
}

TEST(FormulaCaptureTest, FormulaParameterIsNotClampedToItsDescription) {
  auto a = MakeParam(2.0);
  FormulaParam formula(ParseParametrizedConstantFormula("a * 100"));
  // The maximum of 1 describes the formula but does not limit it: 2 * 100 still reads as 200.
  formula.GetInfo().SetMaxValue(1.0);
  formula.SetParamVariable("a", *a);
  EXPECT_EQ(formula.GetValue(), 200.0);

  const CConstantToCaptureParamAdapter empty;
  EXPECT_EQ(empty.GetValue(), 0.0);
  EXPECT_FALSE(empty.IsCaptured());
}

TEST(FormulaCaptureTest, CurvesAndSurfacesFollowTheirBoundObjects) {
  FakeDictionary dictionary;
  CCaptureCurve shape;
  CCaptureSurface blend;
  auto k = MakeParam(2.0);
  dictionary.Offer<CurveObject>("shape", shape);
  dictionary.Offer<SurfaceObject>("blend", blend);
  dictionary.Offer<ParamObject>("k", *k);

  // x is the free variable of the resulting function, while shape and k are names to be bound, one
  // to a curve and one to a parameter.
  FormulaCurve curve(ParseParametrizedFunctionFormula("shape(x) * k", "x"));
  EventCounter curveChanged(curve.GetValueChangedEvent());
  EXPECT_TRUE((TConnectByRefWithIdCommand<FormulaCurve, CurveObject>(&dictionary, &curve,
                                                                      &FormulaCurve::SetCurveVariable, "shape")
                   .Execute()));
  EXPECT_TRUE(ConnectParam(dictionary, curve, "k"));
  // A curve starts out as the identity, so this is 3 * 2 = 6. With the square root in its place, 9
  // gives 3 * 2, again 6.
  EXPECT_EQ(curve.GetValue().GetValue(3.0), 6.0);
  shape.SetValue(Vexlo::Math::GetSquareRootFunction());
  EXPECT_EQ(curve.GetValue().GetValue(9.0), 6.0);
  // Two bindings and one change of the curve make three notifications.
  EXPECT_EQ(curveChanged.count, 3);

  FormulaSurface surface(ParseParametrizedBinaryFunctionFormula("blend(x, y) + k", "x", "y"));
  EXPECT_TRUE((TConnectByRefWithIdCommand<FormulaSurface, SurfaceObject>(
                   &dictionary, &surface, &FormulaSurface::SetSurfaceVariable, "blend")
                   .Execute()));
  EXPECT_TRUE(ConnectParam(dictionary, surface, "k"));
  // The default surface averages its arguments: (1 + 3) / 2 + 2 = 4. The product then gives 1 * 3
  // + 2 = 5.
  EXPECT_EQ(surface.GetValue().GetValue(1.0, 3.0), 4.0);
  blend.SetValue(Vexlo::Math::GetProductBinaryFunction());
  EXPECT_EQ(surface.GetValue().GetValue(1.0, 3.0), 5.0);

  // Gestures of curves reach the formula object as well.
  EXPECT_FALSE(curve.IsCaptured());
  shape.BeginCapture();
  EXPECT_TRUE(curve.IsCaptured());
  shape.EndCapture();
  EXPECT_FALSE(curve.IsCaptured());
}

TEST(FormulaCaptureTest, FailedLookupsAreReportedAndBindNothing) {
  FakeDictionary dictionary;
  CCaptureCurve curve;
  auto gain = MakeParam(3.0);
  dictionary.Offer<CurveObject>("curve", curve);
  dictionary.Offer<ParamObject>("gain", *gain);
  FormulaParam formula(ParseParametrizedConstantFormula("curve + g"));

  // Without a log nothing is reported, and nothing breaks.
  EXPECT_FALSE(ConnectParam(dictionary, formula, "missing"));

  Vexlo::CoreUtilities::CMemMessageLog log;
  dictionary.SetMessageLog(&log);
  EXPECT_FALSE(ConnectParam(dictionary, formula, "missing"));
  // The id exists but its entry offers a curve, not a parameter, hence a different message from
  // that of an unknown id. The null id after it is reported with an empty name.
  EXPECT_FALSE(ConnectParam(dictionary, formula, "curve"));
  EXPECT_FALSE(ConnectParam(dictionary, formula, nullptr));
  // Stops the test if messages are absent, as the reads by index below need all three. The first
  // failed lookup is not among them, having run before the log was set.
  ASSERT_EQ(log.GetCount(), 3u);
  EXPECT_STREQ(log.GetMessageText(0), "missing: Unknown identifier (object does not exist).");
  EXPECT_STREQ(log.GetMessageText(1), "curve: Unknown read only parameter identifier (wrong object type).");
  EXPECT_STREQ(log.GetMessageText(2), ": Unknown identifier (object does not exist).");
  EXPECT_EQ(log.GetMessageType(1), Vexlo::Core::IMessageLog::kError);
  EXPECT_EQ(log.GetMessageLevel(1), 0u);
  EXPECT_EQ(formula.GetValue(), 0.0);

  // A name given to the command is the variable bound, in place of the
  // identifier.
  EXPECT_TRUE(ConnectParam(dictionary, formula, "gain", "g"));
  EXPECT_EQ(formula.GetValue(), 3.0);
  EXPECT_EQ(Vexlo::AppEngine::FindParamObject(dictionary, "gain", false), gain.get());
  // Asking for the entry's own interface returns the entry itself, not one of the objects it
  // offers. Successful lookups add nothing to the log, so its count stays at 3.
  EXPECT_EQ(Vexlo::AppEngine::GetTypedObject<Vexlo::Runtime::IDynamicObject>(dictionary, "curve", true),
            dictionary.GetObject("curve"));
  EXPECT_EQ(log.GetCount(), 3u);
}

}  // namespace
