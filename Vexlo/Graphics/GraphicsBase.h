#pragma once
// The size and events every drawable shares.

#include "Vexlo/Graphics/I2DGraphics.h"

namespace Vexlo::Graphics {

class C2DGraphicsBase : public I2DGraphics {
public:
  C2DGraphicsBase() = default;
  C2DGraphicsBase(const C2DGraphicsBase&) = delete;
  C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

  Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const override { return m_invalidate; }
  // The owner repaints from the size change when it needs to: no invalidate.
  void SetSize(const Core::C2DSize& size) override {
    if (size.IsEqualTo(m_size))
      return;
    m_size = size;
    m_sizeChanged.Notify();
  }
  Core::C2DSize GetSize() const override { return m_size; }
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }

protected:
  void InvalidateAll() { m_invalidate.Notify(Core::C2DRectangle(Core::C2DPoint(), m_size)); }

private:
  Core::C2DSize m_size;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::TArgEventProvider<const Core::C2DRectangle&> m_invalidate;
};

}  // namespace Vexlo::Graphics
