/*
 * Draws a knob as one film strip frame: the widget state picks the strip and the viewer's position
 * picks the frame. Changes of either reach UpdateFrame through one shared listener, and the
 * drawer's invalidations are passed on as this object's own. Drawer and base class each hold a
 * size, which SetSize keeps equal.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamKnobGraphics.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::DataModel::GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer, const StateValue& state)
    : m_viewer(viewer), m_state(state) {
  m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
  m_drawer.SetFrameCount(m_frameCount);
  m_viewer.GetPositionChangedEvent().AddListener(m_frameListener);
  m_state.GetValueChangedEvent().AddListener(m_frameListener);
  m_drawer.GetInvalidateEvent().AddListener(&m_invalidateListener);
  // The events report only later changes, so the first frame and strip are selected here.
  UpdateFrame();
}

// The viewer and the state outlive this object, so listeners left on them would call into a
// destroyed one.
CParamKnobGraphics::~CParamKnobGraphics() {
  m_drawer.GetInvalidateEvent().RemoveListenerAll(&m_invalidateListener);
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_frameListener);
  m_viewer.GetPositionChangedEvent().RemoveListenerAll(&m_frameListener);
}

void CParamKnobGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const {
  m_drawer.Draw(surface, region);
}

void CParamKnobGraphics::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize stored(std::max(size.width, 0), std::max(size.height, 0));
  m_drawer.SetSize(stored);
  C2DGraphicsBase::SetSize(stored);
}

void CParamKnobGraphics::UpdateFrame() {
  const int frames = m_drawer.GetFrameCount();
  // Rounds to the nearest frame: with 5 frames, position 0.7 gives 4 * 0.7 + 0.5 = 3.3, frame 3,
  // and position 1 gives the last, frame 4.
  m_drawer.SetCurrentFrame(static_cast<int>(std::trunc((frames - 1) * m_viewer.GetPosition() + 0.5)));
  m_drawer.SetCurrentStrip(m_state.GetValue());
}

void CParamKnobGraphics::SetImagesCount(int count) {
  m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
  // This may already run UpdateFrame through the position event, with the old frame count; the
  // call below settles the frame.
  m_viewer.SetPositionsCount(count);
  m_frameCount = count;
  m_drawer.SetFrameCount(count);
  // The frame of an unchanged position moves with the frame count, and the
  // same frame index shows another part of the strip.
  UpdateFrame();
  InvalidateAll();
}

void CParamKnobGraphics::SetVerticalStrip(bool vertical) {
  if (vertical == m_drawer.IsVertical()) return;
  m_drawer.SetVertical(vertical);
  InvalidateAll();
}

void CParamKnobGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                       const Graphics::ISharedBitmap* mask) {
  m_drawer.GetCatalog().SetImage(state, image, mask);
}

void CParamKnobGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                            const Graphics::ISharedBitmap* mask, int opacity) {
  m_drawer.GetCatalog().SetAlphaImage(state, image, mask, opacity);
}

void CParamKnobGraphics::FitSizeToImages() {
  // This sizes only the drawer, so SetSize then carries the result over to the base class.
  m_drawer.FitSizeToFrame();
  SetSize(m_drawer.GetSize());
}

}  // namespace Vexlo::DataModel::GUIWidgets
