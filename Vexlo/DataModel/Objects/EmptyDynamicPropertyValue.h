#pragma once

#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::DataModel::Objects {

// The value of a custom property that holds nothing: the default of every
// custom property. Its stored form is its type alone, so a saved empty
// property reads back as an empty value through the factory registry.
class CEmptyDynamicPropertyValue : public virtual IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";

  CEmptyDynamicPropertyValue() = default;

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  ~CEmptyDynamicPropertyValue() override = default;
  IDynamicPropertyValue* Clone() const override;
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
};

// Reads the registration flag of the empty value (keeps its unit linked in).
bool AreDynamicPropertyValueFactoriesRegistered();

}  // namespace Vexlo::DataModel::Objects
