/*
 * Checks how the description objects of the data model (parameters, curves, surfaces, strings,
 * custom properties, products) store, copy and announce their contents. The tests build a
 * description, attach a ChangeCounter to its changed event, call setters or copy methods, then
 * compare the values and the number of notifications. Small fakes make ownership visible: a
 * converter raises a flag when destroyed, a factory counts its living instances, and a mapper
 * halves values so it can't be mistaken for the linear one. Much of the checking concerns
 * independence: a copy must hold its own clones and keep working when its source changes or goes
 * away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ProductInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"

namespace {

using Vexlo::DataModel::CObjectInfo;
using Vexlo::DataModel::IConstObjectInfo;
using Vexlo::DataModel::Objects::CCurveInfo;
using Vexlo::DataModel::Objects::CCustomPropertyInfo;
using Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue;
using Vexlo::DataModel::Objects::CLinearPositionMapper;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::DataModel::Objects::CProductInfo;
using Vexlo::DataModel::Objects::CStringInfo;
using Vexlo::DataModel::Objects::CSurfaceInfo;
using Vexlo::DataModel::Objects::IParamPositionMapper;
using Vexlo::DataModel::Objects::IParamValueToText;

constexpr double kNaN = std::nan("");

// Counts the notifications of one change event for as long as it lives.
class ChangeCounter : public Vexlo::Core::ICommand {
 public:
  // The counter registers itself by address and keeps a reference to the event, so the observed
  // description must outlive it. Tests therefore declare the counter after the description, and
  // reverse destruction order does the rest.
  explicit ChangeCounter(const IConstObjectInfo& info) : m_event(info.GetChangedEvent()) {
    m_event.AddListener(this);
  }
  // Without this the event would keep a pointer to a dead counter and call it on the next change.
  ~ChangeCounter() override { m_event.RemoveListenerAll(this); }
  void Execute() override { ++count; }
  int count = 0;

 private:
  Vexlo::Core::IEventProvider& m_event;
};

// Takes over the array that ToText allocates. The returned string is built before the owning
// pointer releases the array, so the text is still readable at that moment. A converter that
// leaves the pointer null yields a visible marker, because building a std::string from null is
// undefined.
std::string TextOf(const IParamValueToText& converter, double value) {
  char* text = nullptr;
  converter.ToText(&text, value);
  const std::unique_ptr<char[]> owned(text);
  return text != nullptr ? text : "<null>";
}

// Tells the test when it is destroyed.
class TrackedConverter : public IParamValueToText {
 public:
  // The flag belongs to the test and is written from the destructor, so it has to live longer than
  // the converter and its clones.
  explicit TrackedConverter(bool* destroyed) : m_destroyed(destroyed) {}
  ~TrackedConverter() override { *m_destroyed = true; }
  void ToText(char** out, double) const override {
    *out = new char[8];
    // Seven letters and the terminator fill the eight bytes exactly; a longer text needs a larger
    // array.
    std::strcpy(*out, "tracked");
  }
  bool FromText(const char*, double*) const override { return false; }
  // A clone shares the flag of its original, so a raised flag says that one of them died, not
  // which one.
  IParamValueToText* Clone() const override { return new TrackedConverter(m_destroyed); }

 private:
  bool* m_destroyed;
};

// A mapper with its own rule, so that tests can tell it from the linear one.
class HalvingMapper : public IParamPositionMapper {
 public:
  // Ignores range and type, so 4 gives 2 whatever the description says. That is how a test sees
  // that this mapper, and not the linear one, is in use.
  double ValueToPosition(double value) const override { return value / 2; }
  double PositionToValue(double position) const override { return position * 2; }
  IParamPositionMapper* Clone() const override { return new HalvingMapper(); }
};

// ---- Parameter descriptions ----------------------------------------------

TEST(ParamInfoTest, DefaultConverterFormatsByType) {
  struct Case {
    unsigned type;
    const char* expected;
  };
  for (const Case& c : {Case{0, "3"}, Case{1, "3"}, Case{2, "2.60"}, Case{3, "3"}, Case{4, "2.60"}}) {
    // With no converter given, the description formats by type: 2.6 becomes "3" for types 0, 1 and
    // 3, and "2.60" for types 2 and 4.
    const CParamInfo info(c.type, "P", nullptr, nullptr, nullptr, 0, 10, 0);
    EXPECT_EQ(c.expected, TextOf(info.GetValueToText(), 2.6)) << "type " << c.type;
  }
}

TEST(ParamInfoTest, UnsetTextsReadAsEmpty) {
  CParamInfo info;
  EXPECT_STREQ("", info.GetName());
  EXPECT_STREQ("", info.GetUnit());
  EXPECT_STREQ("", info.GetDescription());
  info.SetName("Mix");
  // Setting null after a real name must clear it; a setter that ignored null would leave "Mix" in
  // place.
  info.SetName(nullptr);
  info.SetUnit(nullptr);
  EXPECT_STREQ("", info.GetName());
  EXPECT_STREQ("", info.GetUnit());
  // The cast selects construction from the read-only interface instead of the plain copy
  // constructor, so that path is checked with unset texts too.
  EXPECT_STREQ("", CParamInfo(static_cast<const Vexlo::DataModel::Objects::IConstParamInfo&>(info)).GetName());
}

TEST(ParamInfoTest, ConstructorKeepsRangeDefaultAndTexts) {
  const CParamInfo mix(2, "Mix", "%", "Dry/wet", nullptr, 0, 100, 100);
  EXPECT_EQ(2u, mix.GetType());
  EXPECT_STREQ("Mix", mix.GetName());
  EXPECT_STREQ("%", mix.GetUnit());
  EXPECT_STREQ("Dry/wet", mix.GetDescription());
  EXPECT_EQ(0, mix.GetMinValue());
  EXPECT_EQ(100, mix.GetMaxValue());
  EXPECT_EQ(100, mix.GetDefaultValue());
  // Range 0..100 is mapped onto 0..1, so 25 lies at 25 / 100 = 0.25.
  EXPECT_DOUBLE_EQ(0.25, mix.GetPositionMapper().ValueToPosition(25));

  // Integer values snap before mapping: 2.5 is 3 of 1..8.
  const CParamInfo columns(1, "Columns", nullptr, nullptr, nullptr, 1, 8, 3);
  // The snapped value 3 is two steps above the minimum in a range seven wide, hence (3 - 1) / (8 -
  // 1). Without snapping the result would be 1.5 / 7.
  EXPECT_DOUBLE_EQ(2.0 / 7.0, columns.GetPositionMapper().ValueToPosition(2.5));
}

TEST(ParamInfoTest, NumericSettersNotifyOnlyRealChanges) {
  CParamInfo info(2, "P", nullptr, nullptr, nullptr, 0, 100, 50);
  ChangeCounter changes(info);

  // These calls either repeat the current value or pass NaN. NaN compares unequal even to itself,
  // so a plain "has it changed" test would let it through; the setters have to reject it
  // separately and leave the range as it was.
  info.SetMinValue(0);
  info.SetMinValue(kNaN);
  info.SetMaxValue(100);
  info.SetMaxValue(kNaN);
  info.SetDefaultValue(50);
  info.SetDefaultValue(kNaN);
  info.SetType(2);
  EXPECT_EQ(0, changes.count);
  EXPECT_EQ(0, info.GetMinValue());
  EXPECT_EQ(100, info.GetMaxValue());
  EXPECT_EQ(50, info.GetDefaultValue());

  // Four calls with new values, type included, bring exactly one notification each.
  info.SetMinValue(-10);
  info.SetMaxValue(10);
  info.SetDefaultValue(1);
  info.SetType(1);
  EXPECT_EQ(4, changes.count);

  // Texts are not compared: the same name notifies again.
  info.SetName("P");
  info.SetName("P");
  // Four from the numeric setters plus two from the identical names.
  EXPECT_EQ(6, changes.count);
}

TEST(ParamInfoTest, LinearMapperFollowsRangeAndType) {
  CParamInfo info(2, "P", nullptr, nullptr, nullptr, 0, 100, 0);
  // The linear mapper has to use the current range, not the one from construction: 25 of 0..50 is
  // 0.5.
  info.SetMaxValue(50);
  EXPECT_DOUBLE_EQ(0.5, info.GetPositionMapper().ValueToPosition(25));
  info.SetMinValue(10);
  // Now the range is 10..50, so 30 gives (30 - 10) / 40 = 0.5.
  EXPECT_DOUBLE_EQ(0.5, info.GetPositionMapper().ValueToPosition(30));
  info.SetType(1);
  // Position 0.49 of 10..50 is 29.6, and the integer type rounds that to 30. The type change must
  // reach the existing mapping as well.
  EXPECT_DOUBLE_EQ(30, info.GetPositionMapper().PositionToValue(0.49));
}

TEST(ParamInfoTest, ConverterOwnershipFollowsTheFlag) {
  bool lentDestroyed = false;
  // Lives on the stack, so a description that deleted it despite the false flag would free memory
  // that never came from new.
  TrackedConverter lent(&lentDestroyed);
  {
    CParamInfo info;
    info.SetValueToText(&lent, false);
    EXPECT_EQ(&lent, &info.GetValueToText());
  }
  EXPECT_FALSE(lentDestroyed);

  bool givenDestroyed = false;
  bool replacementDestroyed = false;
  {
    CParamInfo info;
    info.SetValueToText(new TrackedConverter(&givenDestroyed), true);
    // Replacing an owned converter destroys the old one at once, not when the description dies.
    info.SetValueToText(new TrackedConverter(&replacementDestroyed), true);
    EXPECT_TRUE(givenDestroyed);
    EXPECT_FALSE(replacementDestroyed);
    // Setting the current converter again must not destroy it.
    info.SetValueToText(&info.GetValueToText(), true);
    EXPECT_FALSE(replacementDestroyed);
    // Formatting through the converter proves that it is still alive, not merely that the flag
    // stayed down.
    EXPECT_EQ("tracked", TextOf(info.GetValueToText(), 1));
  }
  EXPECT_TRUE(replacementDestroyed);
}

TEST(ParamInfoTest, NullConverterOrMapperRestoresTheBuiltInOnes) {
  CParamInfo info(1, "P", nullptr, nullptr, nullptr, 0, 10, 0, new HalvingMapper());
  bool destroyed = false;
  info.SetValueToText(new TrackedConverter(&destroyed), true);
  ChangeCounter changes(info);

  // Null asks for the default, whatever the ownership flag says: it is false here and true for the
  // mapper. The converter owned so far is destroyed.
  info.SetValueToText(nullptr, false);
  info.SetPositionMapper(nullptr, true);

  EXPECT_TRUE(destroyed);
  EXPECT_EQ("3", TextOf(info.GetValueToText(), 2.6));
  // Type 1 snaps 2.5 to 3, and 3 of 0..10 is 0.3. The halving mapper would have answered 1.25.
  EXPECT_DOUBLE_EQ(0.3, info.GetPositionMapper().ValueToPosition(2.5));
  EXPECT_EQ(2, changes.count);
}

TEST(ParamInfoTest, SetFromCopiesEverythingAndNotifiesOnce) {
  CParamInfo source(1, "Columns", "col", "How many", nullptr, 1, 8, 3, new HalvingMapper());
  bool destroyed = false;
  source.SetValueToText(new TrackedConverter(&destroyed), true);
  CParamInfo target;
  ChangeCounter changes(target);

  // Many fields change, yet listeners hear of it once, so they don't see a notification per copied
  // field.
  target.SetFrom(source);

  EXPECT_EQ(1, changes.count);
  EXPECT_EQ(1u, target.GetType());
  EXPECT_STREQ("Columns", target.GetName());
  EXPECT_STREQ("col", target.GetUnit());
  EXPECT_STREQ("How many", target.GetDescription());
  EXPECT_EQ(1, target.GetMinValue());
  EXPECT_EQ(8, target.GetMaxValue());
  EXPECT_EQ(3, target.GetDefaultValue());
  // Clones: the source keeps its own objects.
  EXPECT_NE(&source.GetValueToText(), &target.GetValueToText());
  EXPECT_NE(&source.GetPositionMapper(), &target.GetPositionMapper());
  EXPECT_EQ("tracked", TextOf(target.GetValueToText(), 1));
  // Half of 4; a linear mapping over 1..8 would give 3 / 7, so the custom mapper was cloned and
  // not replaced by the default.
  EXPECT_DOUBLE_EQ(2, target.GetPositionMapper().ValueToPosition(4));

  // From itself: nothing is lost.
  target.SetFrom(target);
  EXPECT_STREQ("Columns", target.GetName());
  EXPECT_EQ("tracked", TextOf(target.GetValueToText(), 1));
  EXPECT_DOUBLE_EQ(2, target.GetPositionMapper().ValueToPosition(4));
  EXPECT_EQ("tracked", TextOf(source.GetValueToText(), 1));
}

// A copy of a description that maps linearly must map over its own range
// when that range changes later, not over the range it was copied with.
TEST(ParamInfoTest, CopiesOfLinearDescriptionsFollowTheirOwnRange) {
  const CParamInfo source(2, "Gain", "dB", nullptr, nullptr, 0, 100, 0);
  CParamInfo bySetFrom;
  bySetFrom.SetFrom(source);
  CParamInfo byCopy(source);

  // Both ways of copying must give the same result, so they run through the same checks.
  for (CParamInfo* copy : {&bySetFrom, &byCopy}) {
    EXPECT_DOUBLE_EQ(0.25, copy->GetPositionMapper().ValueToPosition(25));
    copy->SetMaxValue(50);
    // A mapper still tied to the range 0..100 would answer 0.25 here.
    EXPECT_DOUBLE_EQ(0.5, copy->GetPositionMapper().ValueToPosition(25));
  }
  // Narrowing the copies must not touch the range of their source.
  EXPECT_DOUBLE_EQ(0.25, source.GetPositionMapper().ValueToPosition(25));
}

TEST(ParamInfoTest, CopyConstructorClonesConverterAndMapper) {
  bool destroyed = false;
  auto source = std::make_unique<CParamInfo>(2, "P", nullptr, nullptr, new TrackedConverter(&destroyed),
                                             0, 1, 0, new HalvingMapper());
  // Has to be made before the source is released, since it clones the source's converter and
  // mapper.
  const CParamInfo copy(*source);
  source.reset();
  // The source's converter went with it; the copy has its own.
  EXPECT_TRUE(destroyed);
  EXPECT_EQ("tracked", TextOf(copy.GetValueToText(), 1));
  EXPECT_DOUBLE_EQ(3, copy.GetPositionMapper().ValueToPosition(6));
}

// ---- Curve and surface descriptions --------------------------------------

CParamInfo AxisWithDefault(double defaultValue) {
  // A continuous axis. The defaults passed in by these tests, from -3 to 8, lie inside -10..10.
  return CParamInfo(2, "axis", nullptr, nullptr, nullptr, -10, 10, defaultValue);
}

TEST(CurveInfoTest, TextsAndAxesOfAnEmptyCurve) {
  const CCurveInfo curve;
  EXPECT_STREQ("", curve.GetName());
  EXPECT_STREQ("", curve.GetDescription());
  EXPECT_EQ(2u, curve.GetXInfo().GetType());
  EXPECT_EQ(0, curve.GetYInfo().GetMaxValue());
  // The const and the non-const getter must return the same axis object, not a copy of it.
  EXPECT_EQ(&curve.GetXInfo(), &const_cast<CCurveInfo&>(curve).GetXInfo());
  EXPECT_DOUBLE_EQ(0, curve.GetDefaultValue().GetValue(3));
}

TEST(CurveInfoTest, DefaultFollowsTheYAxisAndStaysValid) {
  // The null last argument means the curve stores no default function of its own; its default is
  // then a constant taken from the Y axis default.
  CCurveInfo curve("Curve", nullptr, AxisWithDefault(1), AxisWithDefault(2), nullptr);
  ChangeCounter changes(curve);
  const Vexlo::Math::IFunction& held = curve.GetDefaultValue();
  EXPECT_DOUBLE_EQ(2, held.GetValue(5));

  curve.SetYInfo(AxisWithDefault(7));

  // Replacing a whole axis description counts as a single change of the curve.
  EXPECT_EQ(1, changes.count);
  EXPECT_DOUBLE_EQ(7, curve.GetDefaultValue().GetValue(5));
  // The reference handed out before the change is still usable.
  EXPECT_DOUBLE_EQ(7, held.GetValue(5));

  curve.SetXInfo(AxisWithDefault(3));
  EXPECT_EQ(2, changes.count);
}

TEST(CurveInfoTest, StoredDefaultFunctionIsCloned) {
  Vexlo::Math::CConstantFunction given(4);
  CCurveInfo curve("Curve", nullptr, AxisWithDefault(0), AxisWithDefault(2), &given);
  // Changing the original after construction shows whether the curve kept a clone: it must still
  // answer 4, not 9.
  given.SetValue(9);
  EXPECT_NE(static_cast<const Vexlo::Math::IFunction*>(&given), &curve.GetDefaultValue());
  EXPECT_DOUBLE_EQ(4, curve.GetDefaultValue().GetValue(0));
  // A stored function takes precedence over the axis, so a new Y default of 5 leaves the result at
  // 4.
  curve.SetYInfo(AxisWithDefault(5));
  EXPECT_DOUBLE_EQ(4, curve.GetDefaultValue().GetValue(0));
}

TEST(CurveInfoTest, AssignKeepsTheCopiedDefault) {
  const CCurveInfo source("Source", "from", AxisWithDefault(1), AxisWithDefault(6), nullptr);
  CCurveInfo target;
  ChangeCounter changes(target);

  target.Assign(source);

  EXPECT_EQ(1, changes.count);
  EXPECT_STREQ("Source", target.GetName());
  EXPECT_STREQ("from", target.GetDescription());
  EXPECT_EQ(1, target.GetXInfo().GetDefaultValue());
  // The source stored no function, so 6 comes from its Y axis default.
  EXPECT_DOUBLE_EQ(6, target.GetDefaultValue().GetValue(0));

  target.SetYInfo(AxisWithDefault(-3));
  EXPECT_EQ(2, changes.count);
  // Assign turned that effective default into the target's own function. The new Y default of -3
  // therefore has no effect, unlike on a curve that stores none.
  EXPECT_DOUBLE_EQ(6, target.GetDefaultValue().GetValue(0));

  // From itself, the default it holds survives.
  target.Assign(target);
  EXPECT_DOUBLE_EQ(6, target.GetDefaultValue().GetValue(0));
}

TEST(CurveInfoTest, CopyPassesAxisChangesToItsOwnListeners) {
  auto source = std::make_unique<CCurveInfo>("Source", nullptr, AxisWithDefault(1), AxisWithDefault(2),
                                             nullptr);
  // The copy must connect its new axes to its own event; axes still wired to the source would
  // notify the wrong listeners.
  CCurveInfo copy(*source);
  ChangeCounter sourceChanges(*source);
  ChangeCounter copyChanges(copy);

  copy.SetYInfo(AxisWithDefault(8));
  EXPECT_EQ(0, sourceChanges.count);
  EXPECT_EQ(1, copyChanges.count);
  // Copy construction, unlike Assign, leaves a default that follows the Y axis: it moves from 2 to
  // 8.
  EXPECT_DOUBLE_EQ(8, copy.GetDefaultValue().GetValue(0));
  EXPECT_STREQ("Source", copy.GetName());
}

TEST(SurfaceInfoTest, DefaultFollowsTheZAxis) {
  CSurfaceInfo surface;
  EXPECT_STREQ("", surface.GetName());
  EXPECT_STREQ("", surface.GetDescription());
  // Held across the axis changes below, because the function object must stay in place and only
  // its value may change.
  const Vexlo::Math::IBinaryFunction& held = surface.GetDefaultValue();
  EXPECT_DOUBLE_EQ(0, held.GetValue(1, 2));
  ChangeCounter changes(surface);

  surface.SetZInfo(AxisWithDefault(4));
  surface.SetXInfo(AxisWithDefault(1));
  surface.SetYInfo(AxisWithDefault(1));

  // One notification per replaced axis, although only the Z axis decides the default.
  EXPECT_EQ(3, changes.count);
  EXPECT_DOUBLE_EQ(4, surface.GetDefaultValue().GetValue(1, 2));
  EXPECT_DOUBLE_EQ(4, held.GetValue(1, 2));
}

TEST(SurfaceInfoTest, CopyFromTakesAxesAndTextsButNotTheDefaultFunction) {
  CSurfaceInfo source("Source", "about");
  source.SetZInfo(AxisWithDefault(5));
  CSurfaceInfo target;
  ChangeCounter changes(target);

  target.CopyFrom(source);

  EXPECT_EQ(1, changes.count);
  EXPECT_STREQ("Source", target.GetName());
  EXPECT_STREQ("about", target.GetDescription());
  // The target has no function of its own, so its default now follows the copied Z axis.
  EXPECT_DOUBLE_EQ(5, target.GetDefaultValue().GetValue(0, 0));

  // A copy made by construction stores the effective default as its own.
  CSurfaceInfo constructed(source);
  // The Z axis default becomes 0 while the default function keeps returning 5: CopyFrom leaves a
  // function the surface already stores alone.
  constructed.CopyFrom(CSurfaceInfo());
  EXPECT_DOUBLE_EQ(5, constructed.GetDefaultValue().GetValue(0, 0));
  EXPECT_EQ(0, constructed.GetZInfo().GetDefaultValue());

  target.SetComment("comment");
  EXPECT_STREQ("comment", target.GetDescription());
}

// ---- Object, string, custom-property and product descriptions ------------

TEST(ObjectInfoTest, TextsCopiesAndEquality) {
  CObjectInfo info(nullptr, nullptr);
  EXPECT_STREQ("", info.GetName());
  EXPECT_STREQ("", info.GetDescription());

  struct Case {
    const char* name;
    const char* description;
    bool equal;
  };
  const CObjectInfo reference("Gain", "Output gain");
  for (const Case& c : {Case{"Gain", "Output gain", true}, Case{"Gain", "Input gain", false},
                        Case{"Trim", "Output gain", false}, Case{"Gain", nullptr, false}}) {
    EXPECT_EQ(c.equal, reference.IsEqual(CObjectInfo(c.name, c.description)))
        << c.name << " / " << (c.description ? c.description : "null");
  }
  // A null name is stored as empty text, so the two compare equal.
  EXPECT_TRUE(CObjectInfo(nullptr, "x").IsEqual(CObjectInfo("", "x")));

  ChangeCounter changes(info);
  info.Assign(reference);
  EXPECT_EQ(1, changes.count);
  EXPECT_TRUE(info.IsEqual(reference));
  // The text is the same as before and still notifies, because texts are not compared.
  info.SetDescription("Output gain");
  EXPECT_EQ(2, changes.count);
}

TEST(StringInfoTest, DefaultValueAndCopy) {
  CStringInfo source("Title", "Window title", "Untitled");
  CStringInfo target;
  EXPECT_STREQ("", target.GetDefaultValue());
  ChangeCounter changes(target);

  target.CopyFrom(source);
  EXPECT_EQ(1, changes.count);
  EXPECT_STREQ("Title", target.GetName());
  EXPECT_STREQ("Window title", target.GetDescription());
  EXPECT_STREQ("Untitled", target.GetDefaultValue());

  target.SetDefaultValue(nullptr);
  EXPECT_EQ(2, changes.count);
  EXPECT_STREQ("", target.GetDefaultValue());
  // Clearing the target's default must leave the source's text untouched.
  EXPECT_STREQ("Untitled", CStringInfo(source).GetDefaultValue());
}

class CountedFactory : public Vexlo::Runtime::IClonableNamedObjectsFactory {
 public:
  // Clones share the counter, so it shows the total number of living factories and reveals both
  // leaks and double deletion.
  explicit CountedFactory(int* alive) : m_alive(alive) { ++*m_alive; }
  ~CountedFactory() override { --*m_alive; }
  void* Create(const char*, const char*) const override { return nullptr; }
  IClonableNamedObjectsFactory* Clone() const override { return new CountedFactory(m_alive); }

 private:
  int* m_alive;
};

TEST(CustomPropertyInfoTest, DefaultValueAndFactoryAreOwnedClones) {
  int alive = 0;
  {
    const CountedFactory factory(&alive);
    CCustomPropertyInfo info(&factory);
    // The local factory and the clone made by the constructor; the caller keeps its own.
    EXPECT_EQ(2, alive);
    EXPECT_NE(&factory, info.GetExtra());
    EXPECT_STREQ("", info.GetName());
    EXPECT_TRUE(info.GetDefaultValue().IsEqual(CEmptyDynamicPropertyValue()));
    ChangeCounter changes(info);

    // Setting what it already holds must not read freed objects.
    info.SetDefaultValue(info.GetDefaultValue());
    info.SetExtra(info.GetExtra());
    EXPECT_EQ(2, alive);
    EXPECT_TRUE(info.GetDefaultValue().IsEqual(CEmptyDynamicPropertyValue()));

    info.SetExtra(nullptr);
    EXPECT_EQ(nullptr, info.GetExtra());
    EXPECT_EQ(1, alive);
    // Two calls that set the held objects again and one that clears the factory: each notifies,
    // even without a real change.
    EXPECT_EQ(3, changes.count);
  }
  EXPECT_EQ(0, alive);
}

TEST(CustomPropertyInfoTest, CopiesKeepTextsDefaultAndFactory) {
  int alive = 0;
  const CountedFactory factory(&alive);
  CCustomPropertyInfo source(&factory);
  source.SetName("Plug-in");
  source.SetDescription("Hosted plug-in");

  const CCustomPropertyInfo copy(source);
  EXPECT_STREQ("Plug-in", copy.GetName());
  EXPECT_STREQ("Hosted plug-in", copy.GetDescription());
  EXPECT_NE(nullptr, copy.GetExtra());
  EXPECT_NE(&source.GetDefaultValue(), &copy.GetDefaultValue());

  CCustomPropertyInfo target;
  ChangeCounter changes(target);
  target.SetFrom(source);
  EXPECT_EQ(1, changes.count);
  EXPECT_STREQ("Plug-in", target.GetName());
  EXPECT_NE(nullptr, target.GetExtra());
  // The local factory plus one clone each in source, copy and target.
  EXPECT_EQ(4, alive);

  // Copying from a description without a factory must release the target's clone, which takes the
  // count from 4 to 3.
  target.SetFrom(CCustomPropertyInfo());
  EXPECT_EQ(nullptr, target.GetExtra());
  EXPECT_EQ(3, alive);
}

TEST(ProductInfoTest, ShortNameFallsBackToName) {
  // No short name is passed, so the full name has to stand in for it.
  const CProductInfo product("Vendor", "Long Product Name", "1.2", "(c)", "About");
  EXPECT_STREQ("Long Product Name", product.GetShortName());
  EXPECT_STREQ("About", product.GetDescription());

  const CProductInfo unset;
  for (const char* text : {unset.GetName(), unset.GetDescription(), unset.GetVendorName(),
                           unset.GetShortName(), unset.GetVersion(), unset.GetCopyright()}) {
    EXPECT_STREQ("", text);
  }
}

TEST(ProductInfoTest, CopyFromNotifiesEachTextAndChangedNames) {
  const CProductInfo product("Vendor", "Name", "1.2", "(c)", "About");
  CProductInfo about;
  ChangeCounter changes(about);

  about.CopyFrom(product);
  // Comment, copyright, name, version, the changed short name and vendor,
  // and the final one.
  EXPECT_EQ(7, changes.count);
  EXPECT_STREQ("Vendor", about.GetVendorName());
  EXPECT_STREQ("Name", about.GetShortName());
  EXPECT_STREQ("1.2", about.GetVersion());
  EXPECT_STREQ("(c)", about.GetCopyright());
  EXPECT_STREQ("About", about.GetDescription());

  about.CopyFrom(product);
  // Only five more: the short name and vendor are unchanged this time and stay silent, while the
  // other texts and the final notification repeat.
  EXPECT_EQ(12, changes.count);

  const CProductInfo copy(about);
  EXPECT_STREQ("Name", copy.GetShortName());
  EXPECT_STREQ("Vendor", copy.GetVendorName());
}

}  // namespace
