/*
 * Tests two layers together: CClipboard, which keeps named blocks of bytes in the order they were
 * added, and CObjectClipboard, which writes serializable objects to it as XML and reads them back.
 * An entry's name carries a kind and a type, and the paste calls choose an entry by matching both.
 * Open empties the clipboard for a new round of content, so it comes before the copies. The
 * helpers turn the arrays, buffers and iterators that the clipboard hands out into plain strings.
 */
#include "Vexlo/System/Clipboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/FnSerializable.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/ObjectClipboard.h"

namespace {

using Vexlo::Core::IConstBuffer;
using Vexlo::Serialization::CObjectClipboard;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::ITypeSerializable;
using Vexlo::Serialization::IWriteDataStream;
using Vexlo::System::CClipboard;

// The opening bracket belongs to the prefix. A full name is this prefix, the kind, "]-" and the
// type.
constexpr char kPrefix[] = "_TolvaneAudio_-[";

// A data-model-like object: created by identifier as its interface.
class IClipThing : public virtual ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{6A0C51D2-7E43-4b9a-9C1E-3F2B8D40A1C7}";
  int value = 0;
  std::string label;
};

class CClipThing : public IClipThing {
 public:
  static constexpr const char* kClassId = "{B3E7F0A9-1C5D-4e62-8A4B-70D9C2E615F3}";
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(IWriteDataStream& stream) const override {
    return stream.WriteInt("value", value) && stream.WriteString("label", label.c_str());
  }
  bool DeSerialize(const IReadDataStream& stream) override {
    int32_t readValue = 0;
    char* readLabel = nullptr;
    // Both values are read into locals first, so a failed read leaves the object as it was.
    // ReadString hands over an array that must be freed here once it is copied.
    if (!stream.ReadInt("value", readValue) || !stream.ReadString("label", readLabel)) return false;
    value = readValue;
    label = readLabel;
    delete[] readLabel;
    return true;
  }
};

// Reports a class that no factory knows.
class CUnknownThing : public CClipThing {
 public:
  // Everything else is inherited, so such an object can be written like any other, but the class
  // recorded with it cannot be created again.
  const char* GetTypeId() const override { return "{00000000-0000-0000-0000-00000000DEAD}"; }
};

}  // namespace

// Defining the static member here makes Register run during static initialisation, so the factory
// knows CClipThing under its interface before the tests start. The definition must stand outside
// the unnamed namespace, since a specialisation has to be declared in a namespace enclosing the
// template.
template <>
bool Vexlo::Runtime::TStaticFactory<CClipThing, IClipThing>::registered =
    Vexlo::Runtime::TStaticFactory<CClipThing, IClipThing>::Register();

