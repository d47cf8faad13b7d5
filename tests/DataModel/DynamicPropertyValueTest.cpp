/*
 * Checks the empty dynamic property value: its equality rule, the identifier it answers to, its
 * creation by the object factory and a round trip through XML text. Identity runs through
 * identifier strings: GetMember returns the object for its own class identifier and null
 * otherwise. A second value class, TableValue, supplies the "different type" side of the
 * comparison. The factory and XML tests first require the data model factories to be registered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Vexlo/DataModel/DataModelFactories.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Runtime/ObjectsFactory.h"
#include "Vexlo/Serialization/RuntimeDeSerializer.h"
#include "Vexlo/Serialization/TypeSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

namespace {

using Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;

constexpr const char* kEmptyClassId = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";
constexpr const char* kValueInterfaceId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

// Stands for a value with content, such as a parameter-mapping table.
class TableValue : public IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}";
  void* GetMember(const char* key) override { return Own(key) ? this : nullptr; }
  const void* GetMember(const char* key) const override { return Own(key) ? this : nullptr; }
  IDynamicPropertyValue* Clone() const override { return new TableValue(); }
  bool IsEqual(const IDynamicPropertyValue& other) const override {
    // Equality is decided by asking the other value for this class's identifier, so an unrelated
    // class gives null and compares unequal without a cast.
    return other.GetMember(kClassId) != nullptr;
  }
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }

 private:
  // The null test must come first, since strcmp on a null pointer is undefined.
  static bool Own(const char* key) { return key != nullptr && std::strcmp(key, kClassId) == 0; }
};

TEST(DynamicPropertyValueTest, EmptyValuesAreEqualOnlyToEmptyValues) {
  const CEmptyDynamicPropertyValue empty;
  const std::unique_ptr<IDynamicPropertyValue> clone(empty.Clone());
  const TableValue table;

  EXPECT_TRUE(empty.IsEqual(*clone));
  EXPECT_TRUE(clone->IsEqual(empty));
  // Checked in both directions because each class has its own IsEqual, and one could accept what
  // the other rejects.
  EXPECT_FALSE(empty.IsEqual(table));
  EXPECT_FALSE(table.IsEqual(empty));
}

TEST(DynamicPropertyValueTest, AnswersOnlyItsOwnClassIdentifier) {
  CEmptyDynamicPropertyValue empty;
  const CEmptyDynamicPropertyValue& constEmpty = empty;

  EXPECT_EQ(static_cast<void*>(&empty), empty.GetMember(kEmptyClassId));
  EXPECT_EQ(static_cast<const void*>(&empty), constEmpty.GetMember(kEmptyClassId));
  EXPECT_EQ(nullptr, empty.GetMember(nullptr));
  EXPECT_EQ(nullptr, constEmpty.GetMember(nullptr));
  // The interface identifier is not a key for GetMember, although the factory below takes it as
  // the second half of its pair.
  EXPECT_EQ(nullptr, empty.GetMember(kValueInterfaceId));
  // Identifiers are stored texts: another letter case is another class.
  EXPECT_EQ(nullptr, empty.GetMember("{161949FE-1A10-44E5-80F6-0B946CA65F5B}"));
  EXPECT_STREQ(kEmptyClassId, empty.GetTypeId());
}

TEST(DynamicPropertyValueTest, FactoryCreatesTheEmptyValueForItsPairOnly) {
  ASSERT_TRUE(Vexlo::DataModel::AreDataModelFactoriesRegistered());

  void* created = Vexlo::Runtime::CreateObject(kEmptyClassId, kValueInterfaceId);
  ASSERT_NE(nullptr, created);
  // The factory returns a void pointer, so this cast holds only if that pointer was made from the
  // same interface type. The caller owns the object.
  std::unique_ptr<IDynamicPropertyValue> value(static_cast<IDynamicPropertyValue*>(created));
  EXPECT_STREQ(kEmptyClassId, value->GetTypeId());

  // A known class with the wrong interface, or with none, must yield null, so there is nothing to
  // release here.
  EXPECT_EQ(nullptr, Vexlo::Runtime::CreateObject(kEmptyClassId, kEmptyClassId));
  EXPECT_EQ(nullptr, Vexlo::Runtime::CreateObject(kEmptyClassId, Vexlo::Math::IFunction::kInterfaceId));
  EXPECT_EQ(nullptr, Vexlo::Runtime::CObjectsFactory::GetInstance().CreateObject(kEmptyClassId));
}

TEST(DynamicPropertyValueTest, SavedEmptyValueReadsBackAsEmptyValue) {
  ASSERT_TRUE(Vexlo::DataModel::AreDataModelFactoriesRegistered());
  const CEmptyDynamicPropertyValue empty;
  Vexlo::Serialization::CXmlDataObject saved("Property");
  ASSERT_TRUE(saved.WriteObject("value", Vexlo::Serialization::CTypeSerializer(&empty)));
  char* text = nullptr;
  ASSERT_TRUE(saved.Print(text));
  // Frees the printed text at the end of the test; Parse below still reads it.
  const std::unique_ptr<char[]> owned(text);

  Vexlo::Serialization::CXmlDataObject loaded("Property");
  ASSERT_TRUE(loaded.Parse(text, std::strlen(text)));
  const IDynamicPropertyValue* slot = nullptr;
  Vexlo::Serialization::TRuntimeDeSerializer<IDynamicPropertyValue> reader(&slot);
  ASSERT_TRUE(loaded.ReadObject("value", reader));
  // Stops the test before the comparison dereferences the slot, which the reader fills through its
  // address.
  ASSERT_NE(nullptr, slot);
  // The object read back belongs to the caller.
  const std::unique_ptr<const IDynamicPropertyValue> read(slot);
  EXPECT_TRUE(empty.IsEqual(*read));
}

}  // namespace
