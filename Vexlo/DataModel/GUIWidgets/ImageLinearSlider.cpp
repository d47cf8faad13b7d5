/*
 * Builds the skinned slider from one parameter control, whose value the graphics show and the
 * mouse and keyboard controls change. A press on the track beside the thumb first moves the value
 * to the pointer, then goes on as an ordinary knob drag. The track's size feeds back into the
 * input side: when it changes, the pixel range of a drag is worked out again from the length
 * between the margins.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageLinearSlider.h"

namespace Vexlo::DataModel::GUIWidgets {

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer,
                                                               const StateValue& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
  // Called here because the base constructor cannot reach this class's GetStateIndex: virtual
  // calls there stop at the base.
  OnStateChanged();
  OnValueChanged();
}

// The state doubles as the image index, so the enum's values must stay in step with the image
// order.
int CSkinParamLinearSliderGraphics::GetStateIndex(GUI::IWidgetBase::EWidgetState state) const {
  return static_cast<int>(state);
}

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::ILightWidget& widget, Controls::IParamControl& control,
                                                 CPushableWidgetState& state,
                                                 CSkinParamLinearSliderGraphics& graphics, GUI::IMouseTarget* next)
    : CParamKnobMouseControl(widget, control, state, next), m_sliderControl(control), m_graphics(graphics) {}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const Core::C2DPoint p = event.GetPosition();
  const Core::C2DPoint thumb = m_graphics.GetThumbPosition();
  const bool onThumb = m_graphics.GetThumbDrawer().HitTest(Core::C2DPoint(p.x - thumb.x, p.y - thumb.y));
  // With the reset modifier held the value must not jump; the press goes straight to the knob
  // control.
  if (!onThumb && !event.IsModifierKeyDown(GetResetModifierKeys())) {
    m_sliderControl.BeginCapture();
    const bool horizontal = m_graphics.IsHorizontal();
    const Core::C2DSize track = m_graphics.GetTrackDrawer().GetSize();
    const Core::C2DPoint offset = m_graphics.GetTrackOffset();
    const int mb = m_graphics.GetMarginBefore(), ma = m_graphics.GetMarginAfter();
    const int length = (horizontal ? track.width : track.height) - mb - ma;
    double position = 0.0;
    if (length > 0) {
      // With a 110 pixel track, margins of 5 and no offset, length is 100: x 55 gives 0.5.
      // Vertically y 30 gives 1 - 25/100 = 0.75, since y grows downwards.
      position = horizontal ? static_cast<double>(p.x - mb - offset.x) / length
                            : 1.0 - static_cast<double>(p.y - ma - offset.y) / length;
    }
    m_sliderControl.SetPosition(position);
  }
  // The drag starts from where the jump put the value.
  CParamKnobMouseControl::OnLeftButtonDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_graphics(m_control, *GetStateValue()),
      m_mouseTarget(*this, m_control, m_state, m_graphics, CLightWidget::GetMouseTarget()),
      m_keyboardControl(*this, m_control, CLightWidget::GetKeyboardTarget()) {
  SetFocusOnMouseEnter(true);
  ConnectGraphics();
  m_graphics.GetTrackDrawer().GetSizeChangedEvent().AddListener(m_trackSizeListener);
  // The listener hears later changes only, so the first range is set by hand.
  OnTrackSizeChanged();
}

CSkinLinearParamSlider::~CSkinLinearParamSlider() {
  DisconnectGraphics();
  // The listener is declared after the graphics and so destroyed before them; it must be off the
  // event by then.
  m_graphics.GetTrackDrawer().GetSizeChangedEvent().RemoveListenerAll(&m_trackSizeListener);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal) {
  m_graphics.SetHorizontal(horizontal);
  m_mouseTarget.SetHorizontal(horizontal);
  // The range now follows the track's other side, even if its size stayed the same.
  OnTrackSizeChanged();
}

void CSkinLinearParamSlider::SetPixelRange(int pixels) {
  m_mouseTarget.SetPixelRange(pixels);
  m_keyboardControl.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::OnTrackSizeChanged() {
  const Core::C2DSize track = m_graphics.GetTrackDrawer().GetSize();
  SetPixelRange((m_graphics.IsHorizontal() ? track.width : track.height) - m_graphics.GetMarginBefore() -
                m_graphics.GetMarginAfter());
}

}  // namespace Vexlo::DataModel::GUIWidgets
