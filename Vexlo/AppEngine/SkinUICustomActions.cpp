#include "Vexlo/AppEngine/SkinUICustomActions.h"

#include "Vexlo/AppEngine/SkinModelFactory.h"

namespace Vexlo::AppEngine {

void RegisterBuiltInCustomActions(CSkinModelFactory&) {}

}  // namespace Vexlo::AppEngine
