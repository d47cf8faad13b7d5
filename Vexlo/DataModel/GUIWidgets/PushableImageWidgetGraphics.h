#pragma once
// The drawable of a pushable image widget: one image per widget state
// (disabled, normal, focus, hover, pushed), the one of the current state
// shown. A state without an image shows nothing.

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageDrawers.h"

namespace Vexlo::DataModel::GUIWidgets {

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
 public:
  using StateValue = Core::TIConstValue<PushableWidget::EStateValue>;

  // The state value is not owned and must outlive the graphics.
  explicit CPushableImageWidgetGraphics(const StateValue& state);
  ~CPushableImageWidgetGraphics() override;
  CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
  CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }

  // A state outside 0..4 is ignored.
  void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
  void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                          int opacity);
  // The largest width and height over the five images, taken separately.
  void FitSizeToImages();
  const Graphics::CMultiImageDrawer& GetDrawer() const { return m_drawer; }

 private:
  void OnStateChanged() { m_drawer.SetCurrentImage(m_state.GetValue()); }
  void OnDrawerInvalidated(const Core::C2DRectangle& rectangle) { GetInvalidateEvent().Notify(rectangle); }

  const StateValue& m_state;
  Graphics::CMultiImageDrawer m_drawer;
  Core::TCommand<CPushableImageWidgetGraphics> m_stateListener{this, &CPushableImageWidgetGraphics::OnStateChanged};
  Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_invalidateListener{
      this, &CPushableImageWidgetGraphics::OnDrawerInvalidated};
};

}  // namespace Vexlo::DataModel::GUIWidgets
