/*
 * Lets a custom widget live inside the engine's light widget tree by putting three adapters
 * between them: one for graphics, one for mouse events, one for keys. The wrapper owns the custom
 * widget, and each adapter holds a reference to it. They ask the widget for its graphics or target
 * on every call instead of keeping the pointer, so a widget may have none, or change it between
 * calls.
 */
#include "Vexlo/AppEngine/CustomWidgetWrapper.h"

#include <algorithm>

#include "Vexlo/Graphics/IDrawSurface.h"

namespace Vexlo::AppEngine {

// The region is not passed on: the custom graphics receive only the native context.
void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  if (ICustomGraphics* graphics = m_widget.GetGraphics())
    graphics->Draw(surface.GetNativeContext());
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point) const {
  ICustomGraphics* graphics = m_widget.GetGraphics();
  return graphics && graphics->HitTest(point.x, point.y);
}

bool CCustomWidgetGraphics::IsTransparent() const {
  ICustomGraphics* graphics = m_widget.GetGraphics();
  return !graphics || graphics->IsTransparent();
}

void CCustomWidgetGraphics::SetSize(const Core::C2DSize& size) {
  const Core::C2DSize applied(std::max(0, size.width), std::max(0, size.height));
  if (ICustomGraphics* graphics = m_widget.GetGraphics()) {
    // Told before the base class, so whoever the base notifies finds the custom graphics already
    // resized. A layout size of (-5, 20) arrives here as 0 and 20.
    graphics->SetWidth(applied.width);
    graphics->SetHeight(applied.height);
  }
  C2DGraphicsBase::SetSize(applied);
}

// The custom target's answer decides; without a target or without an
// answer of true the event goes on.
#define VEXLO_CUSTOM_MOUSE_EVENT(Name, Event)                              \
  void CCustomWidgetMouseHandler::Name(const Event& e) {                   \
    ICustomMouseTarget* target = m_widget.GetMouseTarget();                \
    if (target && target->Name(e))                                        \
      return;                                                              \
    CMouseTarget::Name(e);                                                 \
  }
// Each name must exist with the same parameter type on both ICustomMouseTarget and CMouseTarget,
// since the macro calls it on both. OnMouseLeave and OnMouseWheel differ from the rest in their
// event type.
VEXLO_CUSTOM_MOUSE_EVENT(OnLeftButtonDown, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnLeftButtonUp, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnLeftClick, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnLeftDoubleClick, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnRightButtonDown, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnRightButtonUp, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnRightClick, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnRightDoubleClick, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseEnter, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseMove, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseOver, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseLeave, GUI::IEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseDrag, GUI::IMouseEvent)
VEXLO_CUSTOM_MOUSE_EVENT(OnMouseWheel, GUI::IMouseWheelEvent)
#undef VEXLO_CUSTOM_MOUSE_EVENT

void CCustomWidgetKeyboardHandler::OnKeyDown(const GUI::IKeyEvent& e) {
  ICustomKeyboardTarget* target = m_widget.GetKeyboardTarget();
  if (target && target->OnKeyDown(e))
    return;
  CKeyboardTarget::OnKeyDown(e);
}

void CCustomWidgetKeyboardHandler::OnKeyUp(const GUI::IKeyEvent& e) {
  ICustomKeyboardTarget* target = m_widget.GetKeyboardTarget();
  if (target && target->OnKeyUp(e))
    return;
  CKeyboardTarget::OnKeyUp(e);
}

bool CCustomWidgetKeyboardHandler::AcceptsKey(const GUI::IKeyEvent& e) {
  ICustomKeyboardTarget* target = m_widget.GetKeyboardTarget();
  // A custom target's answer is final here: its false is not passed on to the light widget, unlike
  // in OnKeyDown and OnKeyUp.
  return target ? target->AcceptsKey(e) : CKeyboardTarget::AcceptsKey(e);
}

void CCustomWidgetKeyboardHandler::OnFocusGained(const GUI::IEvent& e) {
  if (ICustomKeyboardTarget* target = m_widget.GetKeyboardTarget())
    target->OnFocusGained(e);
  CKeyboardTarget::OnFocusGained(e);
}

void CCustomWidgetKeyboardHandler::OnFocusLost(const GUI::IEvent& e) {
  if (ICustomKeyboardTarget* target = m_widget.GetKeyboardTarget())
    target->OnFocusLost(e);
  CKeyboardTarget::OnFocusLost(e);
}

// The widget must not be null, as the adapters bind references to it. The targets are fetched with
// the CLightWidget:: qualifier because this class's overrides return m_mouse and m_keyboard, which
// would make each handler its own fallback.
CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget)
    : m_widget(widget),
      m_graphics(*widget),
      m_mouse(CLightWidget::GetMouseTarget(), *widget),
      m_keyboard(CLightWidget::GetKeyboardTarget(), *widget) {
  ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper() {
  DisconnectGraphics();
  // Explicit, because members are destroyed in reverse order and m_widget, declared first, would
  // otherwise outlive the adapters. From here on their references must not be used.
  m_widget.reset();
}

void CCustomWidgetWrapper::Invalidate(int32_t x, int32_t y, int32_t width, int32_t height) {
  InvalidateRect(Core::C2DRectangle(Core::C2DPoint(x, y), Core::C2DSize(width, height)));
}

void CCustomWidgetWrapper::Disconnect() {
  // Null once the destructor has reset the widget.
  if (m_widget)
    m_widget->Detach();
}

}  // namespace Vexlo::AppEngine
