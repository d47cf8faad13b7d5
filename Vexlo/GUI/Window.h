#pragma once
// Windows of the toolkit: dialogs, hosted editors' windows, skin windows.
// The window object keeps its portable state (title, position, size,
// visibility, opacity) also while no native window exists, makes a top-level
// X window on request, hears the window system's news (close button,
// focus, moves and resizes, the owner's end), keeps a content widget, ties
// itself to an owner and runs modally in a nested loop of the run loop.
// Positions are the top-left corner of the client area on the screen; the
// window manager's decorations lie outside it.

#include <memory>

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/GUI/DefaultButtonManager.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/GUI/X11/X11ThreadInvoker.h"
#include "Vexlo/GUI/X11/X11TimerProvider.h"
#include "Vexlo/GUI/X11/X11Window.h"

namespace Vexlo::GUI {

class IWindow : public virtual IObject, public virtual ISystemObject {
public:
  virtual NativeWindow GetNativeHandle() = 0;
  virtual void ShowOnTop() = 0;
  virtual Core::IEventProvider& GetClosedByUserEvent() = 0;
  virtual Core::IEventProvider& GetFrameChangedEvent() = 0;
  virtual void SetTitle(const char* title) = 0;
  virtual const char* GetTitle() = 0;
  virtual IWidget* GetContent() = 0;
  virtual void SetContent(IWidget* widget, bool owned) = 0;
  virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
  virtual void SetCloseOnEscape(bool close) = 0;
  virtual void SetOwnerWindow(NativeWindow owner) = 0;
  virtual void RunModal() = 0;
  virtual void EndModal() = 0;
  virtual void SetModal(bool modal) = 0;
};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {};

class CWindow : public virtual ICreatableWindow, protected virtual IWindowProc, private IX11WindowObserver {
public:
  CWindow();
  ~CWindow() override;
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // IObject
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void Enable(bool enable) override;
  NativeWindow GetNativeWindow() override;
  void Show(bool visible) override;
  bool IsVisible() const override { return m_visible; }
  bool IsShown() const override;
  Core::IEventProvider& GetVisibilityChangedEvent() override { return m_visibilityChanged; }
  void SetPosition(const Core::C2DPoint& position) override;
  void Move(const Core::C2DPoint& offset) override;
  Core::C2DPoint GetPosition() override;
  void BringToFront() override;
  bool IsTransparent() override;
  void SetFocus(bool focus) override;
  bool HasFocus() override;
  Core::IEventProvider& GetFocusChangedEvent() override { return m_focusChanged; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return m_opacity; }
  Core::IEventProvider& GetOpacityChangedEvent() override { return m_opacityChanged; }
  Core::TArgEventProvider<const IEvent&>& GetInputEvent() override { return m_input; }

  // IWindow
  NativeWindow GetNativeHandle() override { return m_native; }
  void ShowOnTop() override;
  Core::IEventProvider& GetClosedByUserEvent() override { return m_closedByUser; }
  Core::IEventProvider& GetFrameChangedEvent() override { return m_frameChanged; }
  void SetTitle(const char* title) override;
  const char* GetTitle() override;
  IWidget* GetContent() override;
  void SetContent(IWidget* widget, bool owned) override;
  CDefaultButtonManager& GetDefaultButtonManager() override { return m_defaultButtons; }
  void SetCloseOnEscape(bool close) override { m_closeOnEscape = close; }
  void SetOwnerWindow(NativeWindow owner) override;
  void RunModal() override;
  void EndModal() override;
  void SetModal(bool modal) override;

  // Sizes are the client area's.
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  void SetHideOnClose(bool hide) { m_hideOnClose = hide; }

  // ISystemObject
  void Destroy() override;
  Core::IEventProvider& GetDestroyedEvent() override { return m_destroyed; }
  bool IsCreated() const override { return m_native != nullptr; }
  Core::C2DSize GetClientSize() const override;
  Core::C2DRectangle GetClientRect() const override;
  System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
  System::IThreadInvoker& GetThreadInvoker() override { return m_threadInvoker; }
  Core::IEventProvider& GetObjectDestroyedEvent() { return m_objectDestroyed; }

  // An owner that is not a window of ours: the X window a host gave.
  void SetOwnerXWindow(unsigned long owner);
  bool IsInModalRun() const { return m_inModalRun; }

