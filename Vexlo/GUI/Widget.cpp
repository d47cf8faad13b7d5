/*
 * Turns the messages of an X11 view into calls on a widget's event, mouse and keyboard targets.
 * The create calls here lead to CreateNativeView, which makes the view, binds it to the widget and
 * lets OnCreate refuse. Afterwards input arrives in HandleNativeEvent and pointer motion in
 * HandleTrackingEvent; both build event records from the message and the remembered button state.
 * IsInside, resting on IsTransparent, decides for hit tests and hovering whether a point belongs
 * to the widget.
 */
#include "Vexlo/GUI/Widget.h"

#include <cmath>

#include "Vexlo/GUI/Cursor.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11NativeClass.h"
#include "Vexlo/Graphics/Bitmap.h"

namespace Vexlo::GUI {

using Private::CEvent;
using Private::CX11KeyEvent;
using Private::CX11ModifierKeyEvent;
using Private::CX11MouseEvent;
using Private::CX11MouseWheelEvent;

CWidget::CWidget() : m_eventsTarget(this), m_mouseTarget(this), m_keyboardTarget(this) {
  m_cursor = CCursor::CreateStandard(kCursorNormal);
}

CWidget::~CWidget() {
  delete m_backBuffer;
  m_backBuffer = nullptr;
}

bool CWidget::Create(IWidget& parent) { return CreateNative(parent); }
bool CWidget::Create(ILightWidget& parent) { return CreateInLightWidget(parent); }
bool CWidget::Create(IWindow& parent) { return CreateInWindow(parent); }

// A light widget has no view of its own: the widget goes into the native
// widget that hosts the light tree, moved by the light widget's place in it.
bool CWidget::CreateInLightWidget(ILightWidget& parent) {
  IWidget* host = parent.GetHostWidget();
  if (host == nullptr)
    return false;
  // The place is set before creation, because CreateNativeView takes the view's frame from it.
  Move(parent.GetAbsolutePosition());
  return Create(*host);
}

// The widget becomes the window's content, inside the window's own content
// view.
bool CWidget::CreateInWindow(IWindow& parent) {
  IWidget* content = parent.GetContent();
  const bool created = content != nullptr && CreateNative(*content);
  parent.SetContent(this, false);
  return created;
}

bool CWidget::CreateInNativeView(NativeView parent) {
  return CreateNativeView(parent, CX11NativeClass::PlainView());
}

bool CIsolationWidget::CreateNative(IWidget& parent) {
  return CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView());
}

bool CCustomWidget::CreateNative(IWidget& parent) {
  return CreateNativeView(parent.GetNativeView(), CX11NativeClass::PlainView());
}

// An earlier view is destroyed first, so a widget can be created again under another parent. The
// reference from new is held to the end: it keeps the pointer valid when Destroy runs in between,
// and each way out gives it back once.
bool CWidget::CreateNativeView(NativeView parentHandle, const CX11NativeClass& nativeClass) {
  if (m_view != nullptr)
    Destroy();
  const Core::C2DRectangle rect(GetParentPosition(), GetSize());
  CX11View* parent = CX11View::FromHandle(parentHandle);
  auto* view = new CX11View(nativeClass, rect);
  if (parent == nullptr) {
    // Nothing would ever hold the view: free it now, before it points to
    // this widget, so that no destroyed event reports a view never shown.
    view->Release();
    return false;
  }
  view->SetObject(this);
  view->SetHidden(!m_visible);
  parent->AddSubview(*view);
  BindView(view, nativeClass);
  SetOpacity(GetOpacity());
  view->SetAlpha(GetOpacity());
  const Private::CX11OpenEvent open(rect);
  if (!OnCreate(open)) {
    Destroy();
    view->Release();
    return false;
  }
  InstallNativeObservers();
  m_lastSize = GetSize();
  ProcessFrame();
  m_sizeChanged.Notify();
  view->Release();  // the superview keeps it alive
  // A handler or listener run above may have destroyed the view, so the answer is taken from the
  // present state.
  return m_view != nullptr;
}

// An opaque widget takes the point without asking its drawing; a transparent one that has a
// drawing is tested by its content. With mouse input disabled no point counts.
bool CWidget::IsInside(const Core::C2DPoint& point) {
  if (!IsMouseInputEnabled())
    return false;
  Graphics::I2DGraphics* graphics = GetGraphics();
  if (!IsTransparent() || graphics == nullptr)
    return true;
  return graphics->HitTest(point);
}

