/*
 * Describes a string setting: a name and description from CObjectInfo plus a default text,
 * readable through IConstStringInfo.
 */
#pragma once

#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"

namespace Vexlo::DataModel::Objects {

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo {
 public:
  explicit CStringInfo(const char* name = nullptr, const char* description = nullptr,
                       const char* defaultValue = nullptr);
  CStringInfo(const CStringInfo& other);
  // Assignment must be asked for by name, through Assign or CopyFrom, both of which notify the
  // listeners.
  CStringInfo& operator=(const CStringInfo&) = delete;
  ~CStringInfo() override;

  // The pointer refers to this object's own string, so it must not be freed.
  const char* GetDefaultValue() const override;

  void SetDefaultValue(const char* defaultValue);
  // Copies name, description and default, then notifies once.
  void CopyFrom(const IConstStringInfo& other);
  CStringInfo& Assign(const CStringInfo& other);

 private:
  Core::CCharString m_defaultValue;
};

}  // namespace Vexlo::DataModel::Objects