  // Creation: each makes the native window (after destroying one that
  // exists) and answers whether it exists afterwards.
  bool Create(IWindow& parent) { return CreateInWindow(parent); }
  bool Create(IObject& parent) { return CreateNative(parent); }
  bool Create(NativeWindow parent) { return CreateInNativeWindow(parent); }
  bool Create() { return CreateInNativeWindow(nullptr); }
  bool CreateInLightWidget(ILightWidget& parent) override;
  bool CreateNative(IWidget& parent) override { return CreateNative(static_cast<IObject&>(parent)); }
  bool CreateNative(IObject& parent);
  bool CreateInWindow(IWindow& parent) override;
  virtual bool CreateInNativeWindow(NativeWindow parent) = 0;
  virtual IWidgetEventsTarget& GetEventsTarget() { return m_eventsTarget; }
  virtual IKeyboardTarget& GetKeyboardTarget() { return m_keyboardTarget; }

  void Center();

protected:
  bool CreateTitledWindow(NativeWindow parent);
  bool CreateClosableUtilityPanel(NativeWindow parent);
  bool CreateUtilityPanel(NativeWindow parent);
  bool CreateWithStyleFlags(NativeWindow parent, int flags);
  bool CreateWithStyle(NativeWindow parent, const CX11WindowStyle& style);

  // Hooks.
  virtual void OnResized() {}
  virtual void OnMoved() {}
  virtual void OnWillClose() {}
  virtual void OnDestroy(const IEvent& event);
  // A key no view of the window took: Escape closes with the flag, Return
  // clicks the default button, Tab and Shift-Tab move the focus to the next
  // and previous view that takes it; the rest is dropped (hosts ignore keys sent
  // to their windows by other clients, so there is no passing on).
  virtual void HandleKey(const CX11NativeEvent& message);
  void CallDefaultProc(const INativeEvent&) override {}

private:
  // IX11WindowObserver
  void OnCloseRequested() override;
  void OnUnhandledKey(const CX11NativeEvent& message) override;
  void OnFocusChanged() override { m_focusChanged.Notify(); }
  void OnConfigured(bool moved, bool resized) override;
  void OnOwnerDestroyed() override { Destroy(); }

  CX11Window* Native() const { return CX11Window::FromHandle(m_native); }
  void OnNativeEnded();
  void UnsubscribeContent();
  void OnContentSizeChanged();
  void OnContentGone();
  void PlaceContent();
  void ApplyOwner();

  NativeWindow m_native = nullptr;
  Core::CEventProvider m_objectDestroyed;
  Core::CEventProvider m_destroyed;
  mutable Core::CEventProvider m_sizeChanged;
  Core::CEventProvider m_focusChanged;
  Core::CEventProvider m_opacityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  Core::CEventProvider m_visibilityChanged;
  Core::CEventProvider m_closedByUser;
  Core::CEventProvider m_frameChanged;
  Core::TArgEventProvider<const IEvent&> m_input;
  Core::CCharString m_title;
  bool m_enabled = true;
  mutable Core::C2DSize m_size;
  bool m_visible = true;
  Core::C2DPoint m_position;
  float m_opacity = 1.0f;
  IWidget* m_content = nullptr;
  bool m_contentOwned = false;
  Core::TCommand<CWindow> m_contentSizeCommand;
  // A content that goes before the window is forgotten, not touched.
  Core::TCommand<CWindow> m_contentGoneCommand;
  CDefaultButtonManager m_defaultButtons;
  bool m_closeOnEscape = false;
  bool m_closingByUser = false;
  bool m_hideOnClose = false;

  CX11TimerProvider m_timerProvider;
  CX11ThreadInvoker m_threadInvoker;
  bool m_contentSubscribed = false;
  CX11Window* m_ownerWindow = nullptr;
  unsigned long m_ownerXid = 0;
  bool m_inModalRun = false;
  bool m_modalRequested = false;
  // Shared with a modal run posted by SetModal, which must not touch a
  // window that went before it started.
  std::shared_ptr<CWindow*> m_self;

  CNativeWidgetEventsHandler m_eventsTarget;
  CNativeKeyboardTarget m_keyboardTarget;
};

// Style flags of a generic window.
constexpr int kWindowStyleClose = 0x01;
constexpr int kWindowStyleMinimize = 0x02;
constexpr int kWindowStyleMaximize = 0x04;
constexpr int kWindowStyleBorderless = 0x08;
constexpr int kWindowStyleSystemMenu = 0x10;
constexpr int kWindowStyleTitleBar = 0x20;
constexpr int kWindowStyleFloating = 0x40;
constexpr int kWindowStyleResize = 0x80;

class CGenericWindow : public CWindow {
public:
  void SetStyleFlags(int flags) { m_styleFlags = flags; }
  int GetStyleFlags() const { return m_styleFlags; }
  bool CreateInNativeWindow(NativeWindow parent) override { return CreateWithStyleFlags(parent, m_styleFlags); }

private:
  int m_styleFlags = 0;
};

class CFrameWindow : public CWindow {
public:
  bool CreateInNativeWindow(NativeWindow parent) override { return CreateTitledWindow(parent); }
};

}  // namespace Vexlo::GUI
