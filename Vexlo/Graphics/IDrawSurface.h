#pragma once
// The one drawing interface of the user interface: every drawable, widget,
// skin element and text drawer paints through it.
//
// The origin is the top-left corner, y grows downward, integer coordinates
// name pixel cells. Lines and points are one pixel wide and pass through
// pixel centres; a rectangle (x, y, w, h) covers columns x..x+w-1 and rows
// y..y+h-1. Colours are opaque; alpha arguments run 0..255.

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/PlatformTypes.h"
#include "Vexlo/Graphics/TextFormat.h"

namespace Vexlo::Graphics {

class IBitmap;
class IFont;
class IImage;

class IDrawSurface {
public:
  virtual NativeContext GetNativeContext() const = 0;

  // The pen draws lines, points, outlines and text.
  virtual void SetPenColor(const CColor& color) = 0;
  // Lines are always one pixel wide; kept for callers that set it.
  virtual void SetPenWidth(int width) = 0;
  virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
  // Segments between consecutive points; fewer than two draw nothing.
  virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
  virtual void DrawPoint(const Core::C2DPoint& point) = 0;
  virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
  // The outline through the outermost cells; an empty extent draws nothing.
  virtual void DrawRectangle(const Core::C2DRectangle& rectangle) = 0;
  // Float forms: anti-aliased on bitmaps.
  virtual void DrawLine(const Core::C2DFloatPair& from, const Core::C2DFloatPair& to) = 0;
  virtual void DrawPolyline(const Core::C2DFloatPair* points, int count) = 0;
  virtual void DrawPoint(const Core::C2DFloatPair& point) = 0;
  virtual void DrawPoints(const Core::C2DFloatPair* points, int count) = 0;

  virtual void SetFillColor(const CColor& color) = 0;
  virtual void FillRectangle(const Core::C2DRectangle& rectangle) = 0;

  // The part (source origin, size) of the image, unscaled, at destination.
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& source,
                         const Core::C2DPoint& destination, const Core::C2DSize& size) = 0;
  virtual void DrawImage(const IImage& image, const Core::C2DPoint& source,
                         const Core::C2DPoint& destination, const Core::C2DSize& size,
                         int alpha) = 0;
  virtual void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) = 0;
  virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                          const Core::C2DPoint& destination, const Core::C2DSize& size) = 0;
  virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                          const Core::C2DPoint& destination, const Core::C2DSize& size,
                          int alpha) = 0;
  // A bitmap is data drawn cell by cell (colour strips, colour maps): each
  // of its pixels is stretched into a block of one colour, never blended
  // with its neighbours as stretched images are.
  virtual void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) = 0;
  // A layer is any image drawn whole: at its own size, or into a rectangle.
  virtual void DrawLayer(const IImage& layer, const Core::C2DPoint& destination) = 0;
  virtual void DrawLayer(const IImage& layer, const Core::C2DPoint& destination, int alpha) = 0;
  virtual void StretchLayer(const IImage& layer, const Core::C2DRectangle& destination) = 0;

  // One line of UTF-8 text in the pen colour, its top-left corner at the
  // point. Invalid UTF-8, or no font, draws nothing.
  virtual void DrawText(const char* text, const Core::C2DPoint& topLeft) = 0;
  // One line aligned in the box and turned by the font's angle; a format
  // without the single-line flag draws nothing.
  virtual void DrawText(const char* text, const Core::C2DRectangle& box,
                        const CTextFormat& format) = 0;
  // The surface keeps a copy of the font.
  virtual void SetFont(const IFont& font) = 0;
  // When not transparent, text first fills its box with the fill colour.
  virtual void SetTransparent(bool transparent) = 0;
  virtual Core::C2DSize GetTextSize(const char* text) = 0;
  // (0, 0) for a format without the single-line flag.
  virtual Core::C2DSize GetTextSize(const char* text, const CTextFormat& format) = 0;

  virtual void Translate(const Core::C2DVector& by) = 0;
  virtual Core::C2DVector GetOrigin() = 0;
  virtual Core::C2DRectangle GetClipRect() = 0;
  virtual void ClipToRect(const Core::C2DRectangle& rectangle) = 0;
  // Saves clip, transform, colours and alpha; the font and the transparent
  // flag are not part of the saved state.
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;

  // The bitmap under the surface, owned by the surface; null when the
  // context draws on no bitmap (a window).
  virtual IBitmap* GetBitmap() = 0;

  virtual ~IDrawSurface() = default;
};

// A surface whose context a caller can take back before deleting it.
class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
  // Hands the context to the caller, who then owns it; the surface is left
  // without one and draws nothing.
  virtual NativeContext DetachNativeContext() = 0;
};

}  // namespace Vexlo::Graphics
