/*
 * Draws lines, fills, images and bitmaps with cairo. Shape and image calls end in StrokeSegment,
 * FillRectangle, PaintPart or PaintStretched, which do nothing without a context and bracket their
 * cairo calls with CNativeDrawing for contexts that have a pixel twin. m_source records whether
 * cairo's current source is the pen, the fill or something else, so code that replaces the source
 * must either reset m_source or put the old source back. Saves are counted for the current context
 * only, while saved colours outlive a change of context.
 */
#include "Vexlo/Graphics/DrawSurface.h"

#include <algorithm>

#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/BitmapSurface.h"
#include "Vexlo/Graphics/IFont.h"
#include "Vexlo/Graphics/IImage.h"
#include "Vexlo/Graphics/ImagePlatform.h"
#include "Vexlo/Graphics/NumericCasts.h"

namespace Vexlo::Graphics {

namespace {

void SetSourceColor(cairo_t* context, const CColor& color) {
  cairo_set_source_rgb(context, ChannelToUnit(color.red), ChannelToUnit(color.green),
                       ChannelToUnit(color.blue));
}

double AlphaToUnit(int alpha) { return std::clamp(alpha, 0, 255) * (1.0 / 255.0); }

}  // namespace

// Declare it before the first cairo drawing call of an operation and let it live past the last
// one; the copy back in the destructor then also happens on an early return. Without a twin both
// ends do nothing.
CDrawSurface::CNativeDrawing::CNativeDrawing(CDrawSurface& surface) : m_twin(surface.m_twin) {
  if (m_twin != nullptr)
    UploadPixelTwin(m_twin);
}

CDrawSurface::CNativeDrawing::~CNativeDrawing() {
  if (m_twin != nullptr)
    DownloadPixelTwin(m_twin);
}

CDrawSurface::CDrawSurface(NativeContext context) {
  m_saved.reserve(8);
  SetNativeContext(context);
}

CDrawSurface::~CDrawSurface() {
  DropAdapter();
  Release(m_context);
  delete m_font;
}

// The adapter goes first, since it refers to the context about to be released. The cairo saves
// belonged to the old context, so their count restarts at 0; the saved colours stay, and
// RestoreState can still pop them.
void CDrawSurface::SetNativeContext(NativeContext context) {
  DropAdapter();
  Release(m_context);
  m_context = context;
  m_twin = GetPixelTwin(context);
  m_cairoSaves = 0;
  m_source = ESource::kOther;
}

void CDrawSurface::DropAdapter() {
  if (m_adapter == nullptr)
    return;
  m_adapter->ReleaseContext();
  delete m_adapter;
  m_adapter = nullptr;
}

// Sets cairo's source only when it is not the pen already, so a run of strokes sets it once.
// SetPenColor resets m_source when the pen is loaded, which makes the next call here pick up the
// new colour.
void CDrawSurface::UsePen() {
  if (m_source != ESource::kPen) {
    SetSourceColor(m_context, m_pen);
    m_source = ESource::kPen;
  }
}

void CDrawSurface::UseFill() {
  if (m_source != ESource::kFill) {
    SetSourceColor(m_context, m_fill);
    m_source = ESource::kFill;
  }
}

void CDrawSurface::SetPenColor(const CColor& color) {
  m_pen = color;
  if (m_source == ESource::kPen)
    m_source = ESource::kOther;
}

void CDrawSurface::SetPenWidth(int) {}

void CDrawSurface::SetFillColor(const CColor& color) {
  m_fill = color;
  if (m_source == ESource::kFill)
    m_source = ESource::kOther;
}

void CDrawSurface::StrokeSegment(double x1, double y1, double x2, double y2) {
  if (m_context == nullptr)
    return;
  CNativeDrawing drawing(*this);
  UsePen();
  // A path left on the context would be stroked along with this segment; cairo_save and
  // cairo_restore do not cover the path.
  cairo_new_path(m_context);
  cairo_set_line_width(m_context, 1.0);
  cairo_move_to(m_context, x1, y1);
  cairo_line_to(m_context, x2, y2);
  cairo_stroke(m_context);
}

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  // The half pixel puts a stroke of width 1 on pixel centres: without scaling, a horizontal line
  // at y = 3 runs at 3.5 and covers 3 to 4, one full row instead of two half-covered ones.
  StrokeSegment(from.x + 0.5, from.y + 0.5, to.x + 0.5, to.y + 0.5);
}

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count) {
  for (int i = 0; i + 1 < count; ++i)
    DrawLine(points[i], points[i + 1]);
}

