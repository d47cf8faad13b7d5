/*
 * Creates cairo contexts on ARGB32 image surfaces, gives direct access to their pixels and turns
 * them into images. Grey and 16-bit bitmaps keep their pixels in a second buffer attached to the
 * surface, and the pixel queries answer that buffer instead of cairo's. The two are brought into
 * step by explicit calls: an upload after direct writes, a download after cairo has drawn. Direct
 * writes to a 32-bit surface need MarkContextBitmapDirty instead. Making an image does the upload
 * or the marking itself.
 */
#include "Vexlo/Graphics/BitmapContext.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "Vexlo/Graphics/PixelLayouts.h"

namespace Vexlo::Graphics {

// The own buffer of a grey or 16-bit context, attached to its cairo twin and
// freed with it.
class CPixelTwin {
public:
  CPixelTwin(cairo_surface_t* twin, uint8_t* pixels, int depth, int rowBytes)
      : twin(twin), pixels(pixels), depth(depth), rowBytes(rowBytes) {}
  // Pairs with the calloc in CreateBitmapContext.
  ~CPixelTwin() { std::free(pixels); }

  cairo_surface_t* twin;  // not owned: the twin owns this record
  uint8_t* pixels;
  // Either 8 or 16; a bitmap asked for with depth 1 is stored as 8.
  int depth;
  int rowBytes;
};

namespace {

// cairo tells user data apart by the address of the key, not its content, so two empty objects
// serve as distinct keys.
const cairo_user_data_key_t kTwinKey{};
const cairo_user_data_key_t kImageReleaseKey{};

void DeleteTwin(void* twin) { delete static_cast<CPixelTwin*>(twin); }

// Answers the image surface behind a context, borrowed, or null for a null or failed context and
// for targets that are not images, such as windows. The queries below turn that null into an empty
// size, 0 or null.
cairo_surface_t* TargetOf(cairo_t* context) {
  if (context == nullptr || cairo_status(context) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  cairo_surface_t* target = cairo_get_target(context);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_surface_status(target) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  return target;
}

CPixelTwin* TwinOf(cairo_surface_t* target) {
  return static_cast<CPixelTwin*>(cairo_surface_get_user_data(target, &kTwinKey));
}

int ImageBitsPerPixel(cairo_surface_t* target) {
  switch (cairo_image_surface_get_format(target)) {
  case CAIRO_FORMAT_ARGB32:
  // RGB24 also takes 32 bits a pixel; its upper byte is unused.
  case CAIRO_FORMAT_RGB24:
    return 32;
  default:
    return 0;  // formats no bitmap of ours has
  }
}

// What a freed image still has to do: tell its maker, and drop the surface
// whose pixels it viewed.
struct CImageRelease {
  ImageReleaseCallback callback;
  void* info;
  cairo_surface_t* viewed;
};

void RunImageRelease(void* data) {
  auto* release = static_cast<CImageRelease*>(data);
  // The callback may let go of the last other reference to the viewed surface; the one held here
  // keeps the pixels until the next step.
  if (release->callback != nullptr)
    release->callback(release->info);
  if (release->viewed != nullptr)
    cairo_surface_destroy(release->viewed);
  delete release;
}

bool AttachRelease(cairo_surface_t* image, ImageReleaseCallback callback, void* info,
                   cairo_surface_t* viewed) {
  auto* release = new CImageRelease{callback, info, viewed};
  if (cairo_surface_set_user_data(image, &kImageReleaseKey, release, RunImageRelease) !=
      CAIRO_STATUS_SUCCESS) {
    // cairo has not taken the record, so it is deleted without running: the callback is not called
    // and the viewed surface keeps its count.
    delete release;
    return false;
  }
  return true;
}

// An ARGB32 copy of an image surface of any format.
cairo_surface_t* CopyToARGB(cairo_surface_t* source) {
  const int width = cairo_image_surface_get_width(source);
  const int height = cairo_image_surface_get_height(source);
  if (width <= 0 || height <= 0)
    return nullptr;
  // On failure cairo answers a surface in an error state, never null, and drawing to it does
  // nothing; the status test at the end catches that too.
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(copy);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

// Describes the pixel buffer for a depth. Depth 1 is stored as 8-bit grey, and 24 as four bytes a
// pixel, so a width of 10 gives 40 row bytes. An unknown depth gives 0 row bytes, which
// CreateBitmapContext takes as a refusal.
CBitmapFormat GetBitmapFormat(int depth, const Core::C2DSize& size) {
  const int width = size.width;
  switch (depth) {
  case 1:
  case 8:
    return {EColorSpace::kDeviceGrey, CDIB8MonoIterator::RowBytes(width), 8, 0};
  case 16:
    return {EColorSpace::kDeviceRGB, CDIB16BGRIterator::RowBytes(width), 5, 4102};
  case 24:
  case 32:
    return {EColorSpace::kDeviceRGB, width * 4, 8, 8194};
  default:
    return {EColorSpace::kDeviceRGB, 0, 0, 0};
  }
}

NativeContext CreateBitmapContext(const Core::C2DSize& size, int depth) {
  // cairo's own limit on image surfaces; also keeps row bytes in range.
  constexpr int kMaxExtent = 32767;
  if (size.width <= 0 || size.height <= 0 || size.width > kMaxExtent || size.height > kMaxExtent)
    return nullptr;
  const CBitmapFormat format = GetBitmapFormat(depth, size);
  if (format.rowBytes <= 0)
    return nullptr;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Only depths 24 and 32 carry 8194; they use cairo's own pixels, and the others get a
  // zero-filled buffer beside the surface.
  if (format.bitmapInfo != 8194) {
    const size_t bytes = static_cast<size_t>(format.rowBytes) * static_cast<size_t>(size.height);
    auto* pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (pixels == nullptr) {
      cairo_surface_destroy(surface);
      return nullptr;
    }
    auto* twin = new CPixelTwin(surface, pixels, depth == 16 ? 16 : 8, format.rowBytes);
    // From here cairo owns the twin and deletes it with the surface. If attaching fails, ownership
    // stays here, hence the delete.
    if (cairo_surface_set_user_data(surface, &kTwinKey, twin, DeleteTwin) != CAIRO_STATUS_SUCCESS) {
      delete twin;
      cairo_surface_destroy(surface);
      return nullptr;
    }
  }
  cairo_t* context = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context holds it
  if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(context);
    return nullptr;
  }
  return context;
}

Core::C2DSize GetBitmapContextSize(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  if (target == nullptr)
    return {};
  return {cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
}

int GetBitmapContextBitsPerPixel(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  if (target == nullptr)
    return 0;
  // The twin is asked first, because the surface under a grey or 16-bit bitmap is itself 32-bit.
  if (CPixelTwin* twin = TwinOf(target))
    return twin->depth;
  return ImageBitsPerPixel(target);
}

uint8_t* GetContextBitmapData(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  if (target == nullptr)
    return nullptr;
  if (CPixelTwin* twin = TwinOf(target))
    return twin->pixels;
  // Finishes cairo's pending drawing, so that the caller sees current pixels. A twin's buffer gets
  // no such refresh: after cairo has drawn, it is stale until DownloadPixelTwin.
  cairo_surface_flush(target);
  return cairo_image_surface_get_data(target);
}

int GetContextBitmapRowBytes(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  if (target == nullptr)
    return 0;
  if (CPixelTwin* twin = TwinOf(target))
    return twin->rowBytes;
  return cairo_image_surface_get_stride(target);
}

// A filter, not a conversion: the same context comes back, with no reference added, if its pixels
// can be reached directly.
NativeContext AsBitmapContext(NativeContext context) {
  return GetContextBitmapData(context) != nullptr ? context : nullptr;
}

void MarkContextBitmapDirty(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  // Direct writes to a twin go to its own buffer, not cairo's; UploadPixelTwin marks the surface
  // when it copies them over.
  if (target == nullptr || TwinOf(target) != nullptr)
    return;
  // cairo wants a flush before it is told of outside writes, and until then
  // takes a fresh surface for blank and skips drawing from it.
  cairo_surface_flush(target);
  cairo_surface_mark_dirty(target);
}

// A context with a twin yields an independent copy. A 32-bit one yields its own surface or, with a
// callback, a view of the same pixels, so later drawing shows in the image. A null result means
// the callback has not run and will not. With release set, a non-null context is destroyed
// whatever the result.
NativeImage CreateImageFromBitmapContext(NativeContext context, bool release,
                                         ImageReleaseCallback callback, void* info) {
  if (context == nullptr)
    return nullptr;
  cairo_surface_t* image = nullptr;
  if (cairo_surface_t* target = TargetOf(context)) {
    // The pixels may have been written directly since cairo last saw them.
    CPixelTwin* twin = TwinOf(target);
    if (twin != nullptr)
      UploadPixelTwin(twin);
    else
      MarkContextBitmapDirty(context);
    if (twin != nullptr || ImageBitsPerPixel(target) != 32) {
      image = CopyToARGB(target);
    } else if (callback == nullptr) {
      image = cairo_surface_reference(target);
    } else {
      // A surface object of its own over the same pixels, so that the
      // callback runs when this image goes, whoever else holds the pixels.
      image = cairo_image_surface_create_for_data(
          cairo_image_surface_get_data(target), cairo_image_surface_get_format(target),
          cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
          cairo_image_surface_get_stride(target));
      const bool made = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
      // A surface made over foreign memory does not keep that memory alive, so the release record
      // holds the target. Its reference is taken only once attaching has succeeded, which leaves
      // nothing to undo on failure.
      if (made && AttachRelease(image, callback, info, target))
        cairo_surface_reference(target);  // now held by the release record
      else {
        cairo_surface_destroy(image);
        image = nullptr;
      }
      // Without this the test below would attach a second record under the same key, and cairo
      // would run the first one at once.
      callback = nullptr;  // attached, or no image to attach it to
    }
  }
  // Only a copied image gets here with a callback. It owns its pixels, so there is no viewed
  // surface to hold.
  if (image != nullptr && callback != nullptr && !AttachRelease(image, callback, info, nullptr)) {
    cairo_surface_destroy(image);
    image = nullptr;
  }
  // Comes last because the image is made from the context's surface; a shared surface survives
  // through the image's own reference.
  if (release)
    cairo_destroy(context);
  return image;
}

NativeImage TakeImageFromBitmapContext(NativeContext context) {
  return CreateImageFromBitmapContext(context, true, nullptr, nullptr);
}

// Null also for an ordinary 32-bit context, which has no second buffer to keep in step.
CPixelTwin* GetPixelTwin(NativeContext context) {
  cairo_surface_t* target = TargetOf(context);
  return target != nullptr ? TwinOf(target) : nullptr;
}

// Overwrites cairo's pixels with the twin's, so anything cairo drew since the last download is
// lost. It goes row by row because the two buffers have different row lengths.
void UploadPixelTwin(CPixelTwin* twin) {
  cairo_surface_t* surface = twin->twin;
  cairo_surface_flush(surface);
  uint8_t* out = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * stride);
    const uint8_t* in = twin->pixels + static_cast<ptrdiff_t>(y) * twin->rowBytes;
    if (twin->depth == 8) {
      // The multiplication repeats the grey byte in all three channels: 0x80 becomes 0x808080, and
      // with full alpha 0xff808080.
      for (int x = 0; x < width; ++x)
        row[x] = 0xff000000u | in[x] * 0x010101u;
    } else {
      const auto* words = reinterpret_cast<const uint16_t*>(in);
      for (int x = 0; x < width; ++x) {
        const uint32_t c = CDIB16BGRIterator::Read(words + x);  // red | green << 8 | blue << 16
        // Swaps red and blue, since ARGB32 has red above green and blue: c = 0x804020 (red 0x20,
        // blue 0x80) becomes 0xff204080.
        row[x] = 0xff000000u | (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff);
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

// The way back, after cairo has drawn: replaces the twin's pixels with cairo's. The surface is
// only read, so it needs a flush but no dirty mark.
void DownloadPixelTwin(CPixelTwin* twin) {
  cairo_surface_t* surface = twin->twin;
  cairo_surface_flush(surface);
  const uint8_t* in = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(in + static_cast<ptrdiff_t>(y) * stride);
    uint8_t* out = twin->pixels + static_cast<ptrdiff_t>(y) * twin->rowBytes;
    for (int x = 0; x < width; ++x) {
      // Alpha is dropped and the premultiplied channels are taken as they are, as if over black:
      // half-transparent red, 0x80800000, reads as red 0x80.
      const CColor color(static_cast<uint8_t>(row[x] >> 16), static_cast<uint8_t>(row[x] >> 8),
                         static_cast<uint8_t>(row[x]));
      if (twin->depth == 8)
        out[x] = CDIB8MonoIterator::MakePen(color);
      else
        reinterpret_cast<uint16_t*>(out)[x] = CDIB16BGRIterator::MakePen(color);
    }
  }
}

}  // namespace Vexlo::Graphics
