#pragma once

namespace Vexlo::Graphics {

// A drawable. Only its lifetime is used below the graphics library (menus
// and actions own pictures without drawing them); the graphics library
// gives it its drawing, size and invalidation operations.
class I2DGraphics {
public:
  virtual ~I2DGraphics() = default;
};

}  // namespace Vexlo::Graphics
