#pragma once
// The four pixel layouts of bitmaps, shared by pixel access and the software
// rasteriser. Each layout names its memory unit, its row stride and how a
// colour is read, written, and blended in with a coverage of 0..255. A pixel
// (x, y) lives at unit x + y * stride (byte x * 3 + y * stride for 24 bits).

#include <cstdint>

#include "Vexlo/Graphics/Color.h"

namespace Vexlo::Graphics {

namespace Detail {
// c + floor(coverage * (target - c) / 256), exact for negative differences.
inline int BlendChannel(int c, int target, int coverage) {
  return c + ((coverage * (target - c)) >> 8);
}
inline uint32_t Pack(int red, int green, int blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue) << 16;
}
}  // namespace Detail

// One grey byte per pixel; rows rounded up to 4 bytes.
struct CDIB8MonoIterator {
  using Unit = uint8_t;
  using Pen = uint8_t;
  static constexpr int kBitsPerPixel = 8;

  static int Stride(int width) { return ((width * 8 + 31) >> 3) & ~3; }
  static int RowBytes(int width) { return Stride(width); }
  static Unit* At(Unit* data, int stride, int x, int y) { return data + x + y * stride; }

  static Pen MakePen(const CColor& c) {
    return static_cast<Pen>((c.red + 2 * c.green + c.blue) >> 2);
  }
  static uint32_t Read(const Unit* p) { return Detail::Pack(*p, *p, *p); }
  static void Write(Unit* p, Pen pen) { *p = pen; }
  static void Blend(Unit* p, Pen pen, int coverage) {
    *p = static_cast<Unit>(Detail::BlendChannel(*p, pen, coverage));
  }
};

// One little-endian word per pixel: 0rrrrrgggggbbbbb; rows of an even number
// of words.
struct CDIB16BGRIterator {
  using Unit = uint16_t;
  using Pen = uint16_t;
  static constexpr int kBitsPerPixel = 16;

  static int Stride(int width) { return width + (width & 1); }
  static int RowBytes(int width) { return Stride(width) * 2; }
  static Unit* At(Unit* data, int stride, int x, int y) { return data + x + y * stride; }

  static Pen MakePen(const CColor& c) {
    return static_cast<Pen>(((c.red << 7) & 0x7c00) | ((c.green << 2) & 0x3e0) | (c.blue >> 3));
  }
  static uint32_t Read(const Unit* p) {
    return Detail::Pack(((*p >> 10) & 0x1f) << 3, ((*p >> 5) & 0x1f) << 3, (*p & 0x1f) << 3);
  }
  static void Write(Unit* p, Pen pen) { *p = pen; }
  static void Blend(Unit* p, Pen pen, int coverage) {
    const int r = Detail::BlendChannel((*p >> 10) & 0x1f, (pen >> 10) & 0x1f, coverage);
    const int g = Detail::BlendChannel((*p >> 5) & 0x1f, (pen >> 5) & 0x1f, coverage);
    const int b = Detail::BlendChannel(*p & 0x1f, pen & 0x1f, coverage);
    *p = static_cast<Unit>(r << 10 | g << 5 | b);
  }
};

// Three bytes per pixel, blue, green, red; rows rounded up to 4 bytes.
struct CDIB24BGRIterator {
  using Unit = uint8_t;
  struct Pen {
    uint8_t blue, green, red;
  };
  static constexpr int kBitsPerPixel = 24;

  static int Stride(int width) { return ((width * 24 + 31) >> 3) & ~3; }
  static int RowBytes(int width) { return Stride(width); }
  static Unit* At(Unit* data, int stride, int x, int y) { return data + x * 3 + y * stride; }

  static Pen MakePen(const CColor& c) { return Pen{c.blue, c.green, c.red}; }
  static uint32_t Read(const Unit* p) { return Detail::Pack(p[2], p[1], p[0]); }
  static void Write(Unit* p, Pen pen) {
    p[0] = pen.blue;
    p[1] = pen.green;
    p[2] = pen.red;
  }
  static void Blend(Unit* p, Pen pen, int coverage) {
    p[0] = static_cast<uint8_t>(Detail::BlendChannel(p[0], pen.blue, coverage));
    p[1] = static_cast<uint8_t>(Detail::BlendChannel(p[1], pen.green, coverage));
    p[2] = static_cast<uint8_t>(Detail::BlendChannel(p[2], pen.red, coverage));
  }
};

// One native 32-bit word per pixel: alpha, red, green, blue from the top
// byte down (bytes blue, green, red, alpha in memory), premultiplied. Reads
// answer the stored channels; writes are opaque.
struct CDIB32BGRIterator {
  using Unit = uint32_t;
  using Pen = uint32_t;
  static constexpr int kBitsPerPixel = 32;

  static int Stride(int width) { return width; }
  static int RowBytes(int width) { return width * 4; }
  static Unit* At(Unit* data, int stride, int x, int y) { return data + x + y * stride; }

  static Pen MakePen(const CColor& c) {
    return 0xff000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 |
           c.blue;
  }
  static uint32_t Read(const Unit* p) { return Detail::Pack(*p >> 16 & 0xff, *p >> 8 & 0xff, *p & 0xff); }
  static void Write(Unit* p, Pen pen) { *p = pen; }
  static void Blend(Unit* p, Pen pen, int coverage) {
    const uint32_t v = *p;
    const int a = static_cast<int>(v >> 24);
    const int r = Detail::BlendChannel(v >> 16 & 0xff, pen >> 16 & 0xff, coverage);
    const int g = Detail::BlendChannel(v >> 8 & 0xff, pen >> 8 & 0xff, coverage);
    const int b = Detail::BlendChannel(v & 0xff, pen & 0xff, coverage);
    const int alpha = coverage + (((255 - coverage) * a) >> 8);
    *p = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(r) << 16 |
         static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
  }
};

}  // namespace Vexlo::Graphics
