#pragma once

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// A decoded picture. The image keeps its platform surface; callers that keep
// the surface beyond the image retain it.
class IImage {
public:
  virtual NativeImage GetNativeImage() const = 0;
  // Width and height in pixels; 0 x 0 without a surface.
  virtual Core::C2DSize GetSize() const = 0;
  // 0 without a surface.
  virtual int GetBitsPerPixel() const = 0;
  virtual ~IImage() = default;
};

// An image whose surface several holders share; each share is an object of
// its own that its holder deletes to give the share back.
class ISharedImage : public virtual IImage {
public:
  // A new share, owned by the caller.
  virtual ISharedImage* Share() const = 0;
  virtual int GetReferenceCount() const = 0;
};

}  // namespace Vexlo::Graphics