bool CWidget::IsTransparent() {
  const float opacity = GetOpacity();
  // NaN < 1 is false, so without its own test a NaN opacity would pass as fully opaque.
  if (std::isnan(opacity) || opacity < 1.0f)
    return true;
  if (Graphics::I2DGraphics* graphics = GetGraphics())
    return graphics->IsTransparent();
  if (m_view == nullptr || m_nativeSuperclass == nullptr)
    return true;
  // Asks the superclass directly: OnIsOpaqueMessage answers from this method, so a message through
  // the widget itself would go round in circles.
  CX11NativeEvent opaque(GetX11View(), EX11Selector::kIsOpaque);
  opaque.CallSuperclass(m_nativeSuperclass);
  return !opaque.boolResult;
}

void CWidget::SetSize(const Core::C2DSize& size) {
  if (Graphics::I2DGraphics* graphics = GetGraphics())
    if (m_view == nullptr)
      graphics->SetSize(size);
  CWidgetRoot::SetSize(size);
}

void CWidget::SetBufferingMode(int mode) {
  if (mode == m_bufferingMode)
    return;
  m_bufferingMode = mode;
  if (mode != kBufferingBackBuffer) {
    delete m_backBuffer;
    m_backBuffer = nullptr;
  }
}

bool CWidget::OnCreate(const IWindowCreateEvent& event) { return GetEventsTarget().OnCreate(event); }

void CWidget::OnMovedToWindow(const INativeEvent& event) { GetEventsTarget().OnMovedToWindow(CEvent(event)); }

void CWidget::OnNativeDestroyed(const INativeEvent& event) {
  GetEventsTarget().OnDestroy(CEvent(event));
  CWidgetBase::OnNativeDestroyed(event);
}

// Reports both size and position whichever of them changed, so a target must cope with repeated
// values.
void CWidget::OnFrameChanged() {
  GetEventsTarget().OnSize(Private::CX11SizeEvent(GetSize()));
  const CX11View* view = GetX11View();
  GetEventsTarget().OnMove(Private::CX11PositionEvent(view != nullptr ? view->GetFrame().origin : Core::C2DPoint()));
}

void CWidget::OnSetEnabled(const CX11NativeEvent& message) {
  CWidgetBase::OnSetEnabled(message);
  GetEventsTarget().OnEnable(Private::CX11EnableEvent(message));
}

void CWidget::OnIsOpaqueMessage(const CX11NativeEvent& message) { message.boolResult = !IsTransparent(); }

// The default search runs first and may find a child or nothing; only a hit on this view itself is
// questioned. The point is in the parent's coordinates: with the frame at (10, 20), (15, 50)
// becomes (5, 30).
void CWidget::OnHitTest(const CX11NativeEvent& message) {
  CallDefaultProc(message);
  CX11View* view = GetX11View();
  if (view == nullptr || message.resultView != view)
    return;
  const Core::C2DPoint inView(message.point.x - view->GetFrame().origin.x, message.point.y - view->GetFrame().origin.y);
  if (!IsInside(inView))
    message.resultView = nullptr;  // the click falls through to what is behind
}

// True once either getter answers something other than the built-in target, as in
// CTextEditBoxBase, which returns itself. Such a widget accepts the focus and agrees to give it
// up; for others the answer is left to the default.
bool CWidget::HasOwnTargets() {
  return &GetKeyboardTarget() != &m_keyboardTarget || &GetMouseTarget() != &m_mouseTarget;
}

void CWidget::OnAcceptsFirstResponder(const CX11NativeEvent& message) {
  if (HasOwnTargets())
    message.boolResult = true;
  else
    CallDefaultProc(message);
}

void CWidget::OnBecomeFirstResponder(const CX11NativeEvent& message) {
  GetKeyboardTarget().OnFocusGained(CEvent(message));
  if (HasOwnTargets())
    message.boolResult = true;
}

void CWidget::OnResignFirstResponder(const CX11NativeEvent& message) {
  GetKeyboardTarget().OnFocusLost(CEvent(message));
  if (HasOwnTargets())
    message.boolResult = true;
}

// Modifier keys come as a state word, not as presses, so a change is found by comparing with the
// last word. If Shift is held and Option goes down, only Option is reported, as a key down. The
// word is stored after the loop, so both comparisons use the old state.
void CWidget::HandleFlagsChanged(const CX11NativeEvent& message) {
  const uint32_t flags = message.GetRawInput()->modifierFlags;
  // Option first, then Shift, each only when it changed.
  const struct {
    uint32_t flag;
    int code;
  } modifiers[] = {{kX11OptionFlag, kKeyOption}, {kX11ShiftFlag, kKeyShift}};
  for (const auto& modifier : modifiers) {
    if ((flags & modifier.flag) == (m_lastModifierFlags & modifier.flag))
      continue;
    const CX11ModifierKeyEvent key(message, modifier.code);
    IKeyboardTarget& target = GetKeyboardTarget();
    if (target.AcceptsKey(key)) {
      if ((flags & modifier.flag) != 0)
        target.OnKeyDown(key);
      else
        target.OnKeyUp(key);
    }
  }
  m_lastModifierFlags = flags;
  CallDefaultProc(message);
}

