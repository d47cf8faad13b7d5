#include "Vexlo/AppEngine/AppEngineFactories.h"

#include "Vexlo/AppEngine/SubSkinPersistence.h"

namespace Vexlo::AppEngine {

// A unit with creatable classes adds its flag reader here.
bool AreAppEngineFactoriesRegistered() {
  bool all = true;
  all = AreSubSkinPersistenceFactoriesRegistered() && all;
  return all;
}

}  // namespace Vexlo::AppEngine
