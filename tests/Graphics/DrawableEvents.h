#pragma once
// Writes down what a drawable announces, in order: "size WxH" after each
// size change (with the new size) and "invalidate x,y,w,h" for each
// repaint request.

#include <string>
#include <vector>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/I2DGraphics.h"

namespace GraphicsTesting {

class CDrawableEvents {
public:
  explicit CDrawableEvents(const Vexlo::Graphics::I2DGraphics& graphics) : m_graphics(graphics) {
    graphics.GetSizeChangedEvent().AddListener(m_size);
    graphics.GetInvalidateEvent().AddListener(m_invalidate);
  }
  ~CDrawableEvents() {
    m_graphics.GetSizeChangedEvent().RemoveListenerAll(&m_size);
    m_graphics.GetInvalidateEvent().RemoveListenerAll(&m_invalidate);
  }
  CDrawableEvents(const CDrawableEvents&) = delete;
  CDrawableEvents& operator=(const CDrawableEvents&) = delete;

  // The events whose text starts with kind ("size", "invalidate").
  int Count(const std::string& kind) const {
    int count = 0;
    for (const std::string& event : events)
      count += event.rfind(kind, 0) == 0;
    return count;
  }

  std::vector<std::string> events;

private:
  void OnSize() {
    const C2DSize s = m_graphics.GetSize();
    events.push_back("size " + std::to_string(s.width) + "x" + std::to_string(s.height));
  }
  void OnInvalidate(const C2DRectangle& r) { events.push_back("invalidate " + RectText(r)); }

  const Vexlo::Graphics::I2DGraphics& m_graphics;
  Vexlo::Core::TCommand<CDrawableEvents> m_size{this, &CDrawableEvents::OnSize};
  Vexlo::Core::TArgCommand<CDrawableEvents, const C2DRectangle&> m_invalidate{
      this, &CDrawableEvents::OnInvalidate};
};

}  // namespace GraphicsTesting