namespace {

// The name arrives as an array owned by the caller, so it is copied and freed here.
std::string TypeName(const char* type, const char* kind) {
  char* name = Vexlo::System::MakeClipboardTypeName(type, kind);
  std::string result = name;
  delete[] name;
  return result;
}

std::vector<std::string> Formats(const CClipboard& clipboard) {
  std::vector<std::string> names;
  std::unique_ptr<Vexlo::Containers::IConstValueIterator<const char*>> it(clipboard.GetFormats());
  for (it->First(); !it->IsDone(); it->Next()) names.emplace_back(it->GetValue());
  // Reading a finished iterator must give "" and not null; each use of this helper checks that
  // too.
  EXPECT_STREQ(it->GetValue(), "");
  return names;
}

// The marker keeps a missing entry apart from one that exists with no bytes. The string is built
// from the size, so zero bytes inside the data are kept.
std::string DataOf(const CClipboard& clipboard, const std::string& type) {
  std::unique_ptr<IConstBuffer> data(clipboard.GetData(type.c_str()));
  if (!data) return "<absent>";
  return std::string(static_cast<const char*>(data->GetData()), static_cast<size_t>(data->GetSize()));
}

void PutText(CClipboard& clipboard, const std::string& type, const std::string& text) {
  // The extra byte stores the terminating NUL. ASSERT_TRUE needs a void function and, on failure,
  // leaves only this helper, not the test that called it.
  ASSERT_TRUE(clipboard.SetData(text.c_str(), static_cast<int>(text.size() + 1), type.c_str()));
}

CClipThing Thing(int value, const char* label) {
  CClipThing thing;
  thing.value = value;
  thing.label = label;
  return thing;
}

TEST(ClipboardTest, TypeNamesJoinPrefixKindAndType) {
  EXPECT_EQ(std::strlen(kPrefix), 16u);
  EXPECT_EQ(TypeName("T", "Kind"), "_TolvaneAudio_-[Kind]-T");
  // A null kind or type counts as empty, but the brackets and the dash stay, so the name can still
  // be taken apart.
  EXPECT_EQ(TypeName(nullptr, "Preset_X_Y_"), "_TolvaneAudio_-[Preset_X_Y_]-");
  EXPECT_EQ(TypeName("T", nullptr), "_TolvaneAudio_-[]-T");
  EXPECT_EQ(TypeName(nullptr, nullptr), "_TolvaneAudio_-[]-");
}

TEST(ClipboardTest, StoresTypedCopiesAndCountsOpens) {
  CClipboard clipboard;
  EXPECT_TRUE(Formats(clipboard).empty());
  EXPECT_FALSE(clipboard.HasFormat(nullptr));
  EXPECT_EQ(clipboard.GetData(nullptr), nullptr);
  const int start = clipboard.GetChangeCount();

  ASSERT_TRUE(clipboard.Open());
  // Only Open raises the change count. The SetData calls that follow leave it at start + 1, so one
  // round of several formats counts as one change.
  EXPECT_EQ(clipboard.GetChangeCount(), start + 1);
  char bytes[] = "abc";
  ASSERT_TRUE(clipboard.SetData(bytes, 3, "b"));
  bytes[0] = 'X';  // the clipboard holds its own copy
  ASSERT_TRUE(clipboard.SetData("zz", 2, "a"));
  // A second SetData under the same name swaps the bytes but keeps the position, so "b" is still
  // listed before "a".
  ASSERT_TRUE(clipboard.SetData("12345", 5, "b"));  // replaces, keeps its place
  ASSERT_TRUE(clipboard.SetData(nullptr, 0, "empty"));
  EXPECT_EQ(clipboard.GetChangeCount(), start + 1);
  EXPECT_EQ(Formats(clipboard), (std::vector<std::string>{"b", "a", "empty"}));
  EXPECT_EQ(DataOf(clipboard, "b"), "12345");
  EXPECT_EQ(DataOf(clipboard, "empty"), "");
  EXPECT_TRUE(clipboard.HasFormat("a"));
  EXPECT_FALSE(clipboard.HasFormat("c"));
  EXPECT_EQ(DataOf(clipboard, "c"), "<absent>");

  EXPECT_FALSE(clipboard.SetData("x", 1, nullptr));
  // Null data is accepted only with size 0, as in "empty" above. A null or negative size mismatch
  // like this is refused and must not leave an entry behind.
  EXPECT_FALSE(clipboard.SetData(nullptr, 4, "n"));
  EXPECT_FALSE(clipboard.SetData("x", -1, "n"));
  EXPECT_FALSE(clipboard.HasFormat("n"));

  // What was handed out outlives the content it came from.
  std::unique_ptr<IConstBuffer> held(clipboard.GetData("a"));
  std::unique_ptr<Vexlo::Containers::IConstValueIterator<const char*>> formats(
      clipboard.GetFormats());
  // This Open discards the earlier entries while a buffer and an iterator from them are still
  // held. Both must go on working with the old content.
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetData("q", 1, "q"));
  EXPECT_EQ(clipboard.GetChangeCount(), start + 2);
  EXPECT_EQ(Formats(clipboard), std::vector<std::string>{"q"});
  // The size is given explicitly because the two stored bytes have no terminator.
  EXPECT_EQ(std::string(static_cast<const char*>(held->GetData()), 2), "zz");
  formats->First();
  EXPECT_STREQ(formats->GetValue(), "b");
  // Close ends the walk even though names are left.
  formats->Close();
  EXPECT_TRUE(formats->IsDone());
}

TEST(ClipboardTest, ProcessWideClipboardIsOneObject) {
  EXPECT_EQ(&CClipboard::GetInstance(), &CClipboard::GetInstance());
}

