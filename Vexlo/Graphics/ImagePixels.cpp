/*
 * Draws images into 32-bit scratch bitmaps and then works on the premultiplied words directly,
 * either to turn alpha into grey or to turn a mask's luminance into alpha. Both conversions
 * rewrite words in place through ForEachWord, and the merge fetches the matching pixels of its two
 * scratch bitmaps with WordAt. GetMaskPixel reads single points back through the bitmap's own
 * pixel access.
 */
#include "Vexlo/Graphics/ImagePixels.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::Graphics {

namespace {

// Calls f(word&) for every pixel of a 32-bit bitmap, then tells cairo.
template <class F>
void ForEachWord(IBitmap& bitmap, F f) {
  uint8_t* data = bitmap.GetData();
  if (data == nullptr || bitmap.GetBitsPerPixel() != 32)
    return;
  const Core::C2DSize size = bitmap.GetSize();
  const int rowBytes = GetContextBitmapRowBytes(bitmap.GetNativeContext());
  for (int y = 0; y < size.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * rowBytes);
    for (int x = 0; x < size.width; ++x)
      f(row[x], x, y);
  }
  MarkContextBitmapDirty(bitmap.GetNativeContext());
}

// The point must lie inside a 32-bit bitmap that has pixels: nothing is checked here, so callers
// keep to the size the bitmaps share.
uint32_t WordAt(const IBitmap& bitmap, int x, int y) {
  const int rowBytes = GetContextBitmapRowBytes(bitmap.GetNativeContext());
  uint32_t word;
  std::memcpy(&word, bitmap.GetData() + static_cast<ptrdiff_t>(y) * rowBytes + x * 4, 4);
  return word;
}

}  // namespace

void DrawImageToBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& position) {
  std::unique_ptr<IDrawSurface> surface(bitmap.GetDrawSurface());
  if (surface != nullptr)
    surface->DrawImage(image, Core::C2DPoint(), position, image.GetSize());
}

ISharedBitmap* MakeAlphaBitmap(const IImage& image) {
  const Core::C2DSize size = image.GetSize();
  CDIBBitmap colour(size, 32);
  colour.Clear();
  {
    std::unique_ptr<IDrawSurface> surface(colour.GetDrawSurface());
    if (surface != nullptr)
      surface->DrawImage(image, Core::C2DPoint(), Core::C2DPoint(), size, 255);
  }
  // Alpha is repeated in the three colour bytes and the word made opaque: 0x80402010 becomes
  // 0xff808080, so drawing it into the grey bitmap carries alpha over as brightness.
  ForEachWord(colour, [](uint32_t& word, int, int) { word = 0xff000000u | (word >> 24) * 0x010101u; });
  auto* grey = new CDIBBitmap(size, 1);
  std::unique_ptr<IDrawSurface> surface(grey->GetDrawSurface());
  if (surface != nullptr)
    surface->DrawBitmap(colour, Core::C2DPoint(), Core::C2DPoint(), size);
  return grey;
}

ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask) {
  const Core::C2DSize size = image.GetSize();
  CDIBBitmap colours(size, 32);
  CDIBBitmap luminance(size, 32);
  DrawImageToBitmap(image, colours, Core::C2DPoint());
  DrawImageToBitmap(mask, luminance, Core::C2DPoint());
  CDIBBitmap combined(size, 32);
  if (combined.GetData() == nullptr)
    return nullptr;
  ForEachWord(combined, [&](uint32_t& word, int x, int y) {
    const uint32_t m = WordAt(luminance, x, y);
    const uint32_t c = WordAt(colours, x, y);
    // White gives (255 + 510 + 255) / 4 = 255, pure green 510 / 4 = 127.
    const uint32_t d = ((m & 0xff) + 2 * (m >> 8 & 0xff) + (m >> 16 & 0xff)) / 4;
    // Scaling each colour by d keeps it no larger than the alpha, as premultiplied pixels require:
    // red 255 under d = 128 is stored as 128.
    word = d << 24 | ((c >> 16 & 0xff) * d / 255) << 16 | ((c >> 8 & 0xff) * d / 255) << 8 |
           (c & 0xff) * d / 255;
  });
  return dynamic_cast<ISharedImage*>(combined.CreateImage());
}

uint32_t GetMaskPixel(const IBitmap& mask, const Core::C2DPoint& point) {
  if (!Core::C2DRectangle(Core::C2DPoint(), mask.GetSize()).Contains(point))
    return 0;
  std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
  return access != nullptr ? access->GetPixel(point) : 0;
}

}  // namespace Vexlo::Graphics
