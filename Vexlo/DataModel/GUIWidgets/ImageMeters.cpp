/*
 * Draws a parameter's value without letting the user change it. The film strip meter turns the
 * viewer's position into a frame number and the widget's state into a strip number, both in
 * Update, which runs on a change of either. The linear meter leaves its drawing to the shared
 * track and thumb template and supplies just the choice of image. Both widgets build their viewer
 * before the graphics that refer to it.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::DataModel::GUIWidgets {

namespace {
// Bounds the state argument of the image setters as well as sizing the catalog.
constexpr int kMeterStates = 2;
}  // namespace

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer, const StateValue& state)
    : m_viewer(viewer), m_state(state) {
  m_drawer.GetCatalog().SetCount(kMeterStates * m_frameCount);
  m_drawer.SetFrameCount(m_frameCount);
  m_viewer.GetPositionChangedEvent().AddListener(m_updateListener);
  m_state.GetValueChangedEvent().AddListener(m_updateListener);
  // The drawer's repaint requests are passed on as this object's own.
  m_drawer.GetInvalidateEvent().AddListener(&m_invalidateListener);
  Update();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics() {
  m_drawer.GetInvalidateEvent().RemoveListenerAll(&m_invalidateListener);
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_updateListener);
  m_viewer.GetPositionChangedEvent().RemoveListenerAll(&m_updateListener);
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface,
                                       const Graphics::ISimple2DRegion* region) const {
  // The drawer still holds one frame when the count is 0, so the test has to be made here.
  if (m_frameCount > 0)
    m_drawer.Draw(surface, region);
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize stored(std::max(size.width, 0), std::max(size.height, 0));
  m_drawer.SetSize(stored);
  C2DGraphicsBase::SetSize(stored);
}

void CGUIImageParamMeterGraphics::Update() {
  const int frames = m_drawer.GetFrameCount();
  // Rounds to the nearest frame: of 5 frames, position 0.6 gives 2.4 + 0.5, cut to frame 2, and
  // position 1 gives the last, 4.
  m_drawer.SetCurrentFrame(static_cast<int>(std::trunc((frames - 1) * m_viewer.GetPosition() + 0.5)));
  // The state value is used as the strip number as it stands.
  m_drawer.SetCurrentStrip(m_state.GetValue());
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count) {
  m_drawer.GetCatalog().SetCount(kMeterStates * std::max(count, 0));
  // Should this move the position, the listener runs Update with the old frame count; the Update
  // below settles the frame.
  m_viewer.SetPositionsCount(count);
  m_frameCount = count;
  // The drawer divides by its count: it keeps at least one frame, and
  // nothing is drawn while the count is 0.
  m_drawer.SetFrameCount(std::max(count, 1));
  Update();
  InvalidateAll();
}

void CGUIImageParamMeterGraphics::SetVerticalStrip(bool vertical) {
  if (vertical == m_drawer.IsVertical())
    return;
  m_drawer.SetVertical(vertical);
  InvalidateAll();
}

void CGUIImageParamMeterGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask) {
  if (state < 0 || state >= kMeterStates)
    return;
  m_drawer.GetCatalog().SetImage(state, image, mask);
  InvalidateAll();
}

void CGUIImageParamMeterGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                     const Graphics::ISharedBitmap* mask, int opacity) {
  if (state < 0 || state >= kMeterStates)
    return;
  m_drawer.GetCatalog().SetAlphaImage(state, image, mask, opacity);
  InvalidateAll();
}

void CGUIImageParamMeterGraphics::FitSizeToImages() {
  // This sizes the drawer alone; SetSize then gives the graphics the same size, so that drawing
  // and bounds agree.
  m_drawer.FitSizeToFrame();
  SetSize(m_drawer.GetSize());
}

CGUIImageParamMeter::CGUIImageParamMeter(const Controls::IConstCaptureParam& param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

// Disconnects while the graphics member still exists; members are destroyed after this body.
CGUIImageParamMeter::~CGUIImageParamMeter() { DisconnectGraphics(); }

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                                                     const StateValue& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
  // These calls wait for the derived constructor, where GetStateIndex already resolves to the
  // override below.
  OnStateChanged();
  OnValueChanged();
}

int CGUIImageParamLinearMeterGraphics::GetStateIndex(GUI::IWidgetBase::EWidgetState state) const {
  return state != GUI::IWidgetBase::kWidgetStateDisabled ? 1 : 0;
}

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(const Controls::IConstCaptureParam& param)
    : m_viewer(param), m_graphics(m_viewer, *GetStateValue()) {
  ConnectGraphics();
  SetMouseInputEnabled(false);
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
