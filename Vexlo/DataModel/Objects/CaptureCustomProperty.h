#pragma once

#include "Vexlo/DataModel/Objects/CaptureOwnedValue.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::DataModel::Objects {

// A published value object of any kind (a hosted plug-in, a routing table).
// Without a value it holds an empty property value.
class CConstCaptureCustomProperty
    : public Detail::TConstCaptureOwnedValue<IDynamicPropertyValue, IConstCustomPropertyInfo,
                                             CCustomPropertyInfo> {
public:
  // With owned false the caller keeps value alive for the object's lifetime.
  explicit CConstCaptureCustomProperty(const IDynamicPropertyValue* value = nullptr, bool owned = false);
  ~CConstCaptureCustomProperty() override;
};

class CCaptureCustomProperty
    : public Detail::TCaptureOwnedValue<CConstCaptureCustomProperty, IDynamicPropertyValue,
                                        IConstCustomPropertyInfo> {
public:
  CCaptureCustomProperty();
  ~CCaptureCustomProperty() override;
};

}  // namespace Vexlo::DataModel::Objects
