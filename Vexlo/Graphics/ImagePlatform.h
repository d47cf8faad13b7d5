#pragma once
// Platform images: cairo image surfaces, and views of a rectangle of one
// (sub-images are offsets into the pixels, never copies).

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// The part (origin, size) of the image, owned by the caller: null for an
// empty size or a part wholly off the image, the image itself with one more
// reference for the whole image, else a view of the part (cut to the image).
NativeImage GetSubImage(NativeImage image, const Core::C2DPoint& origin, const Core::C2DSize& size);

// (0, 0) and 0 for null.
Core::C2DSize GetImageSize(NativeImage image);
int GetImageBitsPerPixel(NativeImage image);

}  // namespace Vexlo::Graphics
