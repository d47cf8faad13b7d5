#pragma once
// Bitmap contexts: cairo contexts over image surfaces, with a top-left
// origin and no flips.
//
// Depths 24 and 32 are ARGB32 image surfaces (4 bytes per pixel, premultiplied,
// bytes blue, green, red, alpha in memory). Depths 1 and 8 (grey) and 16
// (0rrrrrgggggbbbbb words) keep their pixels in a buffer of their own layout;
// cairo draws on an ARGB32 twin of the same size, which drawing surfaces fill
// from that buffer before a cairo operation and convert back after it
// (grey = (R + 2G + B) >> 2). The data, stride and depth of such a context
// are those of its own buffer.

#include <cstdint>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

enum class EColorSpace { kNone, kDeviceGrey, kDeviceRGB };

// The pixel format a requested depth gets. bitmapInfo keeps the platform's
// traditional codes (0 no alpha, 4102 16-bit 555, 8194 32-bit premultiplied
// alpha first) so that callers can tell the formats apart.
struct CBitmapFormat {
  EColorSpace colorSpace = EColorSpace::kNone;
  int rowBytes = 0;
  int bitsPerComponent = 0;
  uint32_t bitmapInfo = 0;
};

CBitmapFormat GetBitmapFormat(int depth, const Core::C2DSize& size);

// A zero-filled context of the size and depth, owned by the caller; null for
// an empty size, an unsupported depth or a size cairo cannot hold.
NativeContext CreateBitmapContext(const Core::C2DSize& size, int depth);

// (0, 0) and 0 for null or for a context on no bitmap.
Core::C2DSize GetBitmapContextSize(NativeContext context);
int GetBitmapContextBitsPerPixel(NativeContext context);
// The first pixel byte, or null when the context draws on no bitmap (a
// window). Pending cairo drawing is flushed first.
uint8_t* GetContextBitmapData(NativeContext context);
// Bytes per row of those pixels; 0 without any.
int GetContextBitmapRowBytes(NativeContext context);
NativeContext AsBitmapContext(NativeContext context);
// To be called after writing the pixels directly, so that cairo drops
// whatever it derived from the old ones.
void MarkContextBitmapDirty(NativeContext context);

// Called once when an image made from a bitmap context is freed.
using ImageReleaseCallback = void (*)(void* info);

// An image of the context's pixels, owned by the caller. At 32 bits per
// pixel it shares them (and keeps them alive); other depths are copied.
// With release the caller's reference to the context is handed over and
// dropped. The callback, when given, runs when the image is freed.
NativeImage CreateImageFromBitmapContext(NativeContext context, bool release,
                                         ImageReleaseCallback callback, void* info);
// CreateImageFromBitmapContext with release and no callback.
NativeImage TakeImageFromBitmapContext(NativeContext context);

// The twin of a grey or 16-bit context, or null for any other context.
class CPixelTwin;
CPixelTwin* GetPixelTwin(NativeContext context);
// Own buffer into the cairo twin, before cairo draws on it or reads it.
void UploadPixelTwin(CPixelTwin* twin);
// The cairo twin back into the own buffer, after cairo drew.
void DownloadPixelTwin(CPixelTwin* twin);

}  // namespace Vexlo::Graphics
