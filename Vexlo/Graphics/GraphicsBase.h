#pragma once
// The size and the two events every drawable shares.

#include "Vexlo/Graphics/I2DGraphics.h"

namespace Vexlo::Graphics {

// Draw, HitTest and IsTransparent stay with the drawable itself. Listeners
// remove themselves before the drawable goes; the events never own them.
class C2DGraphicsBase : public I2DGraphics {
public:
  C2DGraphicsBase() = default;
  C2DGraphicsBase(const C2DGraphicsBase&) = delete;
  C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

  Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override {
    return m_invalidate;
  }
  // Only a different size is stored and notified. It does not invalidate:
  // the owner repaints from the size change when it needs to.
  void SetSize(const Core::C2DSize& size) override {
    if (size.IsEqualTo(m_size))
      return;
    m_size = size;
    m_sizeChanged.Notify();
  }
  Core::C2DSize GetSize() const override { return m_size; }
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }

protected:
  // Asks for the whole drawable, (0, 0) and its size, to be repainted.
  void InvalidateAll() const {
    m_invalidate.Notify(Core::C2DRectangle(Core::C2DPoint(), m_size));
  }

private:
  Core::C2DSize m_size;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
};

// The rectangle to repaint: the region's bounds, or the whole drawable.
Core::C2DRectangle GetRepaintArea(const ISimple2DRegion* region, const Core::C2DSize& size);

}  // namespace Vexlo::Graphics
