#pragma once
// Image files. Only PNG decodes: other formats give null.

#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// The largest PNG width and height read; larger files give null.
constexpr int kMaxPNGExtent = 16384;

// A file by its extension: ".png" (any case) through ReadPNGFile, anything
// else through LoadPlatformImageFile. The image is owned by the caller; null
// for a null or empty path or a file that cannot be read. hasAlpha, when
// given, tells whether any pixel is not opaque.
NativeImage LoadImageFile(const char* path, bool* hasAlpha = nullptr);

// A 32-bit premultiplied bitmap context of the PNG file, owned by the
// caller; null for a missing, truncated, corrupt or too large file.
NativeContext ReadPNGFile(const char* path, bool* hasAlpha = nullptr);

// The decoder for files of other extensions: it knows PNG by its signature
// and nothing else.
NativeImage LoadPlatformImageFile(const char* path, bool* hasAlpha = nullptr);

}  // namespace Vexlo::Graphics
