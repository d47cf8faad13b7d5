/*
 * Declares the state shared by native widgets and two helpers around it. CWidgetRoot answers
 * IWidget queries from its fields or from the native view, and its enabled, visibility and opacity
 * setters notify the matching event. The fields are protected, so derived classes can store a view
 * handle in m_view and raise the events that have no setter here. CWidgetIterator walks a widget's
 * subviews by index, and CWidgetEventsTarget hands notifications on to a second target.
 */
#pragma once
// The implementation of IWidget every native widget derives from. It keeps
// a copy of every property, so that a widget can be configured before its
// view exists; once the view exists, the view is the authority for position
// and size and the copies follow it.

#include "Vexlo/Containers/IIterator.h"
#include "Vexlo/GUI/GUIObject.h"

namespace Vexlo::GUI {

class CWidgetRoot : public virtual IWidget, protected virtual IWindowProc {
public:
  CWidgetRoot() = default;
  ~CWidgetRoot() override;
  // Copying is ruled out because the destructor deletes m_cursor: two copies would delete the same
  // cursor twice.
  CWidgetRoot(const CWidgetRoot&) = delete;
  CWidgetRoot& operator=(const CWidgetRoot&) = delete;

  // IObject
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void Enable(bool enable) override;
  NativeWindow GetNativeWindow() override;
  void Show(bool visible) override;
  // The widget's own flag as set by Show, whatever the view reports; IsShown asks the view instead
  // and can differ from it.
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

  // IWidgetBase
  void SetFocusOnMouseEnter(bool focus) override { m_focusOnMouseEnter = focus; }
  bool GetFocusOnMouseEnter() const override { return m_focusOnMouseEnter; }
  bool IsMouseOver() const override { return m_mouseOver; }
  bool HitTest(const Core::C2DPoint& point) override;
  Core::TArgEventProvider<const Core::C2DPoint&>& GetMousePositionEvent() override { return m_mousePosition; }
  Core::IEventProvider& GetMouseOverChangedEvent() override { return m_mouseOverChanged; }
  void SetMouseInputEnabled(bool enabled) override { m_mouseInputEnabled = enabled; }
  bool IsMouseInputEnabled() const override { return m_mouseInputEnabled; }
  void RequestRedraw() override;
  void SetCursor(const CCursor* cursor) override;
  CCursor* GetCursor() const override { return m_cursor; }
  Core::C2DPoint GetAbsolutePosition() override { return GetParentPosition(); }
  Core::IEventProvider& GetAbsolutePositionChangedEvent() override { return m_absolutePositionChanged; }

  // IWidget
  NativeView GetNativeView() const override { return m_view; }
  void ReservedWidgetHook() override {}
  IWidget* GetParent() override;
  void SetParent(IWidget& parent) override;
  CWidgetIterator* GetChildren() override;
  void PlaceAbove(IWidget& sibling) override;
  bool AcceptsFocus() override;
  Core::C2DPoint GetParentPosition() override;
  Core::C2DPoint GetScreenPosition() override;
  Core::IEventProvider& GetMovedToWindowEvent() override { return m_movedToWindow; }

  // ISystemObject
  void Destroy() override;
  Core::IEventProvider& GetDestroyedEvent() override { return m_destroyed; }
  bool IsCreated() const override { return m_view != nullptr; }
  void SetSize(const Core::C2DSize& size) override;
  Core::C2DSize GetSize() const override;
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  Core::C2DSize GetClientSize() const override;
  Core::C2DRectangle GetClientRect() const override;
  // Notified first in the destructor.
  Core::IEventProvider& GetObjectDestroyedEvent() { return m_objectDestroyed; }

protected:
  // Null until a view exists and again after Destroy. Methods test it to choose between the view
  // and the copies below.
  NativeView m_view = nullptr;
  // Owned: a clone made by SetCursor, deleted with the widget or on the next SetCursor; null when
  // no cursor is set. GetCursor lends this pointer, so it goes stale when the cursor is replaced.
  CCursor* m_cursor = nullptr;
  Core::CEventProvider m_mouseOverChanged;
  bool m_mouseOver = false;
  Core::CEventProvider m_objectDestroyed;
  Core::CEventProvider m_destroyed;
  // Mutable because the const GetSizeChangedEvent hands out a provider that listeners modify;
  // m_enabledChanged is mutable for the same reason, and m_size so that the const GetSize can
  // refresh it.
  mutable Core::CEventProvider m_sizeChanged;
  Core::CEventProvider m_focusChanged;
  Core::TArgEventProvider<const Core::C2DPoint&> m_mousePosition;
  Core::TArgEventProvider<const IEvent&> m_input;
  Core::CEventProvider m_opacityChanged;
  mutable Core::CEventProvider m_enabledChanged;
  Core::CEventProvider m_visibilityChanged;
  Core::CEventProvider m_absolutePositionChanged;
  Core::CEventProvider m_movedToWindow;
  bool m_enabled = true;
  mutable Core::C2DSize m_size;
  bool m_visible = true;
  // The view's position at the last GetPosition, or a value stored since by SetPosition. Move with
  // a view leaves it as it was until the next read.
  Core::C2DPoint m_position;
  float m_opacity = 1.0f;
  bool m_mouseInputEnabled = true;
  bool m_focusOnMouseEnter = false;
};

// A native widget's children, read anew at every step; subviews that are no
// widget of the system are adopted and reported as widgets.
class CWidgetIterator : public Containers::IIterator<IWidget> {
public:
  // Starts before the first child with no current one, so IsDone is true until First, Next or Last
  // finds a child. The widget is not owned and must outlive the iterator.
  explicit CWidgetIterator(IWidget& widget) : m_widget(&widget) {}
  bool IsDone() const override { return m_current == nullptr; }
  // Drops the current child but keeps the index, so a later Next goes on from the same place.
  void Finish() override { m_current = nullptr; }
  void First() override;
  void Next() override;
  // Only while not IsDone.
  IWidget& GetCurrent() const override { return *m_current; }
  // Null when there is no current child.
  IWidget* GetCurrentWidget() const { return m_current; }
  void Last();
  void Previous();

private:
  IWidget* ChildAt(int index) const;
  int CountChildren() const;

  IWidget* m_widget;
  IWidget* m_current = nullptr;
  int m_index = -1;
};

// Passes each notification to another target, unchanged.
class CWidgetEventsTarget : public IWidgetEventsTarget {
public:
  // The target is not owned; it must be non-null and outlive this object, since each method calls
  // through it without a test.
  explicit CWidgetEventsTarget(IWidgetEventsTarget* target) : m_target(target) {}
  void OnSize(const ISizeEvent& e) override { m_target->OnSize(e); }
  void OnMove(const IPositionEvent& e) override { m_target->OnMove(e); }
  void OnEnable(const IEnableEvent& e) override { m_target->OnEnable(e); }
  void OnOtherWidgetEvent(const IEvent& e) override { m_target->OnOtherWidgetEvent(e); }
  // The one notification with an answer: the target's result is returned, so a refusal still
  // reaches the caller.
  bool OnCreate(const IWindowCreateEvent& e) override { return m_target->OnCreate(e); }
  void OnDestroy(const IEvent& e) override { m_target->OnDestroy(e); }
  void OnMovedToWindow(const IEvent& e) override { m_target->OnMovedToWindow(e); }

private:
  IWidgetEventsTarget* m_target;
};

}  // namespace Vexlo::GUI
