/*
 * Holds the one shared instance, built on the first call.
 */
#include "Vexlo/GUI/ResourcesManager.h"

namespace Vexlo::GUI {

CResourcesManager& CResourcesManager::GetInstance() {
  static CResourcesManager instance;
  return instance;
}

}  // namespace Vexlo::GUI