TEST(ClipboardTest, ConcurrentCopyAndPasteStayConsistent) {
  CClipboard clipboard;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      // Open empties the clipboard and the two entries return one at a time, so the reader can
      // meet it with none, one or both of them.
      clipboard.Open();
      clipboard.SetData("0123456789", 10, "t1");
      clipboard.SetData("abc", 3, "t2");
    }
    stop = true;
  });
  while (!stop) {
    // The names are a snapshot, and the writer may clear the clipboard before DataOf asks for one.
    // A missing entry is therefore fine, but bytes that are present must be complete and belong to
    // their name.
    for (const std::string& name : Formats(clipboard)) {
      const std::string data = DataOf(clipboard, name);
      if (data != "<absent>") {
        EXPECT_EQ(data, name == "t1" ? "0123456789" : "abc");
      }
    }
  }
  // The thread uses the local clipboard and flag by reference, so it has to finish before they go
  // out of scope.
  writer.join();
}

class ObjectClipboardTest : public ::testing::Test {
 protected:
  // Declared before objects, which holds a pointer to it: members are built in this order and
  // destroyed in reverse. Each test gets a new pair.
  CClipboard clipboard;
  CObjectClipboard objects{&clipboard};
};

TEST_F(ObjectClipboardTest, CopyThenPasteRoundTripsInXml) {
  ASSERT_TRUE(objects.Open());
  const int count = clipboard.GetChangeCount();
  ASSERT_TRUE(objects.Copy(Thing(7, "a <b> & \"c\""), "ThingData", "Kind"));
  // Copy does not open the clipboard itself. The caller does so once and can then add several
  // objects to the same round.
  EXPECT_EQ(clipboard.GetChangeCount(), count);

  const std::string type = "_TolvaneAudio_-[Kind]-ThingData";
  ASSERT_EQ(Formats(clipboard), std::vector<std::string>{type});
  const std::string content = DataOf(clipboard, type);
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content.back(), '\0');
  // The only zero byte is the last one, so the content can be read as text up to its terminator.
  EXPECT_EQ(content.find('\0'), content.size() - 1);
  EXPECT_NE(content.find("<ClipboardData>"), std::string::npos);
  EXPECT_NE(content.find("<Data value=\"7\""), std::string::npos);
  // Copy does not record the class. That is left to CopyObject, and PasteObject depends on it.
  EXPECT_EQ(content.find("DataType"), std::string::npos);

  EXPECT_TRUE(objects.CanPaste("ThingData", "Kind"));
  CClipThing pasted;
  ASSERT_TRUE(objects.Paste(pasted, "ThingData", "Kind"));
  EXPECT_EQ(pasted.value, 7);
  EXPECT_EQ(pasted.label, "a <b> & \"c\"");
}

TEST_F(ObjectClipboardTest, CopyObjectRecordsClassAndPasteObjectRecreatesIt) {
  ASSERT_TRUE(objects.Open());
  ASSERT_TRUE(objects.CopyObject(Thing(3, "three"), nullptr, "Kind"));
  // Without a type name, the identifier of the object's own class becomes the type part of the
  // name.
  const std::string type = std::string(kPrefix) + "Kind]-" + CClipThing::kClassId;
  ASSERT_EQ(Formats(clipboard), std::vector<std::string>{type});
  EXPECT_NE(DataOf(clipboard, type).find(std::string("DataType=\"") + CClipThing::kClassId),
            std::string::npos);

  // Registered as the interface: the class name answers for it.
  EXPECT_TRUE(objects.CanPaste(IClipThing::kInterfaceId, "Kind"));
  EXPECT_TRUE(objects.CanPasteObject(IClipThing::kInterfaceId, "Kind"));
  EXPECT_FALSE(objects.CanPasteObject(IClipThing::kInterfaceId, "Other"));
  EXPECT_FALSE(objects.CanPasteObject(nullptr, "Kind"));
  EXPECT_EQ(objects.PasteObject(nullptr, "Kind"), nullptr);

  // static_cast checks nothing at run time, so the identifier passed must be that of the interface
  // in the cast.
  std::unique_ptr<IClipThing> created(
      static_cast<IClipThing*>(objects.PasteObject(IClipThing::kInterfaceId, "Kind")));
  ASSERT_NE(created, nullptr);
  EXPECT_STREQ(created->GetTypeId(), CClipThing::kClassId);
  EXPECT_EQ(created->value, 0);  // made by the factory, not read
  // Restoring an object takes two steps: PasteObject creates an empty one from the recorded class,
  // then Paste fills in its values.
  ASSERT_TRUE(objects.Paste(*created, IClipThing::kInterfaceId, "Kind"));
  EXPECT_EQ(created->value, 3);
  EXPECT_EQ(created->label, "three");
}

