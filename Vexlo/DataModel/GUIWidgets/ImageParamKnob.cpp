/*
 * Joins one parameter control to film strip graphics and to separate mouse and keyboard controls,
 * all working on the same value.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"

namespace Vexlo::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_graphics(m_control, m_state),
      m_mouseControl(*this, m_control, m_state, CLightWidget::GetMouseTarget()),
      m_keyboardControl(*this, m_control, CLightWidget::GetKeyboardTarget()) {
  ConnectGraphics();
  SetFocusOnMouseEnter(true);
  m_graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob() { DisconnectGraphics(); }

// Both input controls get the same travel, so that they agree on how far the whole range reaches.
void CGUIImageParamKnob::SetPixelRange(int pixels) {
  m_mouseControl.SetPixelRange(pixels);
  m_keyboardControl.SetPixelRange(pixels);
}

}  // namespace Vexlo::DataModel::GUIWidgets
