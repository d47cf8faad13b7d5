/*
 * Checks how an identifier is turned into a typed object of a skin model, and how commands put
 * that lookup off until they are executed. Both suites share one fixture, whose model writes
 * lookup failures to a log that the tests read back as exact texts. The lookup tests call the
 * typed lookups directly. The command tests wrap them in templates that pass the found object to a
 * member function of a recording target, first one by one and then through a list that runs its
 * commands in order and destroys them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinModelTestSupport.h"
#include "Vexlo/AppEngine/ConnectCommandList.h"
#include "Vexlo/AppEngine/ConnectCommands.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"

namespace {

using namespace Vexlo::AppEngine;
using Vexlo::CoreUtilities::CMemMessageLog;
using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::CCaptureCurve;
using Vexlo::DataModel::Objects::CCaptureCustomProperty;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::DataModel::Objects::CCaptureSurface;
using Vexlo::DataModel::Objects::IConstAction;
using Vexlo::DataModel::Objects::IConstParamInfo;
using Vexlo::Runtime::IDynamicObject;
using SkinModelTest::Messages;

// A model holding one object of every kind, "tick" being an event provider.
struct ModelFixture : ::testing::Test {
  // The objects are members of the fixture, so they are added with a last argument of 0 and the
  // model must not delete them. Expecting success here makes a refused identifier show up at once,
  // not as a puzzling lookup failure in a test.
  ModelFixture() {
    SkinModelTest::DescribeGain(gain);
    EXPECT_TRUE(model.AddObject("gain", &gain, nullptr, 0));
    EXPECT_TRUE(model.AddObject("curve", &curve, nullptr, 0));
    EXPECT_TRUE(model.AddObject("surface", &surface, nullptr, 0));
    EXPECT_TRUE(model.AddObject("label", &label, nullptr, 0));
    EXPECT_TRUE(model.AddObject("property", &property, nullptr, 0));
    // The cast picks the interface handed to AddObject, as it does for "tick" and "group" below.
    // The tests expect this one entry to answer as both ICollection and IConstCollection.
    EXPECT_TRUE(model.AddObject("voices", static_cast<Vexlo::DataModel::ICollection*>(&voices), nullptr, 0));
    EXPECT_TRUE(model.AddObject("go", &go, nullptr, 0));
    EXPECT_TRUE(model.AddObject("tick", static_cast<Vexlo::Core::IEventProvider*>(&tick), nullptr, 0));
    EXPECT_TRUE(model.AddObject("group", static_cast<Vexlo::DataModel::IObjectsGroup*>(&group), nullptr, 0));
  }
  const IConstSkinDynamicObjectsDictionary& Dictionary() const { return model.GetObjectsDictionary(); }

  CMemMessageLog log;
  CCaptureParam gain;
  CCaptureCurve curve;
  CCaptureSurface surface;
  CCaptureString label;
  CCaptureCustomProperty property;
  SkinModelTest::FakeCollection voices;
  CAction go;
  Vexlo::Core::CEventProvider tick;
  SkinModelTest::FakeGroup group;
  // Declared last because members are destroyed in reverse order: the model goes first, while the
  // log and the objects it borrows still exist.
  CSkinModel model{nullptr, nullptr, &log};
};

// One interface of the lookups: its kind word, an identifier that offers
// it and one that does not.
struct LookupCase {
  // The kind as the wrong-type message spells it: "curve" gives "tick: Unknown curve identifier
  // (wrong object type)."
  const char* word;
  const char* offering;
  // Must be present in the model. An absent identifier would give the "does not exist" message and
  // leave the type check untested.
  const char* other;
  // A plain function pointer, so that lookups for different interfaces fit in one array. The last
  // argument says whether a failure is reported.
  bool (*found)(const IConstSkinDynamicObjectsDictionary&, const char*, bool);
};

// Hides the interface type behind the function pointer, which works because the lambda captures
// nothing. "tick" serves as the default counterexample, being only an event provider here; the
// event row has to name another object.
template <class I>
LookupCase Case(const char* word, const char* offering, const char* other = "tick") {
  return {word, offering, other, [](const IConstSkinDynamicObjectsDictionary& dictionary, const char* id, bool report) {
            return GetTypedObject<I>(dictionary, id, report) != nullptr;
          }};
}

using TypedObjectLookupTest = ModelFixture;

TEST_F(TypedObjectLookupTest, EveryKindReportsAbsentNullAndWrongTypeIdentifiers) {
  // The last row asks for "gain.info", which the fixture never adds itself: it is expected to be
  // reachable as soon as "gain" is in the model.
  const LookupCase cases[] = {
      Case<ParamKind::W>("parameter", "gain"),
      Case<ParamKind::R>("read only parameter", "gain"),
      Case<CurveKind::W>("curve", "curve"),
      Case<CurveKind::R>("read only curve", "curve"),
      Case<SurfaceKind::W>("surface", "surface"),
      Case<SurfaceKind::R>("read only surface", "surface"),
      Case<StringKind::W>("string", "label"),
      Case<StringKind::R>("read only string", "label"),
      Case<CustomPropertyKind::W>("custom property", "property"),
      Case<CustomPropertyKind::R>("read only custom property", "property"),
      Case<Vexlo::DataModel::ICollection>("collection", "voices"),
      Case<Vexlo::DataModel::IConstCollection>("read only collection", "voices"),
      Case<IConstAction>("action", "go"),
      Case<Vexlo::Core::IEventProvider>("event", "tick", "gain"),
      Case<Vexlo::DataModel::IObjectsGroup>("group", "group"),
      Case<IConstParamInfo>("parameter info", "gain.info"),
  };
  for (const LookupCase& lookup : cases) {
    SCOPED_TRACE(lookup.word);
    // The rows share one log, and the exact comparison below needs it to hold the messages of this
    // row alone.
    log.Clear();
    EXPECT_TRUE(lookup.found(Dictionary(), lookup.offering, true));
    EXPECT_FALSE(lookup.found(Dictionary(), "absent", true));
    EXPECT_FALSE(lookup.found(Dictionary(), nullptr, true));
    EXPECT_FALSE(lookup.found(Dictionary(), lookup.other, true));
    // The same two failures with reporting off: they must still fail, but add nothing to the log.
    EXPECT_FALSE(lookup.found(Dictionary(), "absent", false));
    EXPECT_FALSE(lookup.found(Dictionary(), lookup.other, false));
    // Six lookups leave three messages, since the successful one and the two quiet ones write
    // none. A null identifier is reported like an absent one, with an empty text before the colon.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{
                                 "absent: Unknown identifier (object does not exist).",
                                 ": Unknown identifier (object does not exist).",
                                 std::string(lookup.other) + ": Unknown " + lookup.word +
                                     " identifier (wrong object type).",
                             }));
    EXPECT_EQ(log.GetMessagesCount(Vexlo::Core::IMessageLog::kError), 3u);
  }
}

// The lookup that binds a dialog's controls to their values: a text is not a
// parameter.
TEST_F(TypedObjectLookupTest, AParameterLookupOfAStringIsQuietOnlyWhenAskedTo) {
  // The quiet call comes first, so that an empty log proves its silence before the reporting call
  // writes its message.
  EXPECT_EQ(FindParamCaptureObject(Dictionary(), "label", false), nullptr);
  EXPECT_TRUE(Messages(log).empty());
  EXPECT_EQ(FindParamCaptureObject(Dictionary(), "label", true), nullptr);
  EXPECT_EQ(Messages(log), std::vector<std::string>{"label: Unknown parameter identifier (wrong object type)."});
  EXPECT_NE(FindParamCaptureObject(Dictionary(), "gain", true), nullptr);
}

// Every entry is a dynamic object, so this lookup has no wrong-type case: it returns the
// dictionary's own pointer or reports that the identifier does not exist.
TEST_F(TypedObjectLookupTest, AnyObjectIsFoundAsADynamicObject) {
  EXPECT_EQ(GetTypedObject<IDynamicObject>(Dictionary(), "tick", true), Dictionary().GetObject("tick"));
  EXPECT_EQ(GetTypedObject<IDynamicObject>(Dictionary(), "absent", true), nullptr);
  EXPECT_EQ(Messages(log), std::vector<std::string>{"absent: Unknown identifier (object does not exist)."});
}

TEST_F(TypedObjectLookupTest, TypeIdentifiersAreComparedAsExactText) {
  IDynamicObject* object = Dictionary().GetObject("gain");
  // The three texts differ only in the case of their hex digits. Only this mixed spelling matches,
  // so an interface identifier has to be copied letter for letter and must not be normalised to
  // one case.
  EXPECT_NE(object->GetMember("{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"), nullptr);
  EXPECT_EQ(object->GetMember("{99671D9A-E4F3-4FD8-BCCD-6F28E23A6B3F}"), nullptr);
  EXPECT_EQ(object->GetMember("{99671d9a-e4f3-4fd8-bccd-6f28e23a6b3f}"), nullptr);
}

TEST_F(TypedObjectLookupTest, MissingObjectsHavePlaceholders) {
  // The placeholders are returned by reference, so a caller has an object to show without a null
  // check. Their descriptions name the kind that was missed, and their values and ranges are zero.
  auto& param = model.GetParamNotFound();
  EXPECT_EQ(param.GetValue(), 0.0);
  EXPECT_EQ(param.GetInfo().GetType(), 2u);
  EXPECT_STREQ(param.GetInfo().GetName(), "?");
  EXPECT_STREQ(param.GetInfo().GetUnit(), "?");
  EXPECT_EQ(param.GetInfo().GetMinValue(), 0.0);
  EXPECT_EQ(param.GetInfo().GetMaxValue(), 0.0);
  EXPECT_STREQ(param.GetInfo().GetDescription(), "Parameter not found");

  auto& curve = model.GetCurveNotFound();
  EXPECT_STREQ(curve.GetInfo().GetName(), "?");
  EXPECT_STREQ(curve.GetInfo().GetDescription(), "Curve not found");
  auto& surface = model.GetSurfaceNotFound();
  EXPECT_STREQ(surface.GetInfo().GetDescription(), "Surface not found");
  // A curve has two axes and a surface three. All five must describe themselves exactly like the
  // missing parameter above.
  for (const IConstParamInfo* axis : {&curve.GetInfo().GetXInfo(), &curve.GetInfo().GetYInfo(),
                                      &surface.GetInfo().GetXInfo(), &surface.GetInfo().GetYInfo(),
                                      &surface.GetInfo().GetZInfo()}) {
    EXPECT_EQ(axis->GetType(), 2u);
    EXPECT_STREQ(axis->GetName(), "?");
    EXPECT_STREQ(axis->GetUnit(), "?");
    EXPECT_EQ(axis->GetMinValue(), 0.0);
    EXPECT_EQ(axis->GetMaxValue(), 0.0);
  }

  auto& string = model.GetStringNotFound();
  EXPECT_STREQ(string.GetValue(), "?");
  EXPECT_STREQ(string.GetInfo().GetName(), "?");
  EXPECT_STREQ(string.GetInfo().GetDescription(), "String not found");
  auto& action = model.GetActionNotFound();
  EXPECT_STREQ(action.GetInfo().GetName(), "?");
  EXPECT_STREQ(action.GetInfo().GetDescription(), "Action not found");
}

// What the commands hand their target.
struct Target {
  // One signature for each command template: a pointer, a reference, and a name together with a
  // reference.
  void SetSource(ParamKind::R* object) { sources.push_back(object); }
  void Connect(ParamKind::W& object) { connected.push_back(&object); }
  void Bind(const char* name, IDynamicObject& object) {
    names.emplace_back(name);
    bound.push_back(&object);
  }

  // Lists rather than last values, so that a second call or a wrong order would show in the
  // comparisons.
  std::vector<ParamKind::R*> sources;
  std::vector<ParamKind::W*> connected;
  std::vector<std::string> names;
  std::vector<IDynamicObject*> bound;
};

// A command that only counts its runs and its destruction.
class CountingCommand : public Vexlo::Core::TIReturnCommand<bool> {
 public:
  // The counters belong to the test, because they are read after the command itself has been
  // deleted.
  CountingCommand(int* runs, int* destroyed) : m_runs(runs), m_destroyed(destroyed) {}
  ~CountingCommand() override { ++*m_destroyed; }
  // Succeeds, so a list that answers false owes it to one of its other commands.
  bool Execute() override {
    ++*m_runs;
    return true;
  }

 private:
  int* m_runs;
  int* m_destroyed;
};

using ConnectCommandsTest = ModelFixture;

TEST_F(ConnectCommandsTest, EachTemplateHandsTheObjectOverItsOwnWay) {
  Target target;
  TConnectCommand<Target, ParamKind::R> source(&Dictionary(), &target, &Target::SetSource, "gain");
  TConnectByRefCommand<Target, ParamKind::W> connect(&Dictionary(), &target, &Target::Connect, "gain");
  // The optional last argument replaces the name passed to the target: this command looks up "go"
  // but hands over "alias". Without it, as in the next command, the target receives the identifier
  // itself.
  TConnectByRefWithIdCommand<Target, IDynamicObject> named(&Dictionary(), &target, &Target::Bind, "go", "alias");
  TConnectByRefWithIdCommand<Target, IDynamicObject> unnamed(&Dictionary(), &target, &Target::Bind, "tick");

  EXPECT_TRUE(source.Execute());
  EXPECT_TRUE(connect.Execute());
  EXPECT_TRUE(named.Execute());
  EXPECT_TRUE(unnamed.Execute());

  // Both commands reach the same object, one through the read-only interface and one through the
  // writable one.
  EXPECT_EQ(target.sources, std::vector<ParamKind::R*>{&gain});
  EXPECT_EQ(target.connected, std::vector<ParamKind::W*>{&gain});
  EXPECT_EQ(target.names, (std::vector<std::string>{"alias", "tick"}));
  EXPECT_EQ(target.bound, (std::vector<IDynamicObject*>{Dictionary().GetObject("go"), Dictionary().GetObject("tick")}));
}

TEST_F(ConnectCommandsTest, AFailedLookupLeavesTheTargetUntouched) {
  Target target;
  // "label" exists but is a string, so this fails on the type, while the null identifier below
  // fails on existence. The extra parentheses keep the macro from splitting its argument at the
  // template's comma.
  EXPECT_FALSE((TConnectCommand<Target, ParamKind::R>(&Dictionary(), &target, &Target::SetSource, "label").Execute()));
  EXPECT_FALSE(
      (TConnectByRefCommand<Target, ParamKind::W>(&Dictionary(), &target, &Target::Connect, nullptr).Execute()));
  EXPECT_TRUE(target.sources.empty());
  EXPECT_TRUE(target.connected.empty());
  EXPECT_EQ(Messages(log), (std::vector<std::string>{
                               "label: Unknown read only parameter identifier (wrong object type).",
                               ": Unknown identifier (object does not exist).",
                           }));
}

TEST_F(ConnectCommandsTest, AListRunsEveryCommandInOrderThenDestroysThem) {
  Target target;
  int runs = 0;
  int destroyed = 0;
  CConnectCommandList list;
  // Made before "late" exists: references resolve at the link step.
  list.Add(new TConnectByRefWithIdCommand<Target, IDynamicObject>(&Dictionary(), &target, &Target::Bind, "late"));
  // This command and the one for "tick" fail on purpose, with others queued behind them, to show
  // that a failure does not end the run.
  list.Add(new TConnectByRefCommand<Target, ParamKind::W>(&Dictionary(), &target, &Target::Connect, "absent"));
  list.Add(new CountingCommand(&runs, &destroyed));
  list.Add(new TConnectByRefCommand<Target, ParamKind::W>(&Dictionary(), &target, &Target::Connect, "tick"));
  list.Add(new TConnectByRefCommand<Target, ParamKind::W>(&Dictionary(), &target, &Target::Connect, "gain"));
  // The null entry must leave no trace: the counts, messages and connections checked below come
  // from the other five commands alone.
  list.Add(nullptr);
  // A last argument of 1 leaves the new object to the model, so the test does not delete it.
  ASSERT_TRUE(model.AddObject("late", new CCaptureParam, nullptr, 1));

  // Two failures among the commands are enough to make the whole run answer false, although "late"
  // and "gain" are still connected.
  EXPECT_FALSE(list.Run());

  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(target.names, std::vector<std::string>{"late"});
  EXPECT_EQ(target.connected, std::vector<ParamKind::W*>{&gain});
  EXPECT_EQ(Messages(log), (std::vector<std::string>{
                               "absent: Unknown identifier (object does not exist).",
                               "tick: Unknown parameter identifier (wrong object type).",
                           }));
  // The first run emptied the list, so this one has nothing to execute and counts as a success.
  EXPECT_TRUE(list.Run());
}

TEST_F(ConnectCommandsTest, CommandsNeverRunAreDestroyedWithTheList) {
  int runs = 0;
  int destroyed = 0;
  {
    CConnectCommandList list;
    list.Add(new CountingCommand(&runs, &destroyed));
    list.Add(new CountingCommand(&runs, &destroyed));
    CConnectCommandList cleared;
    cleared.Add(new CountingCommand(&runs, &destroyed));
    // Clearing destroys without running: one command is gone here, and the two in the other list
    // follow at the end of the scope, which makes three destroyed and none run.
    cleared.Clear();
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(destroyed, 3);
}

}  // namespace
