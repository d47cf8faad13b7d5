/*
 * Checks how values of skin model objects are written to an XML document and read back through
 * SaveObjectValue and LoadObjectValue. The fixture builds one small model, the tests save from it,
 * change the live objects and load the document again, so a restored value can only have come from
 * the document. Groups own no values here: they refer to model objects by alias, so loading a
 * group changes the objects that the rest of the model sees. Missing content and too deep nesting
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkinModelTestSupport.h"
#include "TestSupport/PrintedXml.h"
#include "Vexlo/AppEngine/ObjectValue.h"
#include "Vexlo/AppEngine/ObjectsGroup.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace Vexlo::AppEngine;
using Vexlo::DataModel::Objects::CCaptureCurve;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::Serialization::CXmlDataObject;

std::string Print(const CXmlDataObject& document) { return TestSupport::PrintedXml(document); }

// A parameter, a string, a curve and an action, and a group "outer" holding
// the first three under aliases and a group "inner" holding the parameter.
class ObjectValue : public ::testing::Test {
 protected:
  // The order of the calls matters: Object() dereferences the dictionary entry, so an object must
  // be in the model before a group can refer to it. That is why "inner" is filled before "outer"
  // takes it in as "nested".
  ObjectValue() : model(nullptr, nullptr, nullptr) {
    Vexlo::Math::AreMathFactoriesRegistered();
    auto* gain = new CCaptureParam();
    gain->GetInfo().SetMaxValue(10.0);
    // The default 1.0 differs from the value 2.5 set below, so a test can tell an object that was
    // reset (1.0) from one that was loaded (2.5).
    gain->GetInfo().SetDefaultValue(1.0);
    gain->SetValue(2.5);
    model.AddObject("gain", gain, nullptr, 1);
    auto* text = new CCaptureString();
    text->SetValue("hello");
    model.AddObject("text", static_cast<StringKind::W*>(text), nullptr, 1);
    auto* curve = new CCaptureCurve();
    curve->SetValue(Vexlo::Math::CConstantFunction(0.75));
    model.AddObject("curve", static_cast<CurveKind::W*>(curve), nullptr, 1);
    model.AddObject("act", static_cast<Vexlo::DataModel::Objects::IConstActionWrapper*>(
                               new Vexlo::DataModel::Objects::CAction()),
                    nullptr, 1);
    auto* inner = new CObjectsGroup();
    model.AddObject("inner", static_cast<Vexlo::DataModel::IObjectsGroup*>(inner), nullptr, 1);
    inner->AddObject("level", Object("gain"));
    auto* outer = new CObjectsGroup();
    model.AddObject("outer", static_cast<Vexlo::DataModel::IObjectsGroup*>(outer), nullptr, 1);
    outer->AddObject("g", Object("gain"));
    outer->AddObject("t", Object("text"));
    outer->AddObject("c", Object("curve"));
    outer->AddObject("nested", Object("inner"));
  }
  ~ObjectValue() override { model.Clear(); }

  // The id must be registered already, because the lookup result is dereferenced without a check.
  Vexlo::Runtime::IDynamicObject& Object(const char* id) { return *model.GetObjectsDictionary().GetObject(id); }
  template <class I>
  I* Find(const char* id) {
    return SkinModelTest::Find<I>(model.GetObjectsDictionary(), id);
  }

  CSkinModel model;
};

// The expected type doubles as the expected result: a kind with a type id can be saved and loaded,
// while "act" has none and both calls must return false.
TEST_F(ObjectValue, KindsAndTheirDataTypes) {
  struct Case {
    const char* id;
    const char* type;
  } cases[] = {{"gain", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
               {"text", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
               {"curve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},
               {"outer", "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}"},
               {"act", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const char* type = GetObjectValueTypeInfo(Object(c.id));
    // A null type is mapped to "none" before the comparison, since a std::string cannot be built
    // from a null pointer.
    EXPECT_EQ(type ? std::string(type) : "none", c.type ? std::string(c.type) : "none");
    CXmlDataObject document("Root");
    EXPECT_EQ(SaveObjectValue(document, "content", Object(c.id)), c.type != nullptr);
    // Loads from the document just written, so for the kinds that have a type the content is
    // present.
    EXPECT_EQ(LoadObjectValue(document, "content", Object(c.id)), c.type != nullptr);
  }
}

TEST_F(ObjectValue, GroupContentTravelsUnderTheAliases) {
  CXmlDataObject document("Root");
  ASSERT_TRUE(SaveObjectValue(document, "content", Object("outer")));
  const std::string text = Print(document);
  // Members as values under their aliases, the nested group as an object.
  const std::string content = text.substr(0, text.find("<nested"));
  // The text is cut before "<nested" so that the checks for g and t can only match attributes of
  // the content element or what precedes the nested group, not something inside it.
  EXPECT_NE(content.find("<content "), std::string::npos) << text;
  EXPECT_NE(content.find(" g=\"2.5\""), std::string::npos) << text;
  EXPECT_NE(content.find(" t=\"hello\""), std::string::npos) << text;
  // The parameter "gain" is reached twice, as "g" in the outer group and as "level" in the inner
  // one, so 2.5 is written in both places.
  EXPECT_NE(text.find("<nested level=\"2.5\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<c isNull=\"0\" type="), std::string::npos) << text;

  // The three objects are moved away from their saved values first; without this the checks after
  // the load would pass even if nothing was read.
  Find<ParamKind::W>("gain")->SetValue(9.0);
  Find<StringKind::W>("text")->SetValue("changed");
  Find<CurveKind::W>("curve")->SetValue(Vexlo::Math::CConstantFunction(0.25));
  EXPECT_TRUE(LoadObjectValue(document, "content", Object("outer")));
  EXPECT_EQ(Find<ParamKind::W>("gain")->GetValue(), 2.5);
  EXPECT_STREQ(Find<StringKind::W>("text")->GetValue(), "hello");
  // The curve is a constant function, so one sample at 0.0 is enough to tell 0.75 from 0.25.
  EXPECT_DOUBLE_EQ(Find<CurveKind::W>("curve")->GetValue().GetValue(0.0), 0.75);

  // Content that is not there resets every member; a value that is not
  // there resets its object.
  Find<StringKind::W>("text")->SetValue("changed");
  CXmlDataObject empty("Root");
  // Loading succeeds although nothing is found: the parameter falls back to its default 1.0 and
  // the string to empty text.
  EXPECT_TRUE(LoadObjectValue(empty, "content", Object("outer")));
  EXPECT_EQ(Find<ParamKind::W>("gain")->GetValue(), 1.0);
  EXPECT_STREQ(Find<StringKind::W>("text")->GetValue(), "");
  // The parameter already stands at 1.0 after the group reset, so it is moved to 4.0 to make the
  // second reset visible.
  Find<ParamKind::W>("gain")->SetValue(4.0);
  EXPECT_TRUE(LoadObjectValue(empty, "absent", Object("gain")));
  EXPECT_EQ(Find<ParamKind::W>("gain")->GetValue(), 1.0);
}

TEST_F(ObjectValue, DeeplyNestedGroupsAreNotFollowed) {
  // A chain of 40 groups, each inside the next: the content stops at the
  // groups' nesting limit and says so.
  std::string inner = "inner";
  // "chain0" holds "inner", "chain1" holds "chain0" and so on; after the loop the variable inner
  // names the outermost group, "chain39".
  for (int i = 0; i < 40; ++i) {
    const std::string id = "chain" + std::to_string(i);
    auto* group = new CObjectsGroup();
    model.AddObject(id.c_str(), static_cast<Vexlo::DataModel::IObjectsGroup*>(group), nullptr, 1);
    group->AddObject("next", Object(inner.c_str()));
    inner = id;
  }
  CXmlDataObject document("Root");
  EXPECT_FALSE(SaveObjectValue(document, "content", Object(inner.c_str())));
  // "chain3" leads through chain2, chain1 and chain0 to "inner", five groups in total, which is
  // within the limit. It goes into the same document, so the failed save before it must not block
  // later ones.
  EXPECT_TRUE(SaveObjectValue(document, "short", Object("chain3")));
}

}  // namespace