TEST_F(ObjectClipboardTest, NamedAfterTheInterfaceTheContentDecides) {
  ASSERT_TRUE(objects.Open());
  // The two entries share the type and differ in kind, which gives them separate names. The class
  // recorded in the first is unknown to the factory.
  ASSERT_TRUE(objects.CopyObject(CUnknownThing(), IClipThing::kInterfaceId, "K"));
  ASSERT_TRUE(objects.CopyObject(Thing(1, "later"), IClipThing::kInterfaceId, "L"));
  // The first name of that type settles the answer; the later one is not tried.
  EXPECT_FALSE(objects.CanPasteObject(IClipThing::kInterfaceId, nullptr));
  EXPECT_EQ(objects.PasteObject(IClipThing::kInterfaceId, "K"), nullptr);
  EXPECT_TRUE(objects.CanPasteObject(IClipThing::kInterfaceId, "L"));
  std::unique_ptr<IClipThing> created(
      static_cast<IClipThing*>(objects.PasteObject(IClipThing::kInterfaceId, "L")));
  EXPECT_NE(created, nullptr);

  // Content without a class cannot be re-created.
  ASSERT_TRUE(objects.Open());
  ASSERT_TRUE(objects.Copy(Thing(1, "x"), IClipThing::kInterfaceId, "K"));
  EXPECT_FALSE(objects.CanPasteObject(IClipThing::kInterfaceId, "K"));
  EXPECT_EQ(objects.PasteObject(IClipThing::kInterfaceId, "K"), nullptr);
}

TEST_F(ObjectClipboardTest, PasteOfWrongTypeOrKindFailsAndChangesNothing) {
  ASSERT_TRUE(objects.Open());
  ASSERT_TRUE(objects.Copy(Thing(5, "five"), "ThingData", "Kind"));
  // The XML itself is well formed and could be read, but the name lacks the prefix, so it must
  // never be pasted.
  PutText(clipboard, "text/plain", "<ClipboardData><Data value=\"9\" label=\"x\"/></ClipboardData>");

  // Names must match in full, so "Thing" does not find "ThingData". An empty string is not a
  // wildcard as null is: it matches only an empty kind or type.
  struct Case {
    const char* dataType;
    const char* dataKind;
  } cases[] = {{"OtherData", "Kind"}, {"ThingData", "Other"}, {"ThingData", ""},
               {"Thing", "Kind"},      {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dataType) + " / " + (c.dataKind ? c.dataKind : "<null>"));
    CClipThing target = Thing(-1, "kept");
    EXPECT_FALSE(objects.CanPaste(c.dataType, c.dataKind));
    EXPECT_FALSE(objects.Paste(target, c.dataType, c.dataKind));
    EXPECT_EQ(target.value, -1);
    EXPECT_EQ(target.label, "kept");
  }
  // Failed pastes must leave the clipboard's content alone as well.
  EXPECT_NE(DataOf(clipboard, "_TolvaneAudio_-[Kind]-ThingData").find("five"), std::string::npos);
}

