#include "Vexlo/Graphics/ImageFile.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Graphics {

namespace {

// Everything the reader holds, kept in the caller's frame so that it is
// still known when libpng jumps back out of a failed read. No object with
// a destructor lives between the setjmp and the jump.
struct CPNGRead {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  NativeContext context = nullptr;
  png_bytep* rows = nullptr;
};

// Decodes into read->context; false on any libpng error.
bool Decode(CPNGRead* read) {
  if (setjmp(png_jmpbuf(read->png)) != 0)
    return false;
  png_init_io(read->png, read->file);
  png_set_user_limits(read->png, kMaxImageSide, kMaxImageSide);
  png_read_info(read->png, read->info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(read->png, read->info, &width, &height, &bitDepth, &colorType, nullptr, nullptr,
               nullptr);
  // Refused from the header, before anything of the image's size exists.
  if (!IsImageSizeAllowed(width, height))
    return false;

  // Every image becomes 8-bit red, green, blue, alpha.
  if (colorType == PNG_COLOR_TYPE_PALETTE)
    png_set_palette_to_rgb(read->png);
  const bool transparency = png_get_valid(read->png, read->info, PNG_INFO_tRNS) != 0;
  if (transparency)
    png_set_tRNS_to_alpha(read->png);
  if (bitDepth == 16)
    png_set_strip_16(read->png);
  if (bitDepth < 8)
    png_set_packing(read->png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(read->png);
  // Alpha stays last (and an opaque one is added last): the premultiplying
  // pass moves it, which saves libpng a pass of its own over every pixel.
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
    png_set_filler(read->png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(read->png);
  png_read_update_info(read->png, read->info);

  // The rows must be exactly what the bitmap holds before any is written.
  if (png_get_rowbytes(read->png, read->info) != static_cast<size_t>(width) * 4)
    return false;
  read->context = CreateBitmapContext(
      Core::C2DSize(static_cast<int32_t>(width), static_cast<int32_t>(height)), 32);
  if (read->context == nullptr ||
      GetContextBitmapRowBytes(read->context) != static_cast<int>(width) * 4)
    return false;
  read->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (read->rows == nullptr)
    return false;
  uint8_t* pixels = GetContextBitmapData(read->context);
  for (png_uint_32 y = 0; y < height; ++y)
    read->rows[y] = pixels + static_cast<size_t>(y) * width * 4;
  png_read_image(read->png, read->rows);
  png_read_end(read->png, nullptr);
  return true;
}

// floor(v / 255), exact for every product of two bytes.
inline uint32_t DivideBy255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// Bytes R, G, B, A in place into premultiplied native words (A << 24 |
// R * A / 255 << 16 | ...); true when any pixel is not opaque. Written as one
// pass over words so that it vectorises.
bool Premultiply(uint8_t* pixels, size_t count) {
  uint32_t opaque = 0xff;
  for (size_t i = 0; i < count; ++i) {
    uint32_t bytes;
    std::memcpy(&bytes, pixels + i * 4, 4);  // R, G, B, A in memory order
    const uint32_t a = bytes >> 24;
    const uint32_t r = DivideBy255((bytes & 0xff) * a);
    const uint32_t g = DivideBy255((bytes >> 8 & 0xff) * a);
    const uint32_t b = DivideBy255((bytes >> 16 & 0xff) * a);
    const uint32_t word = a << 24 | r << 16 | g << 8 | b;
    std::memcpy(pixels + i * 4, &word, 4);
    opaque &= a;
  }
  return opaque != 0xff;
}

// The pixbuf's 8-bit R, G, B (and A) samples as premultiplied native words
// in the context; true when any pixel is not opaque.
bool CopyPixbuf(const GdkPixbuf* pixbuf, NativeContext context) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != 0;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* source = gdk_pixbuf_read_pixels(pixbuf);
  uint8_t* target = GetContextBitmapData(context);
  const size_t rowBytes = static_cast<size_t>(GetContextBitmapRowBytes(context));
  bool translucent = false;
  for (int y = 0; y < height; ++y) {
    const guint8* in = source + static_cast<size_t>(y) * stride;
    uint8_t* out = target + static_cast<size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x, in += channels, out += 4) {
      const uint8_t rgba[4] = {in[0], in[1], in[2], alpha ? in[3] : uint8_t{0xff}};
      std::memcpy(out, rgba, 4);
    }
    translucent = Premultiply(target + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(width)) || translucent;
  }
  return translucent;
}

}  // namespace

bool IsImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

NativeContext ReadPNGFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr)
    *hasAlpha = false;
  if (path == nullptr || path[0] == 0)
    return nullptr;
  CPNGRead read;
  read.file = std::fopen(path, "rb");
  if (read.file == nullptr)
    return nullptr;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (read.png != nullptr)
    read.info = png_create_info_struct(read.png);
  const bool decoded = read.info != nullptr && Decode(&read);
  png_destroy_read_struct(read.png != nullptr ? &read.png : nullptr,
                          read.info != nullptr ? &read.info : nullptr, nullptr);
  std::free(read.rows);
  std::fclose(read.file);
  if (!decoded) {
    Release(read.context);
    return nullptr;
  }
  const Core::C2DSize size = GetBitmapContextSize(read.context);
  const bool translucent = Premultiply(GetContextBitmapData(read.context),
                                       static_cast<size_t>(size.width) * size.height);
  MarkContextBitmapDirty(read.context);
  if (hasAlpha != nullptr)
    *hasAlpha = translucent;
  return read.context;
}

NativeImage LoadImageFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr)
    *hasAlpha = false;
  if (path == nullptr || path[0] == 0)
    return nullptr;
  Core::CCharString extension(System::CFilePath(path).GetExtension(), true);
  extension.MakeLower();
  if (extension.IsEqualToText(".png")) {
    NativeContext context = ReadPNGFile(path, hasAlpha);
    return context != nullptr ? TakeImageFromBitmapContext(context) : nullptr;
  }
  return LoadPlatformImageFile(path, hasAlpha);
}

NativeImage LoadPlatformImageFile(const char* path, bool* hasAlpha) {
  if (hasAlpha != nullptr)
    *hasAlpha = false;
  if (path == nullptr || path[0] == 0)
    return nullptr;
  // The size from the header first: a file too large is never decoded.
  int width = 0, height = 0;
  if (gdk_pixbuf_get_file_info(path, &width, &height) == nullptr || !IsImageSizeAllowed(width, height))
    return nullptr;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path, &error);
  if (error != nullptr)
    g_error_free(error);
  if (pixbuf == nullptr)
    return nullptr;
  NativeContext context = nullptr;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
      channels == (gdk_pixbuf_get_has_alpha(pixbuf) ? 4 : 3) &&
      IsImageSizeAllowed(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf)))
    context = CreateBitmapContext(
        Core::C2DSize(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf)), 32);
  bool translucent = false;
  if (context != nullptr) {
    translucent = CopyPixbuf(pixbuf, context);
    MarkContextBitmapDirty(context);
  }
  g_object_unref(pixbuf);
  if (context == nullptr)
    return nullptr;
  if (hasAlpha != nullptr)
    *hasAlpha = translucent;
  return TakeImageFromBitmapContext(context);
}

}  // namespace Vexlo::Graphics
