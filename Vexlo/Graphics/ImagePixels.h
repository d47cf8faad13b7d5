#pragma once
// Pixel operations that turn images into hit-test masks and merge a mask
// image into an image's alpha; the graphic resources cache builds on them.

#include <cstdint>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/IImage.h"

namespace Vexlo::Graphics {

// The whole image at the position, when the bitmap has a surface.
void DrawImageToBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& position);

// The image's alpha as a new 8-bit grey bitmap, owned by the caller.
ISharedBitmap* MakeAlphaBitmap(const IImage& image);

// A new image, owned by the caller: the image's colours under the alpha of
// the mask image's luminance (B + 2G + R) / 4; null for an empty image.
ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask);

// The colour (red | green << 8 | blue << 16) of the mask at the point; 0 off
// the mask.
uint32_t GetMaskPixel(const IBitmap& mask, const Core::C2DPoint& point);

}  // namespace Vexlo::Graphics
