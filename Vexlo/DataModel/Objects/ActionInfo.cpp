/*
 * Adds a picture to the name and description of the base class, held as 1 when the object owns it
 * and 0 when the caller keeps it.
 */
#include "Vexlo/DataModel/Objects/ActionInfo.h"

#include "Vexlo/Graphics/I2DGraphics.h"

namespace Vexlo::DataModel::Objects {

CActionInfo::CActionInfo(const char* name, const char* description, const Graphics::I2DGraphics* graphics,
                         bool owned)
    : CObjectInfo(name, description), m_graphics(graphics, owned ? 1 : 0) {}

CActionInfo::~CActionInfo() = default;

void CActionInfo::SetGraphics(const Graphics::I2DGraphics* graphics, bool owned) {
  m_graphics.Set(graphics, owned ? 1 : 0);
}

}  // namespace Vexlo::DataModel::Objects
