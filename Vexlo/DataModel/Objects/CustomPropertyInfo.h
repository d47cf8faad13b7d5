#pragma once

#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"

namespace Vexlo::DataModel::Objects {

// Owns a clone of its default value (never null) and of its value factory
// (may be null); values and factories passed in stay the caller's.
class CCustomPropertyInfo : public CObjectInfo, public virtual IConstCustomPropertyInfo {
 public:
  explicit CCustomPropertyInfo(const Runtime::IClonableNamedObjectsFactory* factory = nullptr);
  explicit CCustomPropertyInfo(const IConstCustomPropertyInfo& other);
  CCustomPropertyInfo(const CCustomPropertyInfo& other);
  CCustomPropertyInfo& operator=(const CCustomPropertyInfo&) = delete;
  ~CCustomPropertyInfo() override;

  const IDynamicPropertyValue& GetDefaultValue() const override;
  const Runtime::IClonableNamedObjectsFactory* GetExtra() const override;

  void SetDefaultValue(const IDynamicPropertyValue& value);
  void SetExtra(const Runtime::IClonableNamedObjectsFactory* factory);
  // Copies name, description, default and factory, then notifies once.
  void SetFrom(const IConstCustomPropertyInfo& other);

 private:
  void ReplaceDefaultValue(const IDynamicPropertyValue& value);
  void ReplaceExtra(const Runtime::IClonableNamedObjectsFactory* factory);

  IDynamicPropertyValue* m_defaultValue;
  Runtime::IClonableNamedObjectsFactory* m_extra;
};

}  // namespace Vexlo::DataModel::Objects
