#include "Vexlo/DataModel/DataModelFactories.h"

#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"

namespace Vexlo::DataModel {

// A unit with creatable classes adds its flag reader here.
bool AreDataModelFactoriesRegistered() {
  bool all = true;
  all = Objects::AreDynamicPropertyValueFactoriesRegistered() && all;
  return all;
}

}  // namespace Vexlo::DataModel
