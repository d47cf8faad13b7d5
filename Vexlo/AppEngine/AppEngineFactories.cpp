#include "Vexlo/AppEngine/AppEngineFactories.h"

namespace Vexlo::AppEngine {

// A unit with creatable classes adds its flag reader here.
bool AreAppEngineFactoriesRegistered() {
  bool all = true;
  return all;
}

}  // namespace Vexlo::AppEngine
