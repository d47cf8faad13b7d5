/*
 * Exercises an in-memory stream of named, typed values by reading it back directly and by passing
 * it through XML documents and incremental streams. For the XML tests an object is saved as the
 * value "state" of a document, then compared as text or loaded into another object. Nested objects
 * come from CMemDataObjectWriter, which writes the values of another object, or from
 * FnSerializable, which wraps a write and a read function. Texts and blocks returned through
 * pointer parameters belong to the caller, who frees them with delete[].
 */
#include "Vexlo/Serialization/MemoryDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "TestSupport/FnSerializable.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using Vexlo::Serialization::CDataBuffer;
using Vexlo::Serialization::CIncrementalMemDataObject;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::CMemDataObjectWriter;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::IWriteDataStream;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Returns the printed document without its XML declaration, so expected strings hold elements
// only. Print hands over a buffer that is freed here.
std::string Body(const CXmlDataObject& document) {
  char* text = nullptr;
  EXPECT_TRUE(document.Print(text));
  std::string result = text != nullptr ? text : "<null>";
  delete[] text;
  // rfind with position 0 matches only at the start of the text, so it serves as a prefix test.
  return result.rfind(kDeclaration, 0) == 0 ? result.substr(std::strlen(kDeclaration)) : result;
}

// Keeps three outcomes apart: "<failed>" if the read reports failure, "<null>" if it succeeds with
// a null pointer, and otherwise the text itself. An empty text thus can't be mistaken for a null
// one.
std::string ReadText(const IReadDataStream& stream, const char* name) {
  char* text = nullptr;
  if (!stream.ReadString(name, text)) return "<failed>";
  std::string result = text != nullptr ? text : "<null>";
  delete[] text;
  return result;
}

// Serializes the object as the value "state" of a document's root.
std::string SavedAsXml(const CMemDataObject& object) {
  CXmlDataObject document("Root");
  EXPECT_TRUE(document.WriteObject("state", object));
  return Body(document);
}

// An object whose Serialize reports failure after writing one value.
const FnSerializable kFailingObject([](IWriteDataStream& s) {
  s.WriteInt("partial", 1);
  return false;
});

// The layout is ItemsCount and one ItemName attribute per value, beside an Item element with the
// same index that holds the kind as a number and the payload. The strings are compared whole, so a
// change to the kind numbers, names or attribute order fails here.
TEST(MemoryDataObjectLayout, ValuesAreTypedBase64PayloadsInXml) {
  CMemDataObject number;
  ASSERT_TRUE(number.WriteInt("n", 4));
  EXPECT_EQ(SavedAsXml(number),
            "<Root><state ItemsCount=\"1\" ItemName0=\"n\"><Item0 type=\"2\" value=\"BAAAAA==\"/></state></Root>");

  CMemDataObject text;
  // The payload of a text includes its terminating NUL, so "ab" is stored as three bytes.
  ASSERT_TRUE(text.WriteString("s", "ab"));
  EXPECT_EQ(SavedAsXml(text),
            "<Root><state ItemsCount=\"1\" ItemName0=\"s\"><Item0 type=\"5\" value=\"YWIA\"/></state></Root>");

  // A nested object has no value attribute but a value element.
  CMemDataObject outer;
  // The writer passes the values of number on under their own names. The ItemsCount layout appears
  // inside "inner" because saving outer applies it at each level.
  ASSERT_TRUE(outer.WriteObject("inner", CMemDataObjectWriter(&number)));
  EXPECT_EQ(SavedAsXml(outer),
            "<Root><state ItemsCount=\"1\" ItemName0=\"inner\"><Item0 type=\"0\"><value ItemsCount=\"1\" "
            "ItemName0=\"n\"><Item0 type=\"2\" value=\"BAAAAA==\"/></value></Item0></state></Root>");

  CMemDataObject empty;
  // An empty object still writes its count, which lets a reader tell it from a missing one.
  EXPECT_EQ(SavedAsXml(empty), "<Root><state ItemsCount=\"0\"/></Root>");
}

