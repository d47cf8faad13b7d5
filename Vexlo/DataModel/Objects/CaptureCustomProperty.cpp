/*
 * Builds the holders for custom property values, putting a new empty value in place of null so
 * that GetValue can return a reference.
 */
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"

#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"

namespace Vexlo::DataModel::Objects {

// The caller's owned flag counts only for the caller's own value; the substitute is always owned.
CConstCaptureCustomProperty::CConstCaptureCustomProperty(const IDynamicPropertyValue* value, bool owned)
    : TConstCaptureOwnedValue(value ? value : new CEmptyDynamicPropertyValue(), value ? owned : true) {}

CConstCaptureCustomProperty::~CConstCaptureCustomProperty() = default;

CCaptureCustomProperty::CCaptureCustomProperty() = default;

CCaptureCustomProperty::~CCaptureCustomProperty() = default;

}  // namespace Vexlo::DataModel::Objects
