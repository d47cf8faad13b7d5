/*
 * Checks how a model's state is stored and restored. A state is captured from the model's
 * dictionary, written to an XML document, read into a second state and applied to the model again.
 * The tests cover the order of the stored lists, the format version from which each list is read,
 * and the limits put on collection counts and on nested groups. The fixture's model supplies the
 * values, and its log receives the messages about refused or capped counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "SkinModelTestSupport.h"
#include "TestSupport/FnSerializable.h"
#include "TestSupport/PrintedXml.h"
#include "Vexlo/AppEngine/AppEngineFactories.h"
#include "Vexlo/AppEngine/DynamicObjectsDictionary.h"
#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/ObjectsGroup.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/MathFactories.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using namespace Vexlo::AppEngine;
using Vexlo::DataModel::Objects::CCaptureCurve;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::DataModel::Objects::CCaptureString;
using Vexlo::Serialization::CXmlDataObject;

std::string Print(const CXmlDataObject& document) { return TestSupport::PrintedXml(document); }

// A model with one object of each stored kind, a collection and a group.
class ModelStateFormat : public ::testing::Test {
 protected:
  ModelStateFormat() : model(nullptr, nullptr, &log) {
    Vexlo::Math::AreMathFactoriesRegistered();
    // "b" is added before "a" on purpose: the stored text must list "a" first, which the order of
    // insertion would not give.
    auto* b = new CCaptureParam();
    b->GetInfo().SetMaxValue(10.0);
    b->SetValue(2.5);
    model.AddObject("b", b, nullptr, 1);
    auto* a = new CCaptureParam();
    a->GetInfo().SetMaxValue(10.0);
    // The value a full read falls back to when the state does not name "a"; it differs from the
    // current 7.0 so that a reset is visible.
    a->GetInfo().SetDefaultValue(1.0);
    a->SetValue(7.0);
    model.AddObject("a", a, nullptr, 1);
    auto* curve = new CCaptureCurve();
    curve->SetValue(Vexlo::Math::CConstantFunction(0.75));
    model.AddObject("curve", static_cast<CurveKind::W*>(curve), nullptr, 1);
    auto* text = new CCaptureString();
    text->SetValue("hello");
    model.AddObject("text", static_cast<StringKind::W*>(text), nullptr, 1);
    // The collection is a member of the fixture and is only lent to the model, unlike the objects
    // made with new.
    model.AddObject("items", static_cast<Vexlo::DataModel::ICollection*>(&items), nullptr, 0);
    items.SetCount(3);
    auto* group = new CObjectsGroup();
    model.AddObject("grp", static_cast<Vexlo::DataModel::IObjectsGroup*>(group), nullptr, 1);
    // The group refers to the very object stored as "b", so that parameter is captured twice: in
    // the model's list and, as "inner", in the group's.
    group->AddObject("inner", *model.GetObjectsDictionary().GetObject("b"));
  }
  // Empties the model while the log and the lent collection still exist.
  ~ModelStateFormat() override { model.Clear(); }

  Vexlo::CoreUtilities::CMemMessageLog log;
  SkinModelTest::FakeCollection items;
  CSkinModel model;
};

TEST_F(ModelStateFormat, StoredInOrderAndReadBack) {
  CModelState state;
  state.Capture(model.GetObjectsDictionary());
  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("state", state));
  const std::string text = Print(document);
  size_t position = 0;
  for (const char* key : {"version", "params", "curves", "surfaces", "strings", "collectionCounts", "properties",
                          "groups"}) {
    // Each search starts where the last key was found, so the loop checks the order of the lists
    // and not just their presence.
    const size_t found = text.find(key, position);
    ASSERT_NE(found, std::string::npos) << key << " in " << text;
    position = found;
  }
  EXPECT_NE(text.find("pCount"), std::string::npos);
  EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
  // The curve's function is stored under a key derived from its class identifier. The key arrives
  // in an array the caller must free.
  const std::unique_ptr<char[]> contentKey(
      Vexlo::Serialization::CreateTypeContentName(Vexlo::Math::CConstantFunction::kClassId));
  EXPECT_NE(text.find(contentKey.get()), std::string::npos) << text;
  EXPECT_NE(text.find("items.count"), std::string::npos);

  // Everything comes back; a full read resets what it does not name.
  auto* a = SkinModelTest::Find<ParamKind::W>(model.GetObjectsDictionary(), "a");
  auto* b = SkinModelTest::Find<ParamKind::W>(model.GetObjectsDictionary(), "b");
  // The values are moved away from the captured ones, so that a read that did nothing would fail
  // the checks below.
  a->SetValue(0.0);
  b->SetValue(9.0);
  items.SetCount(0);
  SkinModelTest::Find<StringKind::W>(model.GetObjectsDictionary(), "text")->SetValue("x");
  CModelState read;
  ASSERT_TRUE(document.ReadObject("state", read));
  // The second argument chooses between merging (true), which leaves unnamed objects alone, and a
  // full read (false), which resets them.
  read.Apply(model.GetObjectsDictionary(), false);
  EXPECT_DOUBLE_EQ(a->GetValue(), 7.0);
  EXPECT_DOUBLE_EQ(b->GetValue(), 2.5);
  EXPECT_EQ(items.GetCount(), 3);
  EXPECT_STREQ(SkinModelTest::Find<StringKind::W>(model.GetObjectsDictionary(), "text")->GetValue(), "hello");
  EXPECT_DOUBLE_EQ(
      SkinModelTest::Find<CurveKind::W>(model.GetObjectsDictionary(), "curve")->GetValue().GetValue(0.0), 0.75);
  ASSERT_EQ(read.GetGroups().size(), 1u);
  EXPECT_EQ(read.GetGroups().front().GetState().GetParams().size(), 1u);

  // Merging keeps what the state lacks; a copy is independent.
  CModelState copy(read);
  // Cleared only after the copy was made: the copy can restore 7.0 at the end only if it holds its
  // own data.
  read.Clear();
  a->SetValue(3.0);
  CModelState empty;
  empty.Apply(model.GetObjectsDictionary(), true);
  EXPECT_DOUBLE_EQ(a->GetValue(), 3.0);
  // The same empty state, now as a full read, takes "a" from 3.0 to its default of 1.0.
  empty.Apply(model.GetObjectsDictionary(), false);
  EXPECT_DOUBLE_EQ(a->GetValue(), 1.0);
  copy.Apply(model.GetObjectsDictionary(), true);
  EXPECT_DOUBLE_EQ(a->GetValue(), 7.0);
}

TEST_F(ModelStateFormat, VersionsGateTheLaterLists) {
  CModelState state;
  state.Capture(model.GetObjectsDictionary());
  CXmlDataObject stored("Root");
  ASSERT_TRUE(stored.WriteObject("state", state));
  const std::string text = Print(stored);
  ASSERT_NE(text.find("version=\"4\""), std::string::npos) << text;
  for (int version : {1, 2, 3, 4}) {
    std::string older = text;
    // The text before the digit, version=" with its quote, is nine characters long, so the offset
    // lands on the 4. The first match is the outer state's; a nested group state keeps its own
    // version.
    older[older.find("version=\"4\"") + 9] = char('0' + version);
    CXmlDataObject document("Root");
    ASSERT_TRUE(document.Parse(older.c_str(), older.size()));
    CModelState read;
    document.ReadObject("state", read);
    EXPECT_EQ(read.GetParams().size(), state.GetParams().size()) << version;
    // The text holds every list whatever its version says, so the number alone decides. Version 3,
    // for example, yields the collection count but no group.
    EXPECT_EQ(read.GetCollectionCounts().size(), version >= 2 ? 1u : 0u) << version;
    EXPECT_EQ(read.GetGroups().size(), version >= 4 ? 1u : 0u) << version;
  }
}

TEST_F(ModelStateFormat, StoredCollectionCountsAreBounded) {
  const char* text =
      "<?xml version=\"1.0\"?><Root><state version=\"4\"><collectionCounts cCount=\"1\">"
      "<c0 name=\"items.count\" value=\"COUNT\"/></collectionCounts></state></Root>";
  struct Case {
    const char* count;
    int expected;
    const char* message;
  };
  // A negative count is refused and leaves the 3 set beforehand, the largest int is cut to 4096,
  // and 7 is applied without a message.
  const Case cases[] = {{"-5", 3, "items: a negative collection count is refused."},
                        {"2147483647", 4096, "items: the collection count is capped to 4096."},
                        {"7", 7, nullptr}};
  for (const Case& c : cases) {
    // Restored for each case, because the refused count is recognised by this value staying in
    // place.
    items.SetCount(3);
    log.Clear();
    std::string document(text);
    document.replace(document.find("COUNT"), 5, c.count);
    CXmlDataObject stored("Root");
    ASSERT_TRUE(stored.Parse(document.c_str(), document.size()));
    CModelState state;
    // The other lists are missing: the read answers false, the counts are read.
    stored.ReadObject("state", state);
    // Merged, since the document names nothing but the count and a full read would reset the other
    // objects.
    state.Apply(model.GetObjectsDictionary(), true);
    EXPECT_EQ(items.GetCount(), c.expected) << c.count;
    EXPECT_EQ(log.GetCount(), c.message ? 1u : 0u) << c.count;
    if (c.message && log.GetCount() == 1) {
      EXPECT_STREQ(log.GetMessageText(0), c.message);
    }
  }
}

// Groups inside groups, as deep as a stored document likes.
void WriteNested(Vexlo::Serialization::IWriteDataStream& stream, int depth) {
  // Groups are read from version 4 on, so a lower number would hide the nesting from the reader.
  stream.WriteInt("version", 4);
  FnSerializable groups([depth](Vexlo::Serialization::IWriteDataStream& list) {
    // Ends the recursion with an empty list. A depth of 2 thus writes two groups, one inside the
    // other, and the innermost holds no further group.
    if (depth == 0) return list.WriteInt("gCount", 0);
    list.WriteInt("gCount", 1);
    FnSerializable entry([depth](Vexlo::Serialization::IWriteDataStream& item) {
      item.WriteString("name", "g");
      FnSerializable nested([depth](Vexlo::Serialization::IWriteDataStream& inner) {
        WriteNested(inner, depth - 1);
        return true;
      });
      return item.WriteObject("value", nested);
    });
    return list.WriteObject("g0", entry);
  });
  stream.WriteObject("groups", groups);
}

TEST_F(ModelStateFormat, DeepGroupNestingIsRefusedQuickly) {
  CXmlDataObject document("Root", CXmlDataObject::kElementMode);
  FnSerializable writer([](Vexlo::Serialization::IWriteDataStream& stream) {
    WriteNested(stream, 1000);
    return true;
  });
  ASSERT_TRUE(document.WriteObject("state", writer));
  // Taken after the document is built, so only the reading is timed.
  const auto start = std::chrono::steady_clock::now();
  CModelState read;
  EXPECT_FALSE(document.ReadObject("state", read));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  int depth = 0;
  // Each level holds at most one group, so following the first one walks the whole chain. A
  // refused read may leave some levels behind, but no more than the limit.
  for (const CModelState* state = &read; !state->GetGroups().empty(); state = &state->GetGroups().front().GetState())
    ++depth;
  EXPECT_LE(depth, CModelState::kMaxGroupDepth);
}

}  // namespace
