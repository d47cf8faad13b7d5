#pragma once
// The interfaces every object of the GUI toolkit is seen through: what
// native widgets, light widgets and windows share (IObject), what native and
// windowless widgets share (IWidgetBase), a widget backed by a native view
// (IWidget), the native side of a widget or window (ISystemObject), creation
// under a parent (IChildCreate), the default native procedure (IWindowProc)
// and the two notification interfaces.
//
// Native handles are untyped: a view handle is a CX11View, a window handle a
// CX11Window (Vexlo/GUI/X11).

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/GUI/Events.h"
#include "Vexlo/Graphics/I2DGraphics.h"

namespace Vexlo::System {
class ITimerProvider;
class IThreadInvoker;
}  // namespace Vexlo::System

namespace Vexlo::GUI {

using NativeView = void*;
using NativeWindow = void*;

class CCursor;
class CWidgetIterator;
class ILightWidget;
class IWindow;
class IWidget;

class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
public:
  ~IObject() override = default;
  virtual NativeWindow GetNativeWindow() = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsShown() const = 0;
  virtual Core::IEventProvider& GetVisibilityChangedEvent() = 0;
  virtual void SetPosition(const Core::C2DPoint& position) = 0;
  virtual void Move(const Core::C2DPoint& offset) = 0;
  virtual Core::C2DPoint GetPosition() = 0;
  virtual void BringToFront() = 0;
  virtual bool IsTransparent() = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual bool HasFocus() = 0;
  virtual Core::IEventProvider& GetFocusChangedEvent() = 0;
  virtual void SetOpacity(float opacity) = 0;
  virtual float GetOpacity() const = 0;
  virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
  virtual Core::TArgEventProvider<const IEvent&>& GetInputEvent() = 0;
};

class IWidgetBase : public virtual IObject {
public:
  // Pushed is written by pushable controls only.
  enum EWidgetState : int32_t {
    kWidgetStateDisabled = 0,
    kWidgetStateNormal = 1,
    kWidgetStateFocused = 2,
    kWidgetStateHover = 3,
    kWidgetStatePushed = 4,
  };

  virtual void SetFocusOnMouseEnter(bool focus) = 0;
  virtual bool GetFocusOnMouseEnter() const = 0;
  virtual bool IsMouseOver() const = 0;
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual Core::TArgEventProvider<const Core::C2DPoint&>& GetMousePositionEvent() = 0;
  virtual Core::IEventProvider& GetMouseOverChangedEvent() = 0;
  virtual void SetMouseInputEnabled(bool enabled) = 0;
  virtual bool IsMouseInputEnabled() const = 0;
  virtual void InvalidateRect(const Core::C2DRectangle& rectangle) = 0;
  virtual void RequestRedraw() = 0;
  virtual void SetCursor(const CCursor* cursor) = 0;
  virtual CCursor* GetCursor() const = 0;
  virtual Core::C2DPoint GetAbsolutePosition() = 0;
  virtual Core::IEventProvider& GetAbsolutePositionChangedEvent() = 0;
};

class ISystemObject {
public:
  virtual void Destroy() = 0;
  virtual Core::IEventProvider& GetDestroyedEvent() = 0;
  virtual bool IsCreated() const = 0;
  virtual Core::C2DSize GetClientSize() const = 0;
  virtual Core::C2DRectangle GetClientRect() const = 0;
  virtual System::ITimerProvider& GetTimerProvider() = 0;
  virtual System::IThreadInvoker& GetThreadInvoker() = 0;
  virtual ~ISystemObject() = default;
};

class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
public:
  virtual NativeView GetNativeView() const = 0;
  virtual void ReservedWidgetHook() = 0;
  virtual IWidget* GetParent() = 0;
  virtual void SetParent(IWidget& parent) = 0;
  // Owned by the caller.
  virtual CWidgetIterator* GetChildren() = 0;
  virtual void PlaceAbove(IWidget& sibling) = 0;
  virtual bool AcceptsFocus() = 0;
  virtual void SetAcceptsFocus(bool accepts) = 0;
  virtual Core::C2DPoint GetParentPosition() = 0;
  virtual Core::C2DPoint GetScreenPosition() = 0;
  virtual Core::IEventProvider& GetMovedToWindowEvent() = 0;
  virtual void ReservedWidgetHook2() = 0;
  virtual void SetBufferingMode(int mode) = 0;
  virtual bool SetAutoRedraw(bool autoRedraw) = 0;
};

// Each answers whether the native object now exists.
class IChildCreate {
public:
  virtual bool CreateInLightWidget(ILightWidget& parent) = 0;
  virtual bool CreateNative(IWidget& parent) = 0;
  virtual bool CreateInWindow(IWindow& parent) = 0;
  virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

class IWindowProc {
public:
  // Hands a native message to the native object's own behaviour.
  virtual void CallDefaultProc(const INativeEvent& event) = 0;
  virtual ~IWindowProc() = default;
};

class IWidgetBaseEventsTarget {
public:
  virtual void OnSize(const ISizeEvent& event) = 0;
  virtual void OnMove(const IPositionEvent& event) = 0;
  virtual void OnEnable(const IEnableEvent& event) = 0;
  // Nothing in the system sends it.
  virtual void OnOtherWidgetEvent(const IEvent& event) = 0;
  virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
public:
  // False makes the native creation fail.
  virtual bool OnCreate(const IWindowCreateEvent& event) = 0;
  virtual void OnDestroy(const IEvent& event) = 0;
  virtual void OnMovedToWindow(const IEvent& event) = 0;
};

}  // namespace Vexlo::GUI