// Half a pixel's run through the cell's centre row, as the platform this
// surface first drew on did.
void CDrawSurface::DrawPoint(const Core::C2DPoint& point) {
  StrokeSegment(point.x + 1.0, point.y + 0.5, point.x + 0.5, point.y + 0.5);
}

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count) {
  for (int i = 0; i < count; ++i)
    DrawPoint(points[i]);
}

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& r) {
  if (r.size.width <= 0 || r.size.height <= 0)
    return;
  const Core::C2DPoint topLeft = r.origin;
  // Corners name the last pixel inside, hence the - 1: origin (10, 20) with size 5 x 4 gives (14,
  // 20), (14, 23) and (10, 23).
  const Core::C2DPoint topRight(r.origin.x + r.size.width - 1, r.origin.y);
  const Core::C2DPoint bottomRight(topRight.x, r.origin.y + r.size.height - 1);
  const Core::C2DPoint bottomLeft(r.origin.x, bottomRight.y);
  // DrawLine is virtual, so on a TDIBSurface these edges go to the software rasteriser.
  DrawLine(topLeft, topRight);
  DrawLine(topRight, bottomRight);
  DrawLine(bottomRight, bottomLeft);
  DrawLine(bottomLeft, topLeft);
}

void CDrawSurface::DrawLine(const Core::C2DFloatPair& from, const Core::C2DFloatPair& to) {
  StrokeSegment(static_cast<double>(from.x) + 0.5, static_cast<double>(from.y) + 0.5,
                static_cast<double>(to.x) + 0.5, static_cast<double>(to.y) + 0.5);
}

void CDrawSurface::DrawPolyline(const Core::C2DFloatPair* points, int count) {
  for (int i = 0; i + 1 < count; ++i)
    DrawLine(points[i], points[i + 1]);
}

void CDrawSurface::DrawPoint(const Core::C2DFloatPair& point) {
  const double x = point.x;
  const double y = point.y;
  StrokeSegment(x + 1.0, y + 0.5, x + 0.5, y + 0.5);
}

void CDrawSurface::DrawPoints(const Core::C2DFloatPair* points, int count) {
  for (int i = 0; i < count; ++i)
    DrawPoint(points[i]);
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& r) {
  if (m_context == nullptr)
    return;
  CNativeDrawing drawing(*this);
  UseFill();
  cairo_new_path(m_context);
  // Fills need no half-pixel shift, as integer edges already lie on pixel borders: without a
  // transform, x 10 and width 5 fill columns 10 to 14.
  cairo_rectangle(m_context, r.origin.x, r.origin.y, r.size.width, r.size.height);
  cairo_fill(m_context);
}

// The source is placed so that its part lands on the destination and only
// the part's cells are filled: no sub-image is made per call, and pixels
// beside the part are never read.
void CDrawSurface::PaintPart(NativeImage image, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size,
                             int alpha) {
  if (m_context == nullptr || image == nullptr || size.width <= 0 || size.height <= 0)
    return;
  const Core::C2DRectangle part = Core::C2DRectangle(source, size).GetIntersection(
      Core::C2DRectangle(Core::C2DPoint(), GetImageSize(image)));
  if (part.size.width <= 0 || part.size.height <= 0)
    return;
  CNativeDrawing drawing(*this);
  // The offset comes from the requested source, not from the cut part, so what remains keeps its
  // place: source x -4, destination x 10 and width 10 leave a part at x 0 of width 6, and dx = 14
  // paints it from 14 to 20.
  const double dx = static_cast<double>(destination.x) - source.x;
  const double dy = static_cast<double>(destination.y) - source.y;
  cairo_new_path(m_context);
  if (alpha >= 255) {
    cairo_set_source_surface(m_context, image, dx, dy);
    m_source = ESource::kOther;
    cairo_rectangle(m_context, part.origin.x + dx, part.origin.y + dy, part.size.width,
                    part.size.height);
    cairo_fill(m_context);
    return;
  }
  cairo_save(m_context);  // brings the previous source back
  cairo_set_source_surface(m_context, image, dx, dy);
  cairo_rectangle(m_context, part.origin.x + dx, part.origin.y + dy, part.size.width,
                  part.size.height);
  // cairo_paint_with_alpha covers the whole clip, so the clip is what limits it to the part. The
  // restore removes this clip and brings the old source back, which is why m_source stays
  // untouched on this path.
  cairo_clip(m_context);
  cairo_paint_with_alpha(m_context, AlphaToUnit(alpha));
  cairo_restore(m_context);
}

