// The drawable that paints a light widget and its children: straight onto
// the surface when opaque, through a 32-bit buffer composited with the
// widget's alpha when translucent or always buffered.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// The integer part of the opacity scaled to 0..255 and rounded, as the
// float product plus one half in double precision.
int AlphaOf(float opacity) {
  // Converting NaN to int is undefined, and std::clamp would let it through, so it counts as
  // invisible.
  if (std::isnan(opacity))
    return 0;
  // An opacity of 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The clamp keeps
  // the cast within the range of int.
  const double scaled = static_cast<double>(opacity * 255.0f) + 0.5;
  return static_cast<int>(std::clamp(scaled, -1.0, 1.0e6));
}

bool IsEmpty(const C2DRectangle& r) { return r.size.width <= 0 || r.size.height <= 0; }

// The sums are 64-bit because an origin plus a size may overflow int. Edges are half-open: a
// rectangle from x = 0 with width 10 does not overlap one starting at x = 10.
bool Overlap(const C2DRectangle& a, const C2DRectangle& b) {
  return !IsEmpty(a) && !IsEmpty(b) && int64_t{a.origin.x} < int64_t{b.origin.x} + b.size.width &&
         int64_t{b.origin.x} < int64_t{a.origin.x} + a.size.width &&
         int64_t{a.origin.y} < int64_t{b.origin.y} + b.size.height &&
         int64_t{b.origin.y} < int64_t{a.origin.y} + a.size.height;
}

}  // namespace

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& widget)
    : m_widget(widget), m_repaint(this, &CRecursiveGraphics::OnWidgetInvalidated) {
  widget.m_invalidateRect.AddListener(&m_repaint);
}

// The widget must still be alive here, as its event is used to remove the listener.
CLightWidget::CRecursiveGraphics::~CRecursiveGraphics() {
  m_widget.m_invalidateRect.RemoveListenerAll(&m_repaint);
  DeleteBuffer();
}

void CLightWidget::CRecursiveGraphics::DeleteBuffer() {
  delete m_buffer;
  m_buffer = nullptr;
}

void CLightWidget::CRecursiveGraphics::OnWidgetInvalidated(const C2DRectangle& rectangle) {
  // Marked before the listeners run, so a paint they start at once already refills the buffer.
  m_bufferStale = true;
  m_invalidate.Notify(rectangle);
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const { return m_widget.GetGraphics()->IsTransparent(); }

C2DSize CLightWidget::CRecursiveGraphics::GetSize() const { return m_widget.GetGraphics()->GetSize(); }

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent() const {
  return m_widget.GetGraphics()->GetSizeChangedEvent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const C2DSize& size) { m_widget.GetGraphics()->SetSize(size); }

bool CLightWidget::CRecursiveGraphics::HitTest(const C2DPoint& point) const {
  if (m_widget.GetGraphics()->HitTest(point))
    return true;
  for (ChildRecord* record : m_widget.m_children) {
    ILightWidget& child = *record->Get();
    const C2DPoint position = child.GetPosition();
    if (child.GetRecursiveGraphics()->HitTest(C2DPoint(point.x - position.x, point.y - position.y)))
      return true;
  }
  return false;
}

// The widget's own drawable comes first and the children follow in list order, each over the ones
// before it. Both region and surface are in this widget's coordinates.
void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region) const {
  m_widget.GetGraphics()->Draw(surface, &region);
  const C2DRectangle bounds = region.GetBounds();
  for (ChildRecord* record : m_widget.m_children) {
    ILightWidget& child = *record->Get();
    const C2DRectangle area = AreaOf(*record);
    // Most children lie outside a small repaint: skip them before copying
    // the region.
    if (!Overlap(bounds, area) || !child.IsVisible())
      continue;
    const C2DPoint position = area.origin;
    // Offset and Intersect change the region, so each child works on a copy. For a repaint of 40 x
    // 40 at (0, 0) and a child of 50 x 30 at (20, 10), the offset moves the part to (-20, -10) and
    // the intersection leaves 20 x 30 at (0, 0).
    std::unique_ptr<Graphics::ISimple2DRegion> part(region.Clone());
    part->Offset(C2DPoint(-position.x, -position.y));
    part->Intersect(C2DRectangle(C2DPoint(), area.size));
    // The bounds may overlap the child although the region itself misses it.
    if (part->IsEmpty())
      continue;
    surface.Translate(Core::C2DVector(position.x, position.y));
    child.GetRecursiveGraphics()->Draw(surface, part.get());
    // Undoes the shift, since the next child is placed from this widget's origin.
    surface.Translate(Core::C2DVector(-position.x, -position.y));
  }
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* region) const {
  if (!m_widget.IsVisible())
    return;
  const C2DSize size = GetSize();
  std::optional<Graphics::CSimple2DRegion> whole;
  const Graphics::ISimple2DRegion* work = region;
  // An always buffered widget fills its whole buffer, because a later paint may show another part
  // of it without drawing again. The caller's region still limits the clip and the area copied.
  if (region == nullptr || m_alwaysBuffered) {
    whole.emplace(C2DRectangle(C2DPoint(), size));
    work = &*whole;
  }
  surface.SaveState();
  surface.ClipToRect((region != nullptr ? region : work)->GetBounds());
  const int alpha = AlphaOf(m_widget.m_opacity);
  if (!m_alwaysBuffered && alpha == 255) {
    DrawContent(surface, *work);
  } else if (alpha > 0) {
    // A buffer of another size cannot be reused; the new one starts stale, so it is filled before
    // it is shown.
    if (m_buffer != nullptr && m_buffer->GetSize().IsDifferentFrom(size)) {
      delete m_buffer;
      m_buffer = nullptr;
    }
    if (m_buffer == nullptr) {
      m_bufferStale = true;
      m_buffer = new Graphics::CDIBBitmap(size, 32);
    }
    const bool transparent = m_widget.IsTransparent();
    // Unless always buffered, the buffer is refilled on every paint: it then holds just the region
    // last drawn, and only its memory is reused.
    if (m_bufferStale || !m_alwaysBuffered) {
      // Removes what an earlier paint left, which would otherwise show through the transparent
      // parts.
      if (transparent)
        m_buffer->Clear();
      if (Graphics::IDrawSurface* bufferSurface = m_buffer->GetDrawSurface()) {
        DrawContent(*bufferSurface, *work);
        delete bufferSurface;
        m_bufferStale = false;
      }
    }
    // A buffer without a surface stays stale: nothing of the subtree shows
    // until a later paint manages to fill it.
    if (!m_bufferStale) {
      // The buffer uses the widget's coordinates, so the same origin serves as source and
      // destination.
      C2DRectangle target(C2DPoint(), size);
      if (region != nullptr)
        target = region->GetIntersectionBounds(target);
      if (transparent)
        surface.DrawBitmap(*m_buffer, target.origin, target.origin, target.size, alpha);
      else
        surface.DrawBitmap(*m_buffer, target.origin, target.origin, target.size);
    }
  }
  surface.RestoreState();
}

}  // namespace Vexlo::GUI
