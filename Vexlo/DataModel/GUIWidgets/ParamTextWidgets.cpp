/*
 * Shows a parameter's value as text, either in a display-only widget that lets the mouse through
 * or in a control edited with the knob's mouse and keyboard input. In the control, a viewer
 * supplies the text and the widget state selects the text colour. Both widgets connect their
 * graphics in the constructor and disconnect them in the destructor, while the members are still
 * alive.
 */
#include "Vexlo/DataModel/GUIWidgets/ParamTextWidgets.h"

#include <algorithm>

#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

Graphics::CColor SystemColor(int index) {
  const int rgb = GUI::GetSystemColor(index);
  // The system colour is packed as 0xRRGGBB, and each cast keeps the low 8 bits: 0xF0C814 gives
  // 0xF0, 0xC8 and 0x14.
  return Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

constexpr int kTextColor = 0;
constexpr int kControlBackground = 3;

}  // namespace

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           const CPushableWidgetState& state)
    : m_drawer(text), m_state(state) {
  for (Graphics::CColor& color : m_colors) color = Graphics::CColor(0, 0, 0);
  // The base starts with the drawer's size, since the size listener is not connected yet.
  C2DGraphicsBase::SetSize(m_drawer.GetSize());
  m_drawer.GetInvalidateEvent().AddListener(m_invalidateListener);
  m_drawer.GetSizeChangedEvent().AddListener(m_sizeListener);
  m_state.GetValueChangedEvent().AddListener(m_stateListener);
  // Needs the colours filled in above, and covers the initial state, for which no change event
  // comes.
  m_drawer.SetTextColor(m_colors[m_state.GetValue()]);
}

CTextControlGraphics::~CTextControlGraphics() {
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_stateListener);
  m_drawer.GetSizeChangedEvent().RemoveListenerAll(&m_sizeListener);
  m_drawer.GetInvalidateEvent().RemoveListenerAll(&m_invalidateListener);
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size) {
  m_drawer.SetSize(size);
  C2DGraphicsBase::SetSize(Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0)));
}

void CTextControlGraphics::SetStateTextColor(int state, const Graphics::CColor& color) {
  // The range test must come first, as it guards the index into m_colors. An unchanged colour is
  // skipped.
  if (state < 0 || state >= PushableWidget::kStateCount || m_colors[state].ToPacked() == color.ToPacked())
    return;
  m_colors[state] = color;
  // Applies the current state's colour, not the one just given, so setting the colour of another
  // state does not alter the text shown now.
  m_drawer.SetTextColor(m_colors[m_state.GetValue()]);
}

CGUIParamTextWidget::CGUIParamTextWidget(const Controls::IConstCaptureParam& param, int)
    : m_viewer(param), m_drawer(m_viewer) {
  m_drawer.SetBackgroundColor(SystemColor(kControlBackground));
  m_drawer.SetTextColor(SystemColor(kTextColor));
  ConnectGraphics();
  // Clicks and hovering reach what lies beneath.
  SetMouseInputEnabled(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() { DisconnectGraphics(); }

// Control and viewer share one parameter, so the text shows what the input edits. The base
// widget's own targets become the next in line behind the knob controls.
CGUIParamTextControl::CGUIParamTextControl(Controls::ICaptureParam& param, bool transparent)
    : m_control(param),
      m_viewer(param),
      m_state(*this),
      m_graphics(m_viewer, m_state),
      m_mouseControl(*this, m_control, m_state, CLightWidget::GetMouseTarget()),
      m_keyboardControl(*this, m_control, CLightWidget::GetKeyboardTarget()) {
  SetFocusOnMouseEnter(true);
  ConnectGraphics();
  Graphics::CTextDrawer& drawer = m_graphics.GetDrawer();
  drawer.SetTransparent(transparent);
  drawer.SetBackgroundColor(SystemColor(kControlBackground));
  drawer.SetTextColor(SystemColor(kTextColor));
}

CGUIParamTextControl::~CGUIParamTextControl() { DisconnectGraphics(); }

// Mouse and keys need the same range to move a continuous view alike: with 120, one pixel or one
// key step is 1/120 outside fine mode.
void CGUIParamTextControl::SetPixelRange(int pixels) {
  m_mouseControl.SetPixelRange(pixels);
  m_keyboardControl.SetPixelRange(pixels);
}

}  // namespace Vexlo::DataModel::GUIWidgets
