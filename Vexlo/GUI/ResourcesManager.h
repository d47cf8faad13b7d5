#pragma once
// The process-wide cache of decoded images, bitmaps and masks that every
// skin of the process shares (a skin names the same files many times, and
// two editors of one plug-in name the same skin). Loaded skins keep what
// they use; releasing drops only what nothing else holds.

#include "Vexlo/Graphics/GraphicResourcesManager.h"

namespace Vexlo::GUI {

class CResourcesManager : public Graphics::CGraphicResourcesManager {
public:
  // GUI thread only, as the cache itself.
  static CResourcesManager& GetInstance();
  // Drops every entry that nothing but the cache holds; remembered
  // failures stay.
  void ReleaseResources() { Clear(false); }
};

}  // namespace Vexlo::GUI