TEST(MemoryDataObjectLayout, EveryKindRoundTripsThroughXml) {
  const unsigned char block[] = {0, 1, 2, 255};
  CMemDataObject source;
  source.WriteBool("b", true);
  source.WriteInt("i", -7);
  // 2 to the power of 40 doesn't fit in 32 bits, so a path that narrows the value would show.
  source.WriteInt64("l", int64_t{1} << 40);
  source.WriteFloat("f", 0.25f);
  // 0.1 has no exact binary form, so the == check below holds only if the double comes back bit
  // for bit.
  source.WriteDouble("d", 0.1);
  source.WriteString("s", "text");
  // The empty text, the null text and the null block are separate cases: after the trip the first
  // reads as "" and the other two as null pointers.
  source.WriteString("empty", "");
  source.WriteString("none", nullptr);
  source.WriteData("block", block, sizeof(block));
  source.WriteData("noBlock", nullptr, 0);
  CMemDataObject child;
  child.WriteInt("x", 3);
  source.WriteObject("child", CMemDataObjectWriter(&child));

  CXmlDataObject document("Root");
  ASSERT_TRUE(document.WriteObject("state", source));
  CXmlDataObject reread("Root");
  const std::string text = Body(document);
  // Parsing the printed text into a second document makes the values pass through real XML, not
  // just through the first document's memory.
  ASSERT_TRUE(reread.Parse(text.c_str(), text.size()));
  CMemDataObject copy;
  ASSERT_TRUE(reread.ReadObject("state", copy));

  EXPECT_EQ(copy.GetCount(), source.GetCount());
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  float f = 0;
  double d = 0;
  EXPECT_TRUE(copy.ReadBool("b", b) && b);
  EXPECT_TRUE(copy.ReadInt("i", i) && i == -7);
  EXPECT_TRUE(copy.ReadInt64("l", l) && l == int64_t{1} << 40);
  EXPECT_TRUE(copy.ReadFloat("f", f) && f == 0.25f);
  EXPECT_TRUE(copy.ReadDouble("d", d) && d == 0.1);
  EXPECT_EQ(ReadText(copy, "s"), "text");
  EXPECT_EQ(ReadText(copy, "empty"), "");
  EXPECT_EQ(ReadText(copy, "none"), "<null>");
  void* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(copy.ReadData("block", data, size));
  EXPECT_EQ(size, sizeof(block));
  EXPECT_EQ(std::memcmp(data, block, sizeof(block)), 0);
  // The cast is needed because deleting through a void pointer is undefined.
  delete[] static_cast<unsigned char*>(data);
  // data still holds the freed address and size is 4, so the checks below prove that the read
  // overwrites both.
  EXPECT_TRUE(copy.ReadData("noBlock", data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  FnSerializable readChild(nullptr, [](const IReadDataStream& s) {
    int32_t x = 0;
    return s.ReadInt("x", x) && x == 3;
  });
  EXPECT_TRUE(copy.ReadObject("child", readChild));
}

TEST(MemoryDataObjectReading, ValueOfAnotherKindFails) {
  // Stores 1 as a 32-bit integer, a 64-bit integer and a text, so a read that converted between
  // these kinds would succeed and show up below.
  CMemDataObject object;
  object.WriteInt("i", 1);
  object.WriteInt64("l", 1);
  object.WriteString("s", "1");
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  float f = 0;
  double d = 0;
  char* text = nullptr;
  void* data = nullptr;
  size_t size = 0;
  EXPECT_FALSE(object.ReadBool("i", b));
  EXPECT_FALSE(object.ReadInt64("i", l));
  EXPECT_FALSE(object.ReadFloat("i", f));
  EXPECT_FALSE(object.ReadDouble("i", d));
  EXPECT_FALSE(object.ReadString("i", text));
  EXPECT_FALSE(object.ReadData("i", data, size));
  // A null buffer asks only for the size, as ReadDataIntoSizes shows, but the kind is checked even
  // then.
  EXPECT_FALSE(object.ReadDataInto("i", nullptr, size));
  EXPECT_FALSE(object.ReadInt("l", i));
  EXPECT_FALSE(object.ReadInt("s", i));
  FnSerializable anything;
  EXPECT_FALSE(object.ReadObject("i", anything));
  EXPECT_FALSE(object.ReadInt("absent", i));
  // Failed reads must leave the pointers null, or a caller that frees them afterwards would free
  // an address it doesn't own.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(data, nullptr);

  // The 64-bit integer is its own kind (7) in the stored layout.
  CMemDataObject stored;
  ASSERT_TRUE(object.Serialize(stored));
  bool found64 = false;
  // Finds "l" by the name stored beside each item, so the check doesn't depend on the order of the
  // items. If the name is absent, found64 stays false.
  for (int item = 0; item < 3; ++item) {
    CDataBuffer buffer;
    ASSERT_TRUE(stored.ReadObject(("Item" + std::to_string(item)).c_str(), buffer));
    if (ReadText(stored, ("ItemName" + std::to_string(item)).c_str()) == "l") found64 = buffer.GetType() == 7;
  }
  EXPECT_TRUE(found64);
}

TEST(MemoryDataObjectWriting, ReplaceRemoveAndTexts) {
  CMemDataObject object;
  object.WriteInt("v", 1);
  // Writing under a name in use replaces both value and kind, so the count stays 1.
  object.WriteString("v", "now a text");
  EXPECT_EQ(object.GetCount(), 1);
  EXPECT_EQ(ReadText(object, "v"), "now a text");
  EXPECT_TRUE(object.RemoveValue("v"));
  EXPECT_FALSE(object.HasValue("v"));
  // Removing a name that isn't there counts as success.
  EXPECT_TRUE(object.RemoveValue("never there"));

  // The empty text keeps its NUL; a null text is stored as no payload.
  CDataBuffer empty;
  ASSERT_TRUE(empty.SetString(""));
  EXPECT_EQ(empty.GetLength(), 1u);
  CDataBuffer none;
  ASSERT_TRUE(none.SetString(nullptr));
  EXPECT_EQ(none.GetLength(), 0u);
  // Null equals only null. The empty text has length 1 and the null text length 0, and neither
  // compares equal to the other.
  EXPECT_TRUE(none.EqualsString(nullptr));
  EXPECT_FALSE(none.EqualsString(""));
  EXPECT_FALSE(empty.EqualsString(nullptr));
}

TEST(MemoryDataObjectWriting, FailedObjectWriteIsReported) {
  CMemDataObject object;
  EXPECT_FALSE(object.WriteObject("child", kFailingObject));
  // What the object wrote is kept, as on every other stream.
  FnSerializable readPartial(nullptr, [](const IReadDataStream& s) {
    int32_t partial = 0;
    return s.ReadInt("partial", partial) && partial == 1;
  });
  EXPECT_TRUE(object.ReadObject("child", readPartial));

  CDataBuffer buffer;
  // SetObject passes on the object's own result: false from the failing object, true from a
  // default one.
  EXPECT_FALSE(buffer.SetObject(kFailingObject));
  EXPECT_TRUE(buffer.SetObject(FnSerializable()));
}

TEST(MemoryDataObjectReading, ReadDataIntoSizes) {
  const char bytes[] = {'w', 'x', 'y', 'z'};
  CMemDataObject object;
  object.WriteData("block", bytes, sizeof(bytes));
  object.WriteData("empty", nullptr, 0);

  // size goes in as the room in the buffer and comes out as the length of the block. Without a
  // buffer the call just reports 4. With room for 2 it fails but still reports 4, so a caller can
  // allocate and try again. With room for 8 it succeeds and reports 4, not 8.
  size_t size = 0;
  EXPECT_TRUE(object.ReadDataInto("block", nullptr, size));
  EXPECT_EQ(size, 4u);
  char small[2] = {};
  size = sizeof(small);
  EXPECT_FALSE(object.ReadDataInto("block", small, size));
  EXPECT_EQ(size, 4u);
  char large[8] = {};
  size = sizeof(large);
  EXPECT_TRUE(object.ReadDataInto("block", large, size));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::memcmp(large, bytes, 4), 0);
  // The last call set size to 4, so it must be put back to the room in the buffer.
  size = sizeof(large);
  EXPECT_TRUE(object.ReadDataInto("empty", large, size));
  EXPECT_EQ(size, 0u);
}

TEST(MemoryDataObjectCopy, CopyIsDeepAndCopyToKeepsKinds) {
  CMemDataObject inner;
  inner.WriteInt("x", 1);
  CMemDataObject source;
  source.WriteDouble("ratio", 0.1);
  source.WriteObject("inner", CMemDataObjectWriter(&inner));

  CMemDataObject copy(source);
  CMemDataObject changed;
  changed.WriteInt("x", 2);
  // Replaces the nested object in the copy only. If the two objects shared storage, source would
  // read 2 as well.
  copy.WriteObject("inner", CMemDataObjectWriter(&changed));
  const auto readX = [](const CMemDataObject& object) {
    int32_t x = 0;
    FnSerializable reader(nullptr, [&](const IReadDataStream& s) { return s.ReadInt("x", x); });
    EXPECT_TRUE(object.ReadObject("inner", reader));
    return x;
  };
  EXPECT_EQ(readX(source), 1);
  EXPECT_EQ(readX(copy), 2);

  CXmlDataObject document("Root");
  EXPECT_TRUE(source.CopyTo(document));
  const std::string body = Body(document);
  // CopyTo writes each value by its own name and kind, not as numbered items with payloads. The
  // double is printed with 20 decimals, which brings out the digits beyond 0.1 that its binary
  // form carries.
  EXPECT_NE(body.find("ratio=\"0.10000000000000000555\""), std::string::npos) << body;
  EXPECT_NE(body.find("<inner x=\"1\"/>"), std::string::npos) << body;

  CMemDataObject empty;
  EXPECT_TRUE(empty.CopyTo(document));
  // An empty object copies nothing and succeeds, while a writer around a null pointer reports
  // failure.
  EXPECT_FALSE(CMemDataObjectWriter(nullptr).Serialize(document));
}

TEST(MemoryDataObjectLayout, DamagedItemsAreSkipped) {
  CXmlDataObject document("Root");
  // Of the four announced items only the first is usable. Item 1 has a name but no element, item 2
  // an element but no name, and item 3 repeats the name "good" with another payload. The read
  // reports failure yet keeps item 0, hence the count of 1.
  const std::string text =
      "<Root><state ItemsCount=\"4\" ItemName0=\"good\" ItemName1=\"noItem\" ItemName3=\"good\">"
      "<Item0 type=\"2\" value=\"BAAAAA==\"/><Item2 type=\"2\" value=\"BQAAAA==\"/>"
      "<Item3 type=\"2\" value=\"BgAAAA==\"/></state></Root>";
  ASSERT_TRUE(document.Parse(text.c_str(), text.size()));
  CMemDataObject object;
  // A value from before the read; a complete stream replaces the contents, so it is gone from the
  // count below.
  object.WriteInt("old", 1);
  EXPECT_FALSE(document.ReadObject("state", object));
  EXPECT_EQ(object.GetCount(), 1);
  int32_t value = 0;
  EXPECT_TRUE(object.ReadInt("good", value));
  EXPECT_EQ(value, 4);  // a repeated name keeps its first value

  CMemDataObject empty;
  CXmlDataObject emptyDocument("Root");
  emptyDocument.WriteObject("state", empty);
  object.WriteInt("old", 1);
  // An empty stored object is a valid one: reading it succeeds and clears "old". A name that is
  // missing from the document fails instead.
  EXPECT_TRUE(emptyDocument.ReadObject("state", object));
  EXPECT_EQ(object.GetCount(), 0);
  EXPECT_FALSE(emptyDocument.ReadObject("missing", object));
}

// Forwards every read to another stream and counts them.
class CountingStream : public IReadDataStream {
 public:
  explicit CountingStream(const IReadDataStream& source) : m_source(source) {}
  // Mutable because the read methods that count are const.
  mutable int reads = 0;

  // The mode has to be passed on, since the same content gives different results from a complete
  // and an incremental source.
  bool IsIncremental() const override { return m_source.IsIncremental(); }
  // The comma operator counts the call first and then returns the source's result, so failed reads
  // are counted too.
  bool ReadBool(const char* n, bool& v) const override { return ++reads, m_source.ReadBool(n, v); }
  bool ReadInt(const char* n, int32_t& v) const override { return ++reads, m_source.ReadInt(n, v); }
  bool ReadInt64(const char* n, int64_t& v) const override { return ++reads, m_source.ReadInt64(n, v); }
  bool ReadFloat(const char* n, float& v) const override { return ++reads, m_source.ReadFloat(n, v); }
  bool ReadDouble(const char* n, double& v) const override { return ++reads, m_source.ReadDouble(n, v); }
  bool ReadString(const char* n, char*& v) const override { return ++reads, m_source.ReadString(n, v); }
  bool ReadData(const char* n, void*& d, int& s) const override { return ++reads, m_source.ReadData(n, d, s); }
  bool ReadData(const char* n, void*& d, size_t& s) const override { return ++reads, m_source.ReadData(n, d, s); }
  bool ReadObject(const char* n, Vexlo::Serialization::IDeSerialize& o) const override {
    return ++reads, m_source.ReadObject(n, o);
  }
  bool ReadDataInto(const char* n, void* b, size_t& s) const override {
    return ++reads, m_source.ReadDataInto(n, b, s);
  }
  const Vexlo::Containers::IConstNamedAttributes* GetContext() const override { return m_source.GetContext(); }

 private:
  // Held by reference, so the source must outlive this wrapper.
  const IReadDataStream& m_source;
};

TEST(MemoryDataObjectLayout, HugeItemCountStopsAtTheFirstMissingItem) {
  CDataBuffer four;
  four.SetInt(4);
  CMemDataObject complete;
  CIncrementalMemDataObject incremental(nullptr, true, nullptr);
  for (Vexlo::Serialization::IWriteDataStream* source :
       std::initializer_list<Vexlo::Serialization::IWriteDataStream*>{&complete, &incremental}) {
    // Announces a million items but supplies just Item0, the same way in both sources.
    source->WriteInt64("ItemsCount", 1000000);
    source->WriteString("ItemName0", "a");
    source->WriteObject("Item0", four);
  }

  CMemDataObject object;
  CountingStream countedComplete(complete);
  // In a complete stream a missing item means damage, so the read fails. In an incremental one it
  // may just be unchanged, so the same content succeeds further down.
  EXPECT_FALSE(object.DeSerialize(countedComplete));
  // A loop that ran to the announced count would need at least a million reads; fewer than 20
  // shows that it stops at the gap.
  EXPECT_LT(countedComplete.reads, 20);
  EXPECT_EQ(object.GetCount(), 1);  // what was read stays
  int32_t value = 0;
  EXPECT_TRUE(object.ReadInt("a", value));
  EXPECT_EQ(value, 4);

  object.WriteInt("b", 2);
  CountingStream countedIncremental(incremental);
  EXPECT_TRUE(object.DeSerialize(countedIncremental));
  EXPECT_LT(countedIncremental.reads, 20);
  // The incremental read merges: "a" comes from the stream and "b", which the stream doesn't
  // mention, is kept.
  EXPECT_EQ(object.GetCount(), 2);
}

TEST(MemoryDataObjectReading, IncrementalStreamChangesOnlyWhatItCarries) {
  // A difference stream leaves out every value that did not change.
  struct Case {
    const char* what;
    bool (*fill)(CIncrementalMemDataObject&);
    // The kind and length expected after the read, whose starting point is the integer 7 with four
    // bytes.
    int32_t type;
    size_t length;
  };
  const Case cases[] = {
      {"nothing", [](CIncrementalMemDataObject&) { return true; }, CDataBuffer::kInt, 4},
      {"value only",
       [](CIncrementalMemDataObject& s) {
         const int32_t nine = 9;
         return s.WriteData("value", &nine, sizeof(nine));
       },
       CDataBuffer::kInt, 4},
      {"type only", [](CIncrementalMemDataObject& s) { return s.WriteInt("type", CDataBuffer::kData); },
       CDataBuffer::kData, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CIncrementalMemDataObject stream(nullptr, true, nullptr);
    ASSERT_TRUE(c.fill(stream));
    CDataBuffer buffer;
    // An absent part keeps its old state: with only a value the kind stays kInt, and with only a
    // type the kind becomes kData while the four bytes stay.
    buffer.SetInt(7);
    EXPECT_TRUE(buffer.DeSerialize(stream));
    EXPECT_EQ(buffer.GetType(), c.type);
    EXPECT_EQ(buffer.GetLength(), c.length);
  }

  CMemDataObject object;
  object.WriteInt("a", 1);
  object.WriteString("b", "text");
  CIncrementalMemDataObject nothing(nullptr, true, nullptr);
  // An empty difference means no change. It isn't the same as a stored count of 0, which clears
  // the object.
  EXPECT_TRUE(object.DeSerialize(nothing));
  EXPECT_EQ(object.GetCount(), 2);
  int32_t a = 0;
  EXPECT_TRUE(object.ReadInt("a", a));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(ReadText(object, "b"), "text");
}

TEST(MemoryDataObjectLayout, StoredTextWithoutTerminatorReadsSafely) {
  // "ab" without its NUL, as a damaged or foreign document may hold it.
  CXmlDataObject document("Root");
  const std::string text =
      "<Root><state ItemsCount=\"1\" ItemName0=\"s\"><Item0 type=\"5\" value=\"YWI=\"/></state></Root>";
  ASSERT_TRUE(document.Parse(text.c_str(), text.size()));
  CMemDataObject object;
  ASSERT_TRUE(document.ReadObject("state", object));
  // The read must stop at the end of the payload and supply the terminator itself. The copy below
  // has to do the same.
  EXPECT_EQ(ReadText(object, "s"), "ab");
  CMemDataObject copy(object);
  EXPECT_EQ(ReadText(copy, "s"), "ab");
}

TEST(MemoryDataObjectFactory, CreatesEmptyBufferByClassId) {
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((Vexlo::Runtime::TStaticFactory<CDataBuffer, CDataBuffer>::registered));
  auto* buffer = static_cast<CDataBuffer*>(Vexlo::Runtime::CreateObject(CDataBuffer::kClassId, CDataBuffer::kClassId));
  ASSERT_NE(buffer, nullptr);
  // A new buffer holds no value: its kind is -1, and WriteTo below has nothing to write and fails.
  EXPECT_EQ(buffer->GetType(), -1);
  EXPECT_STREQ(buffer->GetClassId(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
  CMemDataObject stream;
  EXPECT_FALSE(buffer->WriteTo(stream, "none"));
  // The created object belongs to the caller.
  delete buffer;
}

}  // namespace
