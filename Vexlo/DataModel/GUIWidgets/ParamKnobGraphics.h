#pragma once
// The drawable of an image knob: a film strip per widget state (disabled,
// normal, focus, hover, pushed), each a picture of the knob in every
// position, of which the frame of the viewer's position is shown.

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamViewer.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageDrawers.h"

namespace Vexlo::DataModel::GUIWidgets {

class CParamKnobGraphics : public Graphics::C2DGraphicsBase {
 public:
  using StateValue = Core::TIConstValue<PushableWidget::EStateValue>;

  // Neither is owned; both must outlive the graphics.
  CParamKnobGraphics(Controls::IParamViewer& viewer, const StateValue& state);
  ~CParamKnobGraphics() override;
  CParamKnobGraphics(const CParamKnobGraphics&) = delete;
  CParamKnobGraphics& operator=(const CParamKnobGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  // The drawer takes the size too; negative sides are stored as 0.
  void SetSize(const Core::C2DSize& size) override;

  // n frames per strip, and n positions for the viewer (fewer when a
  // discrete parameter has fewer values).
  void SetImagesCount(int count);
  int GetImagesCount() const { return m_frameCount; }
  // Frames stacked top to bottom, or side by side.
  void SetVerticalStrip(bool vertical);
  // A state outside 0..4 is ignored.
  void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
  void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                          int opacity);
  // One frame of the largest strip.
  void FitSizeToImages();
  const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_drawer; }

 private:
  void UpdateFrame();
  void OnDrawerInvalidated(const Core::C2DRectangle& rectangle) { GetInvalidateEvent().Notify(rectangle); }

  Controls::IParamViewer& m_viewer;
  const StateValue& m_state;
  Graphics::CMultiFilmStripDrawer m_drawer;
  int m_frameCount = 2;
  Core::TCommand<CParamKnobGraphics> m_frameListener{this, &CParamKnobGraphics::UpdateFrame};
  Core::TArgCommand<CParamKnobGraphics, const Core::C2DRectangle&> m_invalidateListener{
      this, &CParamKnobGraphics::OnDrawerInvalidated};
};

}  // namespace Vexlo::DataModel::GUIWidgets
