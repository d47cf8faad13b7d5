#pragma once
// Pixel helpers shared by the graphics tests: tests check pixels, never
// golden images.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/IDrawSurface.h"

namespace GraphicsTesting {

using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

// The stored 32-bit word (alpha << 24 | red << 16 | green << 8 | blue) of a
// 32-bit bitmap.
inline uint32_t Word(const Vexlo::Graphics::IBitmap& bitmap, int x, int y) {
  const uint8_t* data = bitmap.GetData();
  const int rowBytes = Vexlo::Graphics::GetContextBitmapRowBytes(bitmap.GetNativeContext());
  uint32_t word;
  std::memcpy(&word, data + y * rowBytes + x * 4, 4);
  return word;
}

// The byte of an 8-bit grey bitmap.
inline uint8_t Grey(const Vexlo::Graphics::IBitmap& bitmap, int x, int y) {
  const int rowBytes = Vexlo::Graphics::GetContextBitmapRowBytes(bitmap.GetNativeContext());
  return bitmap.GetData()[y * rowBytes + x];
}

constexpr uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) {
  return 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Pixels whose word differs from the background, counted inside and outside
// a rectangle.
struct CInk {
  int inside = 0;
  int outside = 0;
  C2DRectangle bounds;  // of every differing pixel
};

inline CInk FindInk(const Vexlo::Graphics::IBitmap& bitmap, uint32_t background,
                    const C2DRectangle& area = C2DRectangle()) {
  CInk ink;
  const C2DSize size = bitmap.GetSize();
  int left = size.width, top = size.height, right = -1, bottom = -1;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      if (Word(bitmap, x, y) == background)
        continue;
      (area.Contains(C2DPoint(x, y)) ? ink.inside : ink.outside)++;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  if (right >= 0)
    ink.bounds = C2DRectangle(left, top, right - left + 1, bottom - top + 1);
  return ink;
}

// "x,y,w,h", for messages and comparisons.
inline std::string RectText(const C2DRectangle& r) {
  return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," +
         std::to_string(r.size.width) + "," + std::to_string(r.size.height);
}

template <class T>
using Owned = std::unique_ptr<T>;

// A 32-bit bitmap with its surface, filled with one opaque colour.
struct CCanvas {
  CCanvas(int width, int height, CColor background = CColor(255, 255, 255))
      : bitmap(C2DSize(width, height), 32), surface(bitmap.GetDrawSurface()) {
    surface->SetFillColor(background);
    surface->FillRectangle(C2DRectangle(0, 0, width, height));
  }
  uint32_t At(int x, int y) const { return Word(bitmap, x, y); }

  Vexlo::Graphics::CDIBBitmap bitmap;
  Owned<Vexlo::Graphics::IDrawSurface> surface;
};

}  // namespace GraphicsTesting