// A scaled part is a view of its own, padded at its edges, so that filtering
// never blends in the pixels beside it (the next frame of a film strip).
void CDrawSurface::PaintStretched(NativeImage image, const Core::C2DRectangle& source,
                                  const Core::C2DRectangle& destination, bool blocks) {
  if (m_context == nullptr || image == nullptr || destination.size.width <= 0 ||
      destination.size.height <= 0)
    return;
  NativeImage part = GetSubImage(image, source.origin, source.size);
  if (part == nullptr)
    return;
  const Core::C2DSize partSize = GetImageSize(part);
  CNativeDrawing drawing(*this);
  cairo_new_path(m_context);
  cairo_save(m_context);
  cairo_translate(m_context, destination.origin.x, destination.origin.y);
  // The scale uses the size of the view actually obtained: a 20 x 20 view into 50 x 10 scales by
  // 2.5 and 0.5.
  cairo_scale(m_context, static_cast<double>(destination.size.width) / partSize.width,
              static_cast<double>(destination.size.height) / partSize.height);
  cairo_set_source_surface(m_context, part, 0, 0);
  // Extend and filter belong to the pattern that cairo_set_source_surface has just created, so
  // they must be set after it.
  cairo_pattern_set_extend(cairo_get_source(m_context), CAIRO_EXTEND_PAD);
  if (blocks)
    cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_NEAREST);
  cairo_rectangle(m_context, 0, 0, partSize.width, partSize.height);
  cairo_fill(m_context);
  cairo_restore(m_context);
  Release(part);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size) {
  PaintPart(image.GetNativeImage(), source, destination, size, 255);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size,
                             int alpha) {
  PaintPart(image.GetNativeImage(), source, destination, size, std::clamp(alpha, 0, 255));
}

void CDrawSurface::StretchImage(const IImage& image, const Core::C2DRectangle& source,
                                const Core::C2DRectangle& destination) {
  PaintStretched(image.GetNativeImage(), source, destination);
}

// An unusable context gives null, which PaintPart and PaintStretched take as nothing to draw.
// Where there is a twin, it is refilled from the bitmap's own buffer, because the twin is what
// cairo reads. cairo_get_target adds no reference, so callers must not release the result.
NativeImage CDrawSurface::BitmapSource(const IBitmap& bitmap) {
  NativeContext context = bitmap.GetNativeContext();
  if (context == nullptr || cairo_status(context) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  // Its pixels may have been written directly since cairo last saw them.
  if (CPixelTwin* twin = GetPixelTwin(context))
    UploadPixelTwin(twin);
  else
    MarkContextBitmapDirty(context);
  return cairo_get_target(context);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                              const Core::C2DPoint& destination, const Core::C2DSize& size) {
  PaintPart(BitmapSource(bitmap), source, destination, size, 255);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                              const Core::C2DPoint& destination, const Core::C2DSize& size,
                              int alpha) {
  PaintPart(BitmapSource(bitmap), source, destination, size, std::clamp(alpha, 0, 255));
}

void CDrawSurface::StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                 const Core::C2DRectangle& destination) {
  // The last argument keeps source pixels as hard blocks; StretchImage and StretchLayer stay with
  // cairo's default filter.
  PaintStretched(BitmapSource(bitmap), source, destination, true);
}

void CDrawSurface::DrawLayer(const IImage& layer, const Core::C2DPoint& destination) {
  PaintPart(layer.GetNativeImage(), Core::C2DPoint(), destination, layer.GetSize(), 255);
}

void CDrawSurface::DrawLayer(const IImage& layer, const Core::C2DPoint& destination, int alpha) {
  PaintPart(layer.GetNativeImage(), Core::C2DPoint(), destination, layer.GetSize(),
            std::clamp(alpha, 0, 255));
}

