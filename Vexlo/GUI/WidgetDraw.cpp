#include <cairo.h>

#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::GUI {

Graphics::CDIBBitmap* CWidget::GetBackBuffer() {
  const Core::C2DSize size = GetSize();
  if (m_backBuffer != nullptr && m_backBuffer->GetSize().IsDifferentFrom(size)) {
    delete m_backBuffer;
    m_backBuffer = nullptr;
  }
  if (size.width <= 0 || size.height <= 0)
    return nullptr;
  if (m_backBuffer == nullptr)
    m_backBuffer = new Graphics::CDIBBitmap(size, 24);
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
    if (Graphics::CDIBBitmap* buffer = GetBackBuffer()) {
      if (IsTransparent())
        buffer->Clear();
      if (Graphics::IDrawSurface* bufferSurface = buffer->GetDrawSurface()) {
        graphics->Draw(*bufferSurface, &region);
        delete bufferSurface;
      }
      for (int i = 0; i < region.GetRectangleCount(); ++i) {
        const Core::C2DRectangle r = region.GetRectangle(i);
        surface->DrawBitmap(*buffer, r.origin, r.origin, r.size, 255);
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