// Presses and clicks go by the parity of the click count. Three quick left clicks give down, up,
// click; then up and double click without a down; then down, up, click again. A count of 0 gives
// neither a down nor a click.
void CWidget::HandleNativeEvent(const CX11NativeEvent& message) {
  const CX11InputEvent* input = message.GetRawInput();
  if (input == nullptr)
    return;
  IMouseTarget& mouse = GetMouseTarget();
  const bool odd = input->clickCount % 2 == 1;
  switch (input->type) {
    case kX11LeftMouseDown: {
      m_leftPressed = true;
      const CX11MouseEvent record(message, m_rightPressed, true, m_otherPressed);
      if (odd)
        mouse.OnLeftButtonDown(record);
      break;
    }
    case kX11LeftMouseUp: {
      // A release whose press did not arrive here still sends button up, but no click.
      const bool wasPressed = m_leftPressed;
      m_leftPressed = false;
      const CX11MouseEvent record(message, m_rightPressed, false, m_otherPressed);
      mouse.OnLeftButtonUp(record);
      if (wasPressed) {
        if (odd)
          mouse.OnLeftClick(record);
        else if (input->clickCount != 0)
          mouse.OnLeftDoubleClick(record);
      }
      break;
    }
    case kX11RightMouseDown: {
      const CX11MouseEvent record(message, m_rightPressed, m_leftPressed, m_otherPressed);
      m_rightPressed = true;
      if (odd)
        mouse.OnRightButtonDown(record);
      break;
    }
    case kX11RightMouseUp: {
      const bool wasPressed = m_rightPressed;
      m_rightPressed = false;
      const CX11MouseEvent record(message, false, m_leftPressed, m_otherPressed);
      mouse.OnRightButtonUp(record);
      if (wasPressed) {
        // Unlike the left button, a double click needs a count of exactly 2; a count of 4 gives
        // only the button up.
        if (odd)
          mouse.OnRightClick(record);
        else if (input->clickCount == 2)
          mouse.OnRightDoubleClick(record);
      }
      break;
    }
    case kX11LeftMouseDragged:
    case kX11RightMouseDragged:
    case kX11OtherMouseDragged:
      mouse.OnMouseDrag(CX11MouseEvent(message, m_rightPressed, m_leftPressed, m_otherPressed));
      break;
    case kX11KeyDown:
    case kX11KeyUp: {
      const CX11KeyEvent key(message);
      IKeyboardTarget& keyboard = GetKeyboardTarget();
      if (!keyboard.AcceptsKey(key))
        CallDefaultProc(message);
      else if (input->type == kX11KeyDown)
        keyboard.OnKeyDown(key);
      else
        keyboard.OnKeyUp(key);
      break;
    }
    case kX11FlagsChanged:
      HandleFlagsChanged(message);
      break;
    case kX11ScrollWheel:
      mouse.OnMouseWheel(CX11MouseWheelEvent(message));
      break;
    default:
      if (m_view != nullptr)
        CallDefaultProc(message);
      break;
  }
}

// Enter and leave follow IsInside rather than the view's edge, so moving onto a see-through part
// counts as leaving. The m_mouseOver flag keeps them in pairs, even if the exit arrives after such
// a leave, and it changes before the target is called, so a handler sees the new state.
void CWidget::HandleTrackingEvent(const CX11NativeEvent& message) {
  const CX11InputEvent* input = message.GetRawInput();
  if (input == nullptr)
    return;
  if (input->type == kX11MouseExited) {
    if (m_mouseOver) {
      m_mouseOver = false;
      GetMouseTarget().OnMouseLeave(CEvent(message));
      m_mouseOverChanged.Notify();
    }
    return;
  }
  if (input->type != kX11MouseMoved)
    return;
  const CX11MouseEvent record(message, m_rightPressed, m_leftPressed, m_otherPressed);
  if (IsInside(record.GetPosition())) {
    if (!m_mouseOver) {
      m_mouseOver = true;
      GetMouseTarget().OnMouseEnter(record);
      m_mouseOverChanged.Notify();
    }
    GetMouseTarget().OnMouseMove(record);
  } else if (m_mouseOver) {
    m_mouseOver = false;
    GetMouseTarget().OnMouseLeave(record);
    m_mouseOverChanged.Notify();
  }
}

}  // namespace Vexlo::GUI
