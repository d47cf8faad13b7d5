/*
 * Checks how an object known only by its interface is written to XML and read back. The serializer
 * writes a null marker, then the type identifier, and then the object's own data in a child
 * element whose name is derived from that identifier. The tests compare the printed XML for each
 * layout, check that failures reach the caller, and finally read a written value back under the
 * same names. Texts handed out by the tested code are arrays that the caller frees.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "TestSupport/FnSerializable.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using Vexlo::Serialization::CreateTypeContentName;
using Vexlo::Serialization::CTypeSerializer;
using Vexlo::Serialization::CXmlBaseDataObject;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::ITypeSerializable;
using Vexlo::Serialization::IWriteDataStream;

constexpr char kTypeId[] = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
// The exact name expected for the identifier above. Writer and reader must agree on it, so a
// change in how names are derived would make existing data unreadable.
constexpr char kContentName[] = "Y29udGVudHtFMzlFRjI2RC1CRUQ1LTQwYTctOEUzRi1GNTYzQjRGQzVDQ0V9";

class TypedObject : public ITypeSerializable {
 public:
  TypedObject(const char* typeId, bool succeeds) : typeId_(typeId), succeeds_(succeeds) {}
  const char* GetTypeId() const override { return typeId_; }
  bool Serialize(IWriteDataStream& stream) const override {
    // Writes first and reports afterwards, so an object set to fail still leaves its attribute
    // behind. The result alone tells the caller about the failure.
    return stream.WriteInt("x", 1) && succeeds_;
  }
  bool DeSerialize(const IReadDataStream&) override { return true; }

 private:
  const char* typeId_;
  bool succeeds_;
};

// Returns the printed XML without its declaration, by cutting after the first "?>". It relies on
// Print writing a declaration.
std::string Body(const CXmlDataObject& object) {
  char* text = nullptr;
  object.Print(text);
  std::string result(text);
  delete[] text;
  return result.substr(result.find("?>") + 2);
}

TEST(DataStreamTest, ContentNameIsAnXmlNameDerivedFromTheClass) {
  char* name = CreateTypeContentName(kTypeId);
  EXPECT_STREQ(name, kContentName);
  ASSERT_EQ(std::strlen(name), 60u);
  // The cast matters because isalnum is undefined for negative values, which a plain char may
  // hold.
  for (const char* p = name; *p; ++p) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(*p)));
  delete[] name;
}

TEST(DataStreamTest, TypeSerializerLayouts) {
  const TypedObject typed(kTypeId, true);
  // An object without a type identifier has no content name either. Only the null marker is
  // expected, and its x must not appear.
  const TypedObject untyped(nullptr, true);
  const struct {
    const ITypeSerializable* object;
    const char* body;
  } cases[] = {
      {nullptr, "<R isNull=\"1\"/>"},
      {&untyped, "<R isNull=\"0\"/>"},
      {&typed, "<R isNull=\"0\" type=\"{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}\">"
               "<Y29udGVudHtFMzlFRjI2RC1CRUQ1LTQwYTctOEUzRi1GNTYzQjRGQzVDQ0V9 x=\"1\"/></R>"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh object, or the attributes of the previous one would still be there.
    CXmlDataObject object("R");
    EXPECT_TRUE(CTypeSerializer(c.object).Serialize(object));
    EXPECT_EQ(Body(object), c.body);
  }
}

TEST(DataStreamTest, TypeSerializerReportsFailures) {
  const TypedObject failing(kTypeId, false);
  CXmlDataObject object("R");
  EXPECT_FALSE(CTypeSerializer(&failing).Serialize(object));

  // Built without anything to write into. Even a null value, which needs just the marker
  // attribute, must then report failure.
  CXmlBaseDataObject dead(nullptr, CXmlBaseDataObject::kAttributeMode, nullptr);
  EXPECT_FALSE(CTypeSerializer(nullptr).Serialize(dead));
}

// A polymorphic value written as a member of an object reads back through
// the same names a reader uses.
TEST(DataStreamTest, TypeSerializerOutputReadsBack) {
  const TypedObject typed(kTypeId, true);
  // Stands for an object with one polymorphic member, which it writes under the name "value".
  const FnSerializable owner([&](IWriteDataStream& s) {
    return s.WriteObject("value", CTypeSerializer(&typed));
  });
  CXmlDataObject object("R");
  ASSERT_TRUE(owner.Serialize(object));

  // Starts as the opposite of the expected value, so the check below fails if nothing was read.
  bool isNull = true;
  char* type = nullptr;
  int32_t x = 0;
  FnSerializable content(nullptr, [&](const IReadDataStream& s) { return s.ReadInt("x", x); });
  FnSerializable value(nullptr, [&](const IReadDataStream& s) {
    // The reads are chained, so a missing marker or type stops the rest and makes the whole read
    // fail.
    return s.ReadBool("isNull", isNull) && s.ReadString("type", type) &&
           s.ReadObject(kContentName, content);
  });
  // Runs the nested readers from the outside in: the root opens "value", which reads the marker
  // and type and then opens the content element, where x is read.
  EXPECT_TRUE(object.ReadObject("value", value));
  EXPECT_FALSE(isNull);
  EXPECT_STREQ(type, kTypeId);
  EXPECT_EQ(x, 1);
  delete[] type;
}

}  // namespace
