#pragma once

#include <cstdint>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

class IDrawSurface;
class IImage;

// Reads and writes single pixels of a bitmap in its own pixel layout.
// Coordinates off the bitmap read 0 and write nothing.
class IRGBPixelAccess {
public:
  // The colour packed as red | green << 8 | blue << 16.
  virtual uint32_t GetPixel(const Core::C2DPoint& point) const = 0;
  virtual void SetPixel(const Core::C2DPoint& point, const CColor& color) = 0;
  virtual ~IRGBPixelAccess() = default;
};

// An offscreen pixel buffer with a drawing context over it. Row 0 is the
// top row and the first row in memory. Every operation tolerates a bitmap
// without a context: sizes answer 0, pointers and new objects null.
class IBitmap {
public:
  virtual NativeContext GetNativeContext() const = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  // The first pixel byte; the layout follows the bits per pixel.
  virtual uint8_t* GetData() = 0;
  virtual const uint8_t* GetData() const = 0;
  // A new surface drawing into these pixels, owned by the caller, who
  // deletes it before the last holder of the pixels goes.
  virtual IDrawSurface* GetDrawSurface() = 0;
  // Every pixel to zero (transparent black at 32 bits per pixel).
  virtual void Clear() = 0;
  // A new image sharing the pixels (a copy for 8 and 16 bits per pixel),
  // owned by the caller; it keeps the pixels alive after the bitmap goes.
  virtual IImage* CreateImage() const = 0;
  // Owned by the caller; must not outlive the pixels.
  virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
  virtual ~IBitmap() = default;
};

class ISharedBitmap : public virtual IBitmap {
public:
  // A new bitmap object on the same pixels, owned by the caller.
  virtual ISharedBitmap* Share() const = 0;
  virtual int GetReferenceCount() const = 0;
};

}  // namespace Vexlo::Graphics
