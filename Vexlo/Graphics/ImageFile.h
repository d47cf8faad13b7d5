#pragma once
// Image files: PNG through our own reader on libpng, every other format
// through the platform decoder (gdk-pixbuf: JPEG, GIF, BMP, TIFF and
// whatever loaders are installed).

#include <cstdint>

#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// The most pixels an image file may hold (1 GiB of 32-bit pixels), and the
// longest side (the widest surface that draws). Larger files give null, and
// are refused from their header, before any pixel is allocated.
constexpr int64_t kMaxImagePixels = int64_t{1} << 28;
constexpr int kMaxImageSide = 32767;

// True when an image of that size may be decoded.
bool IsImageSizeAllowed(int64_t width, int64_t height);

// A file by its extension: ".png" (any case) through ReadPNGFile, anything
// else through LoadPlatformImageFile. The image is owned by the caller; null
// for a null or empty path or a file that cannot be read. hasAlpha, when
// given, tells whether any pixel is not opaque.
NativeImage LoadImageFile(const char* path, bool* hasAlpha = nullptr);

// A 32-bit premultiplied bitmap context of the PNG file, owned by the
// caller; null for a missing, truncated, corrupt or too large file.
NativeContext ReadPNGFile(const char* path, bool* hasAlpha = nullptr);

// The decoder for files of other extensions (gdk-pixbuf), into the same
// 32-bit premultiplied pixels; null for a file it cannot read or one too
// large. hasAlpha tells whether any pixel is not opaque.
NativeImage LoadPlatformImageFile(const char* path, bool* hasAlpha = nullptr);

}  // namespace Vexlo::Graphics
