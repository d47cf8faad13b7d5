#pragma once

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/ObjectInfo.h"
#include "Vexlo/DataModel/Objects/IActionInfo.h"

namespace Vexlo::DataModel::Objects {

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
  // Name and description are copied (null gives ""); the picture may be
  // null.
  explicit CActionInfo(const char* name = nullptr, const char* description = nullptr,
                       const Graphics::I2DGraphics* graphics = nullptr, bool owned = false);
  CActionInfo(const CActionInfo&) = delete;
  CActionInfo& operator=(const CActionInfo&) = delete;
  ~CActionInfo() override;

  const Graphics::I2DGraphics* GetGraphics() const override { return m_graphics.Get(); }
  // Re-setting the picture already held keeps it alive. Listeners are not
  // told: menus read the picture when they open.
  void SetGraphics(const Graphics::I2DGraphics* graphics, bool owned) override;

private:
  Core::TOwnership<const Graphics::I2DGraphics> m_graphics;
};

}  // namespace Vexlo::DataModel::Objects