TEST_F(ObjectClipboardTest, TypeNamesMatchByPrefixKindAndType) {
  ASSERT_TRUE(clipboard.Open());
  // The kind is the text between the prefix and the first "]-", and the type is the rest. Null
  // matches anything, whereas "Kin" and "Typ" fail because parts of a name are not enough.
  struct Case {
    const char* name;
    const char* dataType;
    const char* dataKind;
    bool matches;
  } cases[] = {
      {"text/plain", nullptr, nullptr, false},
      {"_TolvaneAudio_-[Kind]Type", nullptr, nullptr, false},  // no "]-"
      {"_TolvaneAudio_[Kind]-Type", nullptr, nullptr, false},  // not the prefix
      {"_TolvaneAudio_-[]-", nullptr, nullptr, true},
      {"_TolvaneAudio_-[Kind]-Type", nullptr, nullptr, true},
      {"_TolvaneAudio_-[Kind]-Type", "Type", "Kind", true},
      {"_TolvaneAudio_-[Kind]-Type", "Type", nullptr, true},
      {"_TolvaneAudio_-[Kind]-Type", nullptr, "Kin", false},
      {"_TolvaneAudio_-[Kind]-Type", "Typ", "Kind", false},
      {"_TolvaneAudio_-[Kind]-Type]-More", "Type]-More", "Kind", true},  // first "]-" ends the kind
      {"_TolvaneAudio_-[]-Type", "Type", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening again removes the name from the previous case, so each answer depends on one name
    // only.
    ASSERT_TRUE(clipboard.Open());
    // The content has no data element, yet CanPaste may answer true, because it goes by the name
    // alone.
    PutText(clipboard, c.name, "<ClipboardData/>");
    EXPECT_EQ(objects.CanPaste(c.dataType, c.dataKind), c.matches);
  }
}

TEST_F(ObjectClipboardTest, PasteReadsOnlyTheFirstMatch) {
  ASSERT_TRUE(objects.Open());
  ASSERT_TRUE(objects.Copy(Thing(1, "first"), "A", "Kind"));
  ASSERT_TRUE(objects.Copy(Thing(2, "second"), "B", "Kind"));
  CClipThing target;
  // With a null type both entries match, and the one copied first wins.
  ASSERT_TRUE(objects.Paste(target, nullptr, "Kind"));
  EXPECT_EQ(target.label, "first");

  // A broken first match is not made up for by a later one.
  ASSERT_TRUE(objects.Open());
  PutText(clipboard, "_TolvaneAudio_-[Kind]-A", "<ClipboardData><Data");
  ASSERT_TRUE(objects.Copy(Thing(2, "second"), "B", "Kind"));
  target = Thing(-1, "kept");
  // The name still matches, so CanPaste says yes although the cut-off XML makes Paste fail.
  // Callers have to check the result of Paste too.
  EXPECT_TRUE(objects.CanPaste(nullptr, "Kind"));
  EXPECT_FALSE(objects.Paste(target, nullptr, "Kind"));
  EXPECT_EQ(target.label, "kept");
}

TEST_F(ObjectClipboardTest, ContentWithoutItsZeroByteIsReadWithinItsBytes) {
  ASSERT_TRUE(clipboard.Open());
  const std::string text = "<ClipboardData><Data value=\"4\" label=\"four\"/></ClipboardData>";
  // PutText is not used here because it would store the terminator. The reader must go by the size
  // of the block.
  ASSERT_TRUE(clipboard.SetData(text.data(), static_cast<int>(text.size()), "_TolvaneAudio_-[K]-T"));
  CClipThing target;
  ASSERT_TRUE(objects.Paste(target, "T", "K"));
  EXPECT_EQ(target.label, "four");

  ASSERT_TRUE(clipboard.Open());
  // A parser looking for a terminator would run past these 64 bytes, since there is none among
  // them.
  const std::string garbage(64, '<');
  ASSERT_TRUE(clipboard.SetData(garbage.data(), 64, "_TolvaneAudio_-[K]-T"));
  EXPECT_FALSE(objects.Paste(target, "T", "K"));
}

TEST_F(ObjectClipboardTest, FailedWriteLeavesNothingToPaste) {
  ASSERT_TRUE(objects.Open());
  // One value is written before the failure is reported, so a partial document exists. Copy must
  // drop it and add no entry, which the check with two nulls confirms.
  const FnSerializable failing([](IWriteDataStream& s) {
    s.WriteInt("value", 1);
    return false;
  });
  EXPECT_FALSE(objects.Copy(failing, "T", "K"));
  EXPECT_FALSE(objects.CanPaste(nullptr, nullptr));

  // Without a clipboard behind it, each call reports failure through false or null, so callers
  // need no check of their own.
  CObjectClipboard detached(nullptr);
  CClipThing target;
  EXPECT_FALSE(detached.Open());
  EXPECT_FALSE(detached.Copy(Thing(1, "x"), "T", "K"));
  EXPECT_FALSE(detached.CanPaste(nullptr, nullptr));
  EXPECT_FALSE(detached.Paste(target, nullptr, nullptr));
  EXPECT_FALSE(detached.CanPasteObject(IClipThing::kInterfaceId, nullptr));
  EXPECT_EQ(detached.PasteObject(IClipThing::kInterfaceId, nullptr), nullptr);
}

}  // namespace
