#pragma once

#include <vector>

#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::Graphics {

class CBitmapAdapter;
class CPixelTwin;

// The cairo drawing surface. It owns one reference to its context. cairo has
// one source where the surface has a pen and a fill colour, so both colours
// live here and are set as the source of each operation that uses them.
class CDrawSurface : public virtual IAdaptedDrawSurface {
public:
  // Takes over the caller's reference to the context.
  explicit CDrawSurface(NativeContext context);
  ~CDrawSurface() override;
  CDrawSurface(const CDrawSurface&) = delete;
  CDrawSurface& operator=(const CDrawSurface&) = delete;

  NativeContext GetNativeContext() const override { return m_context; }
  void SetPenColor(const CColor& color) override;
  void SetPenWidth(int width) override;
  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DPoint& point) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  void DrawRectangle(const Core::C2DRectangle& rectangle) override;
  void DrawLine(const Core::C2DFloatPair& from, const Core::C2DFloatPair& to) override;
  void DrawPolyline(const Core::C2DFloatPair* points, int count) override;
  void DrawPoint(const Core::C2DFloatPair& point) override;
  void DrawPoints(const Core::C2DFloatPair* points, int count) override;
  void SetFillColor(const CColor& color) override;
  void FillRectangle(const Core::C2DRectangle& rectangle) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size) override;
  void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size, int alpha) override;
  void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination) override;
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                  const Core::C2DPoint& destination, const Core::C2DSize& size) override;
  void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                  const Core::C2DPoint& destination, const Core::C2DSize& size, int alpha) override;
  void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                     const Core::C2DRectangle& destination) override;
  void DrawLayer(const IImage& layer, const Core::C2DPoint& destination) override;
  void DrawLayer(const IImage& layer, const Core::C2DPoint& destination, int alpha) override;
  void StretchLayer(const IImage& layer, const Core::C2DRectangle& destination) override;
  void DrawText(const char* text, const Core::C2DPoint& topLeft) override;
  void DrawText(const char* text, const Core::C2DRectangle& box, const CTextFormat& format) override;
  void SetFont(const IFont& font) override;
  void SetTransparent(bool transparent) override { m_transparent = transparent; }
  Core::C2DSize GetTextSize(const char* text) override;
  Core::C2DSize GetTextSize(const char* text, const CTextFormat& format) override;
  void Translate(const Core::C2DVector& by) override;
  Core::C2DVector GetOrigin() override;
  Core::C2DRectangle GetClipRect() override;
  void ClipToRect(const Core::C2DRectangle& rectangle) override;
  void SaveState() override;
  void RestoreState() override;
  IBitmap* GetBitmap() override;
  NativeContext DetachNativeContext() override;

  // One line's extent: (ceil(advance), ceil(ascent + descent)); (0, 0) for
  // null or invalid UTF-8 text, or without a font.
  virtual Core::C2DSize GetTextLineExtent(const char* text);

  const CColor& GetPenColor() const { return m_pen; }
  const CColor& GetFillColor() const { return m_fill; }
  const IFont* GetFont() const { return m_font; }

protected:
  // Replaces the context: the old one is released, the new one taken over.
  void SetNativeContext(NativeContext context);

  // Brackets cairo drawing on a grey or 16-bit bitmap, whose own pixels are
  // copied into cairo's twin before and back after.
  class CNativeDrawing {
  public:
    explicit CNativeDrawing(CDrawSurface& surface);
    ~CNativeDrawing();
    CNativeDrawing(const CNativeDrawing&) = delete;
    CNativeDrawing& operator=(const CNativeDrawing&) = delete;

  private:
    CPixelTwin* m_twin;
  };

private:
  enum class ESource { kOther, kPen, kFill };
  struct CSavedColors {
    CColor pen;
    CColor fill;
  };

  void UsePen();
  void UseFill();
  void StrokeSegment(double x1, double y1, double x2, double y2);
  // The part of a platform image, unscaled, at destination.
  void PaintPart(NativeImage image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                 const Core::C2DSize& size, int alpha);
  // The part of a platform image scaled into the destination, smoothly or
  // as blocks of its pixels.
  void PaintStretched(NativeImage image, const Core::C2DRectangle& source,
                      const Core::C2DRectangle& destination, bool blocks = false);
  // The bitmap's pixels as a platform image, borrowed; null without any.
  static NativeImage BitmapSource(const IBitmap& bitmap);
  void DropAdapter();
  // Text: the native font and anti-aliasing set on the context, and one line
  // (with its underline) in the pen colour from its baseline.
  void SelectFont(NativeFont font, bool antiAlias);
  void ShowLine(NativeFont font, const char* text, double x, double baseline, double advance);

  NativeContext m_context = nullptr;
  CPixelTwin* m_twin = nullptr;
  int m_cairoSaves = 0;  // saves made on the current context
  CBitmapAdapter* m_adapter = nullptr;
  std::vector<CSavedColors> m_saved;
  CColor m_pen;
  CColor m_fill;
  IFont* m_font = nullptr;
  bool m_transparent = true;
  ESource m_source = ESource::kOther;
};

// A surface for the context, owned by the caller, which hands over its
// reference: a software raster surface for a bitmap context, else a cairo
// surface; null for null.
IDrawSurface* GetDrawSurface(NativeContext context);

}  // namespace Vexlo::Graphics
