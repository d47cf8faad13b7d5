/*
 * Checks what appears in a skin model when an object is registered: the dotted sub-object
 * identifiers each kind gets, how they read and write their parent, and how changes are announced.
 * The tests find objects by identifier and interface, change one side and expect the other to
 * follow. The last argument of AddObject settles ownership: with 1 the model deletes the object,
 * with 0 the test keeps it. The fixture's model outlives the locals of a test body, so tests that
 * register locals clear the model or remove the identifier before returning.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "SkinModelTestSupport.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/Core/Wildcard.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelTest::EventCounter;
using SkinModelTest::Find;
using SkinModelTest::Ids;
using Vexlo::CoreUtilities::CMemMessageLog;
using Vexlo::DataModel::Objects::CAction;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::DataModel::Objects::IConstParamInfo;
using Ids_t = std::set<std::string>;

// Open end of a range: the writable accessors report it as the maximum of gain.min and, negated,
// as the minimum of gain.default.
constexpr double kLargest = std::numeric_limits<double>::max();

// The full set for one parameter: the object, its info and its change event, then six accessors
// each paired with a change event, 3 + 6 * 2 = 15 identifiers. Tests compare the whole set, so a
// sub-object added to or dropped from parameters fails several of them at once.
const Ids_t kGainIds = {"gain",
                        "gain.info",
                        "gain.value_changed",
                        "gain.default",
                        "gain.default.value_changed",
                        "gain.min",
                        "gain.min.value_changed",
                        "gain.max",
                        "gain.max.value_changed",
                        "gain.unit",
                        "gain.unit.value_changed",
                        "gain.name",
                        "gain.name.value_changed",
                        "gain.capturing",
                        "gain.capturing.value_changed"};

struct SkinModelRegistryTest : ::testing::Test {
  const IConstSkinDynamicObjectsDictionary& Objects() const { return model.GetObjectsDictionary(); }

  // Declared before the model, which gets its address: members are destroyed in reverse order, so
  // the log still exists while the model is torn down.
  CMemMessageLog log;
  CSkinModel model{nullptr, nullptr, &log};
};

TEST_F(SkinModelRegistryTest, AParameterComesWithItsDescriptionAndAccessorSubObjects) {
  // release() hands the parameter over to the model, which is told to own it by the 1 below; the
  // raw pointer stays usable until the model deletes it.
  CCaptureParam* gain = SkinModelTest::MakeGain().release();
  ASSERT_TRUE(model.AddObject("gain", gain, nullptr, 1));
  EXPECT_EQ(Ids(Objects()), kGainIds);
  // Compares addresses: gain.info has to be the parameter's own description, not an equal copy.
  EXPECT_EQ(Find<IConstParamInfo>(Objects(), "gain.info"), &gain->GetInfo());

  auto* minimum = Find<ParamKind::W>(Objects(), "gain.min");
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->GetValue(), 0.0);
  EXPECT_STREQ(minimum->GetInfo().GetName(), "Gain Min");
  EXPECT_EQ(minimum->GetInfo().GetDefaultValue(), 0.0);
  EXPECT_EQ(minimum->GetInfo().GetMaxValue(), kLargest);
  auto* defaultValue = Find<ParamKind::W>(Objects(), "gain.default");
  EXPECT_EQ(defaultValue->GetValue(), 0.5);
  EXPECT_STREQ(defaultValue->GetInfo().GetName(), "Gain Default");
  EXPECT_EQ(defaultValue->GetInfo().GetMinValue(), -kLargest);
  EXPECT_EQ(Find<ParamKind::R>(Objects(), "gain.max")->GetInfo().GetDefaultValue(), 1.0);

  auto* unit = Find<StringKind::W>(Objects(), "gain.unit");
  EXPECT_STREQ(unit->GetValue(), "dB");
  EXPECT_STREQ(unit->GetInfo().GetName(), "Gain Unit");
  auto* name = Find<StringKind::W>(Objects(), "gain.name");
  EXPECT_STREQ(name->GetValue(), "Gain");
  EXPECT_STREQ(name->GetInfo().GetName(), "Gain Name");
  EXPECT_STREQ(name->GetInfo().GetDefaultValue(), "dB");

  // The writable sub-objects act on the parameter's own description.
  EventCounter maxChanged(*Find<Vexlo::Core::IEventProvider>(Objects(), "gain.max.value_changed"));
  Find<ParamKind::W>(Objects(), "gain.max")->SetValue(2.0);
  EXPECT_EQ(gain->GetInfo().GetMaxValue(), 2.0);
  EXPECT_EQ(maxChanged.count, 1);
  // 1.5 lies outside the original range 0..1 but inside the widened 0..2, so reading it back shows
  // that the new maximum is in force.
  gain->SetValue(1.5);
  EXPECT_EQ(gain->GetValue(), 1.5);
  name->SetValue("Level");
  EXPECT_STREQ(gain->GetInfo().GetName(), "Level");
}

TEST_F(SkinModelRegistryTest, CapturingFollowsTheParentsGesture) {
  CCaptureParam* gain = SkinModelTest::MakeGain().release();
  ASSERT_TRUE(model.AddObject("gain", gain, nullptr, 1));
  auto* capturing = Find<ParamKind::R>(Objects(), "gain.capturing");
  ASSERT_NE(capturing, nullptr);
  // Capturing is offered for reading alone; asking for the writable interface gives null even
  // though the parameter itself is writable.
  EXPECT_EQ(Find<ParamKind::W>(Objects(), "gain.capturing"), nullptr);
  // Built from the identifier 'gain', whereas gain.min takes its name from the display name and is
  // called 'Gain Min'.
  EXPECT_STREQ(capturing->GetInfo().GetName(), "gain Capturing");
  EXPECT_EQ(capturing->GetInfo().GetType(), 0u);
  EXPECT_EQ(capturing->GetInfo().GetMaxValue(), 1.0);
  EventCounter changed(*Find<Vexlo::Core::IEventProvider>(Objects(), "gain.capturing.value_changed"));

  gain->BeginCapture();
  EXPECT_EQ(capturing->GetValue(), 1.0);
  gain->EndCapture();
  EXPECT_EQ(capturing->GetValue(), 0.0);
  // One notification for the step from 0 to 1 when the gesture begins and one for the step back
  // when it ends.
  EXPECT_EQ(changed.count, 2);
}

TEST_F(SkinModelRegistryTest, OtherParameterFormsGetReadOnlySubObjects) {
  auto gain = SkinModelTest::MakeGain();
  // The cast registers the same parameter under its read-only interface, and the 0 leaves
  // ownership with the unique_ptr above.
  ASSERT_TRUE(model.AddObject("gain", static_cast<ParamKind::R*>(gain.get()), nullptr, 0));
  EXPECT_EQ(Ids(Objects()), kGainIds);
  EXPECT_EQ(Find<ParamKind::W>(Objects(), "gain"), nullptr);
  for (const char* id : {"gain.default", "gain.min", "gain.max"}) EXPECT_EQ(Find<ParamKind::W>(Objects(), id), nullptr);
  EXPECT_EQ(Find<StringKind::W>(Objects(), "gain.name"), nullptr);

  // Without write access the range closes in on the value itself: gain.min may go no higher than
  // its 0.0 and gain.max no lower than its 1.0, while the writable gain.min reports the largest
  // double as its maximum.
  const auto& minimum = Find<ParamKind::R>(Objects(), "gain.min")->GetInfo();
  EXPECT_EQ(minimum.GetMaxValue(), 0.0);
  EXPECT_EQ(minimum.GetDefaultValue(), 0.0);
  const auto& maximum = Find<ParamKind::R>(Objects(), "gain.max")->GetInfo();
  EXPECT_EQ(maximum.GetMinValue(), 1.0);
  EXPECT_EQ(maximum.GetDefaultValue(), 1.0);
  EXPECT_STREQ(Find<StringKind::R>(Objects(), "gain.name")->GetValue(), "Gain");

  // The test still holds the writable parameter and changes its description directly. The
  // read-only accessor must return the new 0.25, so it cannot keep the 0.5 it had at registration.
  gain->GetInfo().SetDefaultValue(0.25);
  EXPECT_EQ(Find<ParamKind::R>(Objects(), "gain.default")->GetValue(), 0.25);
  // The local gain is destroyed at the end of this body, before the fixture's model, so the model
  // has to let go of it first.
  model.Clear();
}

TEST_F(SkinModelRegistryTest, ADuplicateIsRefusedWithoutSubObjectsAndStillDeletedWhenOwned) {
  ASSERT_TRUE(model.AddObject("gain", SkinModelTest::MakeGain().release(), nullptr, 1));
  bool deleted = false;
  auto* second = new SkinModelTest::TrackedParam(&deleted);
  second->GetInfo().SetName("Second");

  EXPECT_FALSE(model.AddObject("gain", second, nullptr, 1));

  EXPECT_EQ(Ids(Objects()), kGainIds);
  EXPECT_EQ(SkinModelTest::Messages(log),
            std::vector<std::string>{"'gain' : this object identifier already exists, use another identifier."});
  // An object passed with 1 belongs to the model even when its identifier is refused: it stays
  // alive here and goes with Clear(). A caller must therefore not delete it after a false result.
  EXPECT_FALSE(deleted);
  model.Clear();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(Ids(Objects()).empty());
}

// A filter holding nothing but one pattern (a set filled through Add would
// also hold the pattern's prefixes).
class PatternFilter : public ISkinModelExposure {
 public:
  // Keeps the pointer, not a copy, so the pattern must outlive the filter; a string literal does.
  explicit PatternFilter(const char* pattern) : m_pattern(pattern) {}
  void Add(const char*) override {}
  bool IsExposed(const char* name) const override { return Vexlo::Core::WildcardMatch(name, m_pattern); }
  void Export(ISkinModelExposure&, const char*, const char*) const override {}

 private:
  const char* m_pattern;
};

TEST_F(SkinModelRegistryTest, AFilterRegistersOnlyWhatItAccepts) {
  // 'gain.*' matches what follows the dot but not 'gain' itself, so the sub-objects are registered
  // without their parent and AddObject still answers true.
  PatternFilter subObjectsOnly("gain.*");
  EXPECT_TRUE(model.AddObject("gain", SkinModelTest::MakeGain().release(), &subObjectsOnly, 1));
  Ids_t expected = kGainIds;
  expected.erase("gain");
  EXPECT_EQ(Ids(Objects()), expected);

  struct Case {
    std::vector<const char*> required;
    Ids_t registered;
  };
  // Add also stores the prefixes of a path: 'gain.default.value_changed' lets in 'gain' and
  // 'gain.default', and 'gain.*' brings 'gain' with it, unlike the bare pattern above. An empty
  // set registers nothing, yet AddObject still returns true.
  const Case cases[] = {
      {{"gain.*"}, kGainIds},
      {{"gain.default.value_changed"}, {"gain", "gain.default", "gain.default.value_changed"}},
      {{"gain.info"}, {"gain", "gain.info"}},
      {{}, {}},
  };
  for (const Case& each : cases) {
    // A fresh model for each case keeps the required paths of one case from reaching the next.
    CSkinModel filtered(nullptr, nullptr, nullptr);
    for (const char* path : each.required) filtered.GetRequiredObjects().Add(path);
    EXPECT_TRUE(filtered.AddObject("gain", SkinModelTest::MakeGain().release(), &filtered.GetRequiredObjects(), 1));
    EXPECT_EQ(Ids(filtered.GetObjectsDictionary()), each.registered);
  }
}

TEST_F(SkinModelRegistryTest, AStringPublishesItsLength) {
  auto* label = new CCaptureString;
  // Set before registration, so the length has to start at 3 and not merely follow later changes.
  label->SetValue("xyz");
  ASSERT_TRUE(model.AddObject("label", label, nullptr, 1));
  EXPECT_EQ(Ids(Objects()), (Ids_t{"label", "label.value_changed", "label.length", "label.length.value_changed",
                                   "label.capturing", "label.capturing.value_changed"}));
  auto* length = Find<ParamKind::R>(Objects(), "label.length");
  EXPECT_EQ(length->GetValue(), 3.0);
  EventCounter changed(*Find<Vexlo::Core::IEventProvider>(Objects(), "label.length.value_changed"));
  label->SetValue("abcd");
  EXPECT_EQ(length->GetValue(), 4.0);
  EXPECT_EQ(changed.count, 1);
}

TEST_F(SkinModelRegistryTest, EachKindHasItsOwnSubObjects) {
  auto* go = new CAction;
  go->GetInfo().SetName("Go");
  // A value the accessor does not take, so the check after Execute() passes only if the command
  // ran and read 1.0.
  double runningSeen = -1.0;
  // The lookup happens when the command runs, by which time 'go' is registered. The accessor must
  // show 1.0 from inside the command and 0.0 once Execute() has returned.
  TestSupport::CFunctionCommand readRunning(
      [&] { runningSeen = Find<ParamKind::R>(Objects(), "go.running")->GetValue(); });
  go->SetCommand(&readRunning, false);
  auto* tick = new Vexlo::Core::CEventProvider;
  // The collection and the group are locals registered with 0; Clear() at the end takes them out
  // of the model before they are destroyed.
  SkinModelTest::FakeCollection voices;
  SkinModelTest::FakeGroup group;

  EXPECT_TRUE(model.AddObject("curve", new Vexlo::DataModel::Objects::CCaptureCurve, nullptr, 1));
  EXPECT_TRUE(model.AddObject("surface", new Vexlo::DataModel::Objects::CCaptureSurface, nullptr, 1));
  EXPECT_TRUE(model.AddObject("property", new Vexlo::DataModel::Objects::CCaptureCustomProperty, nullptr, 1));
  EXPECT_TRUE(model.AddObject("go", go, nullptr, 1));
  // The cast chooses the interface the object is registered under: as a plain event, tick gets no
  // sub-objects.
  EXPECT_TRUE(model.AddObject("tick", static_cast<Vexlo::Core::IEventProvider*>(tick), nullptr, 1));
  EXPECT_TRUE(model.AddObject("voices", static_cast<Vexlo::DataModel::ICollection*>(&voices), nullptr, 0));
  EXPECT_TRUE(model.AddObject("group", static_cast<Vexlo::DataModel::IObjectsGroup*>(&group), nullptr, 0));

  EXPECT_EQ(Ids(Objects()), (Ids_t{"curve", "curve.x_info", "curve.y_info", "curve.value_changed", "surface",
                                   "surface.x_info", "surface.y_info", "surface.z_info", "surface.value_changed",
                                   "property", "property.value_changed", "go", "go.running",
                                   "go.running.value_changed", "go.name", "go.name.value_changed", "tick", "voices",
                                   "group", "group.value_changed"}));
  go->Execute();
  EXPECT_EQ(runningSeen, 1.0);
  EXPECT_EQ(Find<ParamKind::R>(Objects(), "go.running")->GetValue(), 0.0);
  // Takes the action's name 'Go', which was set before registration, not the identifier 'go'.
  EXPECT_STREQ(Find<ParamKind::R>(Objects(), "go.running")->GetInfo().GetName(), "Go Running");
  EXPECT_STREQ(Find<StringKind::R>(Objects(), "go.name")->GetValue(), "Go");
  // Collections and actions have no value-changed member; groups do.
  EXPECT_EQ(Objects().GetObject("voices")->GetMember(Vexlo::Runtime::InterfaceIds::kIValueChangedEventProvider),
            nullptr);
  EXPECT_NE(Objects().GetObject("group")->GetMember(Vexlo::Runtime::InterfaceIds::kIValueChangedEventProvider),
            nullptr);
  EXPECT_NE(Find<Vexlo::DataModel::IConstCollection>(Objects(), "voices"), nullptr);

  // Collections and groups are disconnected with the model.
  model.DisconnectObjects();
  // Both fakes count their calls, so being disconnected twice would show as 2 here.
  EXPECT_EQ(voices.disconnected, 1);
  EXPECT_EQ(group.disconnected, 1);
  model.Clear();
}

// A parameter published from another thread, refreshed by a timer.
class FakeTimerProxy : public Vexlo::DataModel::TIConstCaptureObjectTimerProxy<ParamKind::R> {
 public:
  double GetValue() const override { return m_value; }
  // One event stands in for value changes and for both ends of a capture; the test raises none of
  // them.
  Vexlo::Core::IEventProvider& GetValueChangedEvent() const override { return m_changed; }
  const IConstParamInfo& GetInfo() const override { return m_info; }
  // The parameter description also serves as the object description, so both getters return the
  // same member.
  const Vexlo::DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  Vexlo::Core::IEventProvider& GetCaptureBeginEvent() const override { return m_changed; }
  Vexlo::Core::IEventProvider& GetCaptureEndEvent() const override { return m_changed; }
  bool IsCaptured() const override { return false; }
  // Counts calls and leaves the value alone, so the test can tell how often a refresh was asked
  // for.
  void UpdateValue() override { ++updates; }
  void EnableUpdates(bool enable) override { updatesEnabled = enable; }
  void SetRefreshTime(int ms) override { refreshTime = ms; }
  int GetRefreshTime() const override { return refreshTime; }

  int updates = 0;
  bool updatesEnabled = true;
  int refreshTime = 50;

 private:
  double m_value = 0.0;
  Vexlo::DataModel::Objects::CParamInfo m_info;
  // Mutable because const getters hand it out as a non-const reference.
  mutable Vexlo::Core::CEventProvider m_changed;
};

TEST_F(SkinModelRegistryTest, ProxiesAndWrappersJoinTheirLists) {
  FakeTimerProxy proxy;
  // Declared before the wrapper, which is given its address along with the member functions to
  // read and write it, so it also outlives the wrapper.
  Vexlo::Core::TValue<double> level(0.25);
  Vexlo::DataModel::CDoubleValueWrapper wrapper(&level, &Vexlo::Core::TValue<double>::GetValue,
                                                &Vexlo::Core::TValue<double>::SetValue, nullptr, nullptr,
                                                &level.GetValueChangedEvent());
  ASSERT_TRUE(model.AddObject("meter", &proxy, nullptr, 0));
  ASSERT_TRUE(model.AddObject("level", &wrapper, nullptr, 0));

  auto* refresh = static_cast<Vexlo::Core::IRefreshTime*>(
      Objects().GetObject("meter")->GetMember(Vexlo::Runtime::InterfaceIds::kIRefreshTime));
  ASSERT_NE(refresh, nullptr);
  // Set through the registered object, the new time must arrive at the proxy itself, replacing its
  // initial 50.
  refresh->SetRefreshTime(20);
  EXPECT_EQ(proxy.refreshTime, 20);
  EXPECT_NE(Find<ParamKind::W>(Objects(), "level"), nullptr);

  model.EnableProxyUpdates(false);
  EXPECT_FALSE(proxy.updatesEnabled);
  model.Enable(true);
  // By the time the model is enabled the proxy has been refreshed exactly once, although its own
  // updates were switched off just before.
  EXPECT_EQ(proxy.updates, 1);

  model.DisconnectObjects();
  EXPECT_FALSE(model.IsEnabled());
  level.SetValue(0.75);
  EXPECT_EQ(wrapper.GetValue(), 0.0);  // disconnected: the description's default
  model.EnableProxyUpdates(true);
  // Once disconnected, the proxy is out of reach of EnableProxyUpdates, so its flag stays false.
  EXPECT_FALSE(proxy.updatesEnabled);
  model.Clear();
}

TEST_F(SkinModelRegistryTest, PersistentObjectsReportTheirChanges) {
  auto* gain = new CCaptureParam;
  auto* label = new CCaptureString;
  SkinModelTest::FakeCollection voices;
  model.AddObject("gain", gain, nullptr, 1);
  model.AddObject("label", label, nullptr, 1);
  model.AddObject("voices", static_cast<Vexlo::DataModel::ICollection*>(&voices), nullptr, 0);
  EventCounter persistent(model.GetPersistentChangedEvent());
  EventCounter tracked(model.GetTrackedChangedEvent());

  // Only a registered identifier can become persistent; an unknown one is refused.
  EXPECT_FALSE(model.AddPersistentObject("absent", nullptr, true));
  // The last argument decides whether changes also raise the tracked event: with false, gain
  // raises the persistent one alone.
  EXPECT_TRUE(model.AddPersistentObject("gain", nullptr, false));
  EXPECT_TRUE(model.AddPersistentObject("label", nullptr, true));
  EXPECT_TRUE(model.AddPersistentObject("voices", nullptr, true));
  EXPECT_EQ(Ids(model.GetPersistentDictionary()), (Ids_t{"gain", "label", "voices"}));

  gain->SetValue(0.0);  // no change, no notification
  gain->GetInfo().SetMaxValue(1.0);
  gain->SetValue(1.0);
  // Of the three calls above only the step from 0.0 to 1.0 counts; a new maximum is not a change
  // of value.
  EXPECT_EQ(persistent.count, 1);
  EXPECT_EQ(tracked.count, 0);
  label->SetValue("x");
  voices.SetCount(2);
  // label and voices add one each to both counters: 1 + 2 = 3 persistent changes, 0 + 2 = 2
  // tracked ones.
  EXPECT_EQ(persistent.count, 3);
  EXPECT_EQ(tracked.count, 2);

  model.RemoveObject("label");
  label = nullptr;
  model.DisconnectObjects();
  // Repeating the call must do no harm. Afterwards gain and voices are still alive and still
  // change, but the persistent count stays at 3.
  model.DisconnectObjects();
  gain->SetValue(0.5);
  voices.SetCount(3);
  EXPECT_EQ(persistent.count, 3);
  EXPECT_EQ(model.GetPersistentDictionary().GetObject("label"), nullptr);
  model.Clear();
}

TEST_F(SkinModelRegistryTest, ExposedObjectsAreRemovedWithTheirIdentifier) {
  Vexlo::Runtime::CDynamicObject shared;
  EXPECT_FALSE(model.AddExposedObject("absent", nullptr));
  EXPECT_TRUE(model.AddExposedObject("shared", &shared));
  // Exposing the same object again under the same identifier is accepted, unlike a duplicate in
  // AddObject.
  EXPECT_TRUE(model.AddExposedObject("shared", &shared));
  EXPECT_EQ(model.GetExposedDictionary().GetObject("shared"), &shared);
  // Clears the identifier from the exposed dictionary although it was never registered through
  // AddObject. It must happen before the local object goes out of scope.
  model.RemoveObject("shared");
  EXPECT_EQ(model.GetExposedDictionary().GetObject("shared"), nullptr);
}

TEST_F(SkinModelRegistryTest, ClearDeletesOwnedParentsAfterTheirSubObjects) {
  // Every sub-object observes its parent: under AddressSanitizer a wrapper
  // that outlived its parent would show here.
  bool deleted = false;
  // The second round reuses the identifiers of the first, which is possible only if Clear() left
  // none of them behind.
  for (int round = 0; round < 2; ++round) {
    auto* gain = new SkinModelTest::TrackedParam(&deleted);
    auto* label = new CCaptureString;
    auto* go = new CAction;
    ASSERT_TRUE(model.AddObject("gain", gain, nullptr, 1));
    // Owned although registered as read-only: ownership follows the flag, not the interface.
    ASSERT_TRUE(model.AddObject("read", static_cast<ParamKind::R*>(new CCaptureParam), nullptr, 1));
    ASSERT_TRUE(model.AddObject("label", label, nullptr, 1));
    ASSERT_TRUE(model.AddObject("go", go, nullptr, 1));
    // Leaves the gesture open, so the model is cleared in the middle of a capture.
    gain->BeginCapture();
    model.Clear();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(Ids(Objects()).empty());
    deleted = false;
  }
  {
    // No Clear() here: leaving the scope must delete the owned objects through the model's
    // destructor. The flag is declared outside because TrackedParam writes to it at that moment.
    CSkinModel destroyed(nullptr, nullptr, nullptr);
    ASSERT_TRUE(destroyed.AddObject("gain", new SkinModelTest::TrackedParam(&deleted), nullptr, 1));
    ASSERT_TRUE(destroyed.AddObject("label", new CCaptureString, nullptr, 1));
  }
  EXPECT_TRUE(deleted);
}

}  // namespace