void CDrawSurface::StretchLayer(const IImage& layer, const Core::C2DRectangle& destination) {
  PaintStretched(layer.GetNativeImage(), Core::C2DRectangle(Core::C2DPoint(), layer.GetSize()),
                 destination);
}

void CDrawSurface::Translate(const Core::C2DVector& by) {
  if (m_context != nullptr)
    cairo_translate(m_context, by.x, by.y);
}

Core::C2DVector CDrawSurface::GetOrigin() {
  if (m_context == nullptr)
    return {};
  cairo_matrix_t matrix;
  cairo_get_matrix(m_context, &matrix);
  // The sign is opposite to that of CBitmapSurface::GetOrigin: after Translate(10, 5) on an
  // untransformed context this gives (-10, -5).
  return Core::C2DVector(-TruncToInt(matrix.x0 + 0.5), -TruncToInt(matrix.y0 + 0.5));
}

Core::C2DRectangle CDrawSurface::GetClipRect() {
  if (m_context == nullptr)
    return {};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // cairo reports the clip in user space, so a translation shifts the result the other way;
  // TDIBSurface::Begin adds the origin back.
  cairo_clip_extents(m_context, &x1, &y1, &x2, &y2);
  return Core::C2DRectangle(TruncToInt(x1), TruncToInt(y1), TruncToInt(x2 - x1 + 0.5),
                            TruncToInt(y2 - y1 + 0.5));
}

void CDrawSurface::ClipToRect(const Core::C2DRectangle& r) {
  if (m_context == nullptr)
    return;
  cairo_new_path(m_context);
  cairo_rectangle(m_context, r.origin.x, r.origin.y, r.size.width, r.size.height);
  // cairo_clip intersects with the clip in force, so repeated calls can only shrink it; a wider
  // one comes back through RestoreState.
  cairo_clip(m_context);
}

void CDrawSurface::SaveState() {
  if (m_context != nullptr) {
    cairo_save(m_context);
    ++m_cairoSaves;
  }
  // Colours are pushed even without a context, so this stack can be deeper than m_cairoSaves. Font
  // and transparency are not saved.
  m_saved.push_back(CSavedColors{m_pen, m_fill});
}

// cairo treats a restore without a save as an error that disables the
// context for good, so only this surface's own saves are restored.
void CDrawSurface::RestoreState() {
  // A count above 0 implies a context, because it grows only with one and is cleared whenever the
  // context is replaced or detached.
  if (m_cairoSaves > 0) {
    cairo_restore(m_context);
    --m_cairoSaves;
    m_source = ESource::kOther;
  }
  if (!m_saved.empty()) {
    m_pen = m_saved.back().pen;
    m_fill = m_saved.back().fill;
    m_saved.pop_back();
    m_source = ESource::kOther;
  }
}

IBitmap* CDrawSurface::GetBitmap() {
  if (GetContextBitmapData(m_context) == nullptr)
    return nullptr;
  if (m_adapter == nullptr) {
    // Made on first request and owned by the surface; the pointer is good until the context is
    // replaced or detached or the surface is destroyed.
    m_adapter = new CBitmapAdapter(m_context);
  } else if (m_adapter->GetNativeContext() != m_context) {
    m_adapter->ReleaseContext();
    m_adapter->SetContext(m_context);
  }
  return m_adapter;
}

// The surface's reference passes to the caller, so nothing is released here. Later cairo drawing
// finds a null context and does nothing, while the pen, fill and font stay.
NativeContext CDrawSurface::DetachNativeContext() {
  NativeContext context = m_context;
  DropAdapter();
  m_context = nullptr;
  m_twin = nullptr;
  m_cairoSaves = 0;
  return context;
}

void CDrawSurface::SetFont(const IFont& font) {
  font.GetNativeFont();  // a stale native font is rebuilt on the caller's object
  delete m_font;
  m_font = font.Clone();
}

IDrawSurface* GetDrawSurface(NativeContext context) {
  if (context == nullptr)
    return nullptr;
  // A bitmap depth other than 8, 16, 24 or 32 ends as a plain CBitmapSurface, whose lines cairo
  // draws.
  if (AsBitmapContext(context) != nullptr)
    return CreateBitmapSurface(context);
  return new CDrawSurface(context);
}

}  // namespace Vexlo::Graphics
