#pragma once
// The base of every native widget: creation under a parent, the event
// switch that turns view messages into calls of the mouse, keyboard and
// events targets, and drawing of the widget's drawable, directly or through
// a back buffer.

#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/WidgetBase.h"

namespace Vexlo::Graphics {
class CDIBBitmap;
}

namespace Vexlo::GUI {

class ILightWidget;
class IWindow;

constexpr int kBufferingDirect = 1;
constexpr int kBufferingBackBuffer = 2;

class CWidget : public CWidgetBase, public virtual ICreatableWidget {
public:
  CWidget();
  ~CWidget() override;

  bool Create(ILightWidget& parent);
  bool Create(IWindow& parent);
  bool Create(IWidget& parent);
  bool CreateInLightWidget(ILightWidget& parent) override;
  bool CreateInWindow(IWindow& parent) override;
  bool CreateNative(IWidget& parent) override = 0;
  // Inside a native view that has no widget, such as the one a host hands
  // to the editor (GetViewOfXWindow makes it from the host's X window).
  bool CreateInNativeView(NativeView parent);

  virtual bool IsInside(const Core::C2DPoint& point);
  virtual bool OnCreate(const IWindowCreateEvent& event);
  virtual void Draw(const CX11NativeEvent& message);
  virtual Graphics::I2DGraphics* GetGraphics() { return nullptr; }
  virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsTarget; }
  virtual IMouseTarget& GetMouseTarget() { return m_mouseTarget; }
  virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

  bool IsTransparent() override;
  void SetSize(const Core::C2DSize& size) override;
  void SetBufferingMode(int mode) override;
  int GetBufferingMode() const { return m_bufferingMode; }
  void ReservedWidgetHook2() override {}

  void HandleNativeEvent(const CX11NativeEvent& message) override;
  void HandleTrackingEvent(const CX11NativeEvent& message) override;
  void OnNativeDestroyed(const INativeEvent& event) override;
  void OnFrameChanged() override;
  void OnHitTest(const CX11NativeEvent& message) override;
  void OnAcceptsFirstResponder(const CX11NativeEvent& message) override;
  void OnBecomeFirstResponder(const CX11NativeEvent& message) override;
  void OnResignFirstResponder(const CX11NativeEvent& message) override;
  void OnSetEnabled(const CX11NativeEvent& message) override;
  void OnDrawMessage(const CX11NativeEvent& message) override { Draw(message); }
  void OnIsOpaqueMessage(const CX11NativeEvent& message) override;
  void OnMovedToWindow(const INativeEvent& event) override;

protected:
  // Makes the widget's view under the parent view (none: the view is freed
  // and the widget stays without one).
  bool CreateNativeView(NativeView parent, const CX11NativeClass& nativeClass);
  // The back buffer for drawing the area (widget coordinates); null when the
  // area is empty. It covers the area from GetBackBufferOrigin().
  Graphics::CDIBBitmap* GetBackBuffer(const Core::C2DRectangle& area);
  Core::C2DPoint GetBackBufferOrigin() const { return m_backBufferOrigin; }

private:
  bool HasOwnTargets();
  void HandleFlagsChanged(const CX11NativeEvent& message);

  CNativeWidgetEventsHandler m_eventsTarget;
  CNativeMouseTarget m_mouseTarget;
  CNativeKeyboardTarget m_keyboardTarget;
  bool m_rightPressed = false;
  bool m_leftPressed = false;
  bool m_otherPressed = false;
  uint32_t m_lastModifierFlags = 0;
  Graphics::CDIBBitmap* m_backBuffer = nullptr;
  Core::C2DPoint m_backBufferOrigin;
  int m_bufferingMode = kBufferingDirect;
};

// The outermost widget of a user interface inside a host's view, and a
// plain widget to derive custom ones from: plain views of their own.
class CIsolationWidget : public CWidget {
public:
  bool CreateNative(IWidget& parent) override;
};

class CCustomWidget : public CWidget {
public:
  bool CreateNative(IWidget& parent) override;
};

}  // namespace Vexlo::GUI
