#pragma once
// The native plumbing of a widget: the link between a view and the widget
// (every message of the view reaches ReceiveMessage first), the frame and
// pointer observers, focus, coalesced redraws, and the timer provider and
// thread invoker bound to the thread that created the view.

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/WidgetRoot.h"
#include "Vexlo/GUI/X11/X11ThreadInvoker.h"
#include "Vexlo/GUI/X11/X11TimerProvider.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI {

class CX11NativeClass;

class CWidgetBase : public CWidgetRoot, public IX11ViewObject {
public:
  CWidgetBase();
  ~CWidgetBase() override;

  System::ITimerProvider& GetTimerProvider() override { return m_timerProvider; }
  System::IThreadInvoker& GetThreadInvoker() override { return m_threadInvoker; }
  CX11TimerProvider& GetX11TimerProvider() { return m_timerProvider; }
  CX11ThreadInvoker& GetX11ThreadInvoker() { return m_threadInvoker; }

  bool HasFocus() override { return m_hasFocus; }
  void SetOpacity(float opacity) override;
  void InvalidateRect(const Core::C2DRectangle& rectangle) override;
  void RequestRedraw() override;
  bool AcceptsFocus() override { return m_acceptsFocus; }
  void SetAcceptsFocus(bool accepts) override { m_acceptsFocus = accepts; }
  bool SetAutoRedraw(bool autoRedraw) override;
  void Destroy() override;

  void ReceiveMessage(const CX11NativeEvent& message) override;

  // The behaviour a new view of this widget has of its own.
  virtual const CX11NativeClass& GetNativeClass() const;
  virtual void InstallNativeObservers();
  virtual void RemoveNativeObservers();
  virtual void OnNativeDealloc(const CX11NativeEvent& message);
  void CallDefaultProc(const INativeEvent& event) override;
  virtual void HandleNativeEvent(const CX11NativeEvent& message);
  virtual void HandleTrackingEvent(const CX11NativeEvent& message);
  virtual void OnNativeDestroyed(const INativeEvent& event);
  virtual void OnFrameChanged();
  virtual void OnHitTest(const CX11NativeEvent& message);
  virtual void OnAcceptsFirstResponder(const CX11NativeEvent& message);
  virtual void OnBecomeFirstResponder(const CX11NativeEvent& message);
  virtual void OnResignFirstResponder(const CX11NativeEvent& message);
  virtual void OnSetEnabled(const CX11NativeEvent& message);
  virtual void OnDrawMessage(const CX11NativeEvent& message);
  virtual void OnIsOpaqueMessage(const CX11NativeEvent& message);
  virtual void OnMovedToWindow(const INativeEvent& event);

  bool IsGUIThread();
  CX11View* GetX11View() const { return static_cast<CX11View*>(m_view); }
  // How many redraws the widget posted and ran; tests count them.
  bool IsRedrawPending() const { return m_redrawPending; }

protected:
  // Binds the view: back-pointer, invoker and timers to this thread.
  void BindView(CX11View* view, const CX11NativeClass& nativeClass);
  void ProcessFrame();
  void ForgetView();

  const CX11NativeClass* m_nativeSuperclass = nullptr;
  CX11TimerProvider m_timerProvider;
  CX11ThreadInvoker m_threadInvoker;
  bool m_hasFocus = false;
  bool m_observersInstalled = false;
  Core::C2DSize m_lastSize;
  Core::C2DPoint m_lastPosition;
  bool m_acceptsFocus = false;
  bool m_redrawPending = false;
  bool m_autoRedraw = false;
  Core::TCommand<CWidgetBase> m_redrawCommand;

private:
  void Redraw();
  // Runs the handler with the view held, then tells the input event unless
  // the handler destroyed or detached the widget.
  void Dispatch(const CX11NativeEvent& message, void (CWidgetBase::*handler)(const CX11NativeEvent&));
  void OnInputMessage(const CX11NativeEvent& message);
  void OnTrackingMessage(const CX11NativeEvent& message);
  void PostRedraw();
};

}  // namespace Vexlo::GUI
