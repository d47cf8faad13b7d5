#pragma once

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/DrawSurface.h"

namespace Vexlo::Graphics {

// The surface of a bitmap context; its bitmap view is built in.
class CBitmapSurface : public CDrawSurface {
public:
  // Takes over the caller's reference to the context.
  explicit CBitmapSurface(NativeContext context);
  ~CBitmapSurface() override;

  // The device position of the user-space origin: (dx, dy) after
  // Translate(dx, dy).
  Core::C2DVector GetOrigin() override;
  IBitmap* GetBitmap() override;
  NativeContext DetachNativeContext() override;

private:
  CBitmapAdapter m_bitmap;
};

// A surface for a bitmap context, owned by the caller, which hands over its
// reference: lines and points are drawn by the software rasteriser at 8, 16,
// 24 and 32 bits per pixel, by cairo at any other depth. Null for a context
// without pixels.
IDrawSurface* CreateBitmapSurface(NativeContext context);

}  // namespace Vexlo::Graphics
