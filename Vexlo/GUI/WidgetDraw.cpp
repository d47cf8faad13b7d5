#include <cairo.h>

#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::GUI {

// The buffer covers only the area drawn, not the whole widget: a scrolled
// page may be many times the size of what shows of it, and every paint would
// otherwise clear and copy all of it. The buffer is kept for later paints
// whose area fits in it; moved to another area it starts blank again, as a
// new one would.
Graphics::CDIBBitmap* CWidget::GetBackBuffer(const Core::C2DRectangle& area) {
  if (area.size.width <= 0 || area.size.height <= 0)
    return nullptr;
  if (m_backBuffer != nullptr) {
    const Core::C2DSize held = m_backBuffer->GetSize();
    if (held.width < area.size.width || held.height < area.size.height) {
      delete m_backBuffer;
      m_backBuffer = nullptr;
    } else {
      const Core::C2DRectangle covered(m_backBufferOrigin, held);
      if (covered.GetIntersection(area).size.IsDifferentFrom(area.size)) {
        m_backBufferOrigin = area.origin;
        m_backBuffer->Clear();
      }
    }
  }
  if (m_backBuffer == nullptr) {
    m_backBuffer = new Graphics::CDIBBitmap(area.size, 24);
    m_backBufferOrigin = area.origin;
  }
  return m_backBuffer;
}

void CWidget::Draw(const CX11NativeEvent& message) {
  Graphics::I2DGraphics* graphics = GetGraphics();
  cairo_t* context = message.context;
  if (graphics == nullptr || context == nullptr) {
    CallDefaultProc(message);
    return;
  }
  cairo_save(context);
  Graphics::IDrawSurface* surface = Graphics::GetDrawSurface(cairo_reference(context));
  if (surface == nullptr) {
    cairo_restore(context);
    return;
  }
  Graphics::CSimple2DRegion region(message.region != nullptr
                                       ? cairo_region_copy(message.region)
                                       : cairo_region_create());
  if (message.region == nullptr)
    region.Union(message.rect);

  if (m_bufferingMode == kBufferingBackBuffer) {
    const Core::C2DRectangle area =
        region.GetBounds().GetIntersection(Core::C2DRectangle(Core::C2DPoint(), GetSize()));
    if (Graphics::CDIBBitmap* buffer = GetBackBuffer(area)) {
      if (IsTransparent())
        buffer->Clear();
      const Core::C2DPoint at = GetBackBufferOrigin();
      if (Graphics::IDrawSurface* bufferSurface = buffer->GetDrawSurface()) {
        // The surface draws through the buffer's own context, which outlives
        // this paint: the shift is undone before the next.
        bufferSurface->SaveState();
        bufferSurface->Translate(Core::C2DVector(-at.x, -at.y));
        graphics->Draw(*bufferSurface, &region);
        bufferSurface->RestoreState();
        delete bufferSurface;
      }
      for (int i = 0; i < region.GetRectangleCount(); ++i) {
        const Core::C2DRectangle r = region.GetRectangle(i).GetIntersection(area);
        const Core::C2DPoint from(r.origin.x - at.x, r.origin.y - at.y);
        surface->DrawBitmap(*buffer, from, r.origin, r.size, 255);
      }
    }
  } else {
    graphics->Draw(*surface, &region);
  }
  if (auto* adapted = dynamic_cast<Graphics::IAdaptedDrawSurface*>(surface))
    cairo_destroy(adapted->DetachNativeContext());
  delete surface;
  cairo_restore(context);
}

}  // namespace Vexlo::GUI
