/*
 * Defines how mouse, keyboard and widget events reach their receivers, with two families of
 * ready-made receivers. The forwarding targets hand each call unchanged to another target, so a
 * derived class overrides just the events it cares about and lets the rest travel on. The native
 * targets end such a chain: they unwrap the native event and give it to the owner's default
 * procedure, or drop it where the override is empty. Targets and owners are held as plain pointers
 * and never deleted here, so they must outlive the objects that use them.
 */
#pragma once
// The mouse and keyboard targets widgets and windows send input to, the
// forwarding targets controls derive from, and the default targets of a
// native widget or window, which hand every message back to the native
// object's own behaviour.

#include "Vexlo/GUI/Events.h"
#include "Vexlo/GUI/GUIObject.h"

namespace Vexlo::GUI {

// Every event is pure virtual, so one added here must also be added to CMouseTarget and
// CNativeMouseTarget before either can be created again.
class IMouseTarget {
public:
  virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
  virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
  virtual void OnLeftClick(const IMouseEvent& event) = 0;
  virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
  virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
  virtual void OnRightClick(const IMouseEvent& event) = 0;
  virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
  virtual void OnMouseEnter(const IMouseEvent& event) = 0;
  virtual void OnMouseMove(const IMouseEvent& event) = 0;
  virtual void OnMouseOver(const IMouseEvent& event) = 0;
  // Takes a plain IEvent, unlike the other mouse calls, so a handler gets no mouse data through
  // its parameter.
  virtual void OnMouseLeave(const IEvent& event) = 0;
  virtual void OnMouseDrag(const IMouseEvent& event) = 0;
  virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
  virtual ~IMouseTarget() = default;
};

class IKeyboardTarget {
public:
  virtual void OnKeyDown(const IKeyEvent& event) = 0;
  virtual void OnKeyUp(const IKeyEvent& event) = 0;
  virtual void OnOtherKeyEvent(const IKeyEvent& event) = 0;
  // The one keyboard call that answers something; the others only notify.
  virtual bool AcceptsKey(const IKeyEvent& event) = 0;
  virtual void OnFocusGained(const IEvent& event) = 0;
  virtual void OnFocusLost(const IEvent& event) = 0;
  virtual ~IKeyboardTarget() = default;
};

// Passes every event to another target (borrowed, may be null: then the
// event is swallowed).
class CMouseTarget : public IMouseTarget {
public:
  // The target is fixed at construction. A derived class that overrides an event stops it from
  // reaching the target unless it calls the base method itself.
  explicit CMouseTarget(IMouseTarget* target) : m_target(target) {}
  void OnLeftButtonDown(const IMouseEvent& e) override { if (m_target) m_target->OnLeftButtonDown(e); }
  void OnLeftButtonUp(const IMouseEvent& e) override { if (m_target) m_target->OnLeftButtonUp(e); }
  void OnLeftClick(const IMouseEvent& e) override { if (m_target) m_target->OnLeftClick(e); }
  void OnLeftDoubleClick(const IMouseEvent& e) override { if (m_target) m_target->OnLeftDoubleClick(e); }
  void OnRightButtonDown(const IMouseEvent& e) override { if (m_target) m_target->OnRightButtonDown(e); }
  void OnRightButtonUp(const IMouseEvent& e) override { if (m_target) m_target->OnRightButtonUp(e); }
  void OnRightClick(const IMouseEvent& e) override { if (m_target) m_target->OnRightClick(e); }
  void OnRightDoubleClick(const IMouseEvent& e) override { if (m_target) m_target->OnRightDoubleClick(e); }
  void OnMouseEnter(const IMouseEvent& e) override { if (m_target) m_target->OnMouseEnter(e); }
  void OnMouseMove(const IMouseEvent& e) override { if (m_target) m_target->OnMouseMove(e); }
  void OnMouseOver(const IMouseEvent& e) override { if (m_target) m_target->OnMouseOver(e); }
  void OnMouseLeave(const IEvent& e) override { if (m_target) m_target->OnMouseLeave(e); }
  void OnMouseDrag(const IMouseEvent& e) override { if (m_target) m_target->OnMouseDrag(e); }
  void OnMouseWheel(const IMouseWheelEvent& e) override { if (m_target) m_target->OnMouseWheel(e); }

private:
  IMouseTarget* m_target;
};

// Works like CMouseTarget, with the target borrowed and allowed to be null.
class CKeyboardTarget : public IKeyboardTarget {
public:
  explicit CKeyboardTarget(IKeyboardTarget* target) : m_target(target) {}
  void OnKeyDown(const IKeyEvent& e) override { if (m_target) m_target->OnKeyDown(e); }
  void OnKeyUp(const IKeyEvent& e) override { if (m_target) m_target->OnKeyUp(e); }
  void OnOtherKeyEvent(const IKeyEvent& e) override { if (m_target) m_target->OnOtherKeyEvent(e); }
  // Without a target the answer is false, so a key is never claimed when nothing would receive it.
  bool AcceptsKey(const IKeyEvent& e) override { return m_target != nullptr && m_target->AcceptsKey(e); }
  void OnFocusGained(const IEvent& e) override { if (m_target) m_target->OnFocusGained(e); }
  void OnFocusLost(const IEvent& e) override { if (m_target) m_target->OnFocusLost(e); }

private:
  IKeyboardTarget* m_target;
};

// The defaults of a native widget or window: what they do not handle goes to
// the owner's native behaviour (CallDefaultProc).
class CNativeMouseTarget : public IMouseTarget {
public:
  // The owner is used without a null check on each event passed on, so it must be a valid object,
  // unlike the target of CMouseTarget.
  explicit CNativeMouseTarget(IWindowProc* owner) : m_owner(owner) {}
  void OnLeftButtonDown(const IMouseEvent& e) override { PassOn(e); }
  void OnLeftButtonUp(const IMouseEvent& e) override { PassOn(e); }
  void OnLeftClick(const IMouseEvent& e) override { PassOn(e); }
  void OnLeftDoubleClick(const IMouseEvent& e) override { PassOn(e); }
  void OnRightButtonDown(const IMouseEvent& e) override { PassOn(e); }
  void OnRightButtonUp(const IMouseEvent& e) override { PassOn(e); }
  // Single clicks, enter, move and leave end here without reaching the native procedure. Presses,
  // releases, double clicks, mouse over, drags and the wheel do reach it, so for a left click the
  // native side gets the down and the up but not the click.
  void OnRightClick(const IMouseEvent&) override {}
  void OnRightDoubleClick(const IMouseEvent& e) override { PassOn(e); }
  void OnMouseEnter(const IMouseEvent&) override {}
  void OnMouseMove(const IMouseEvent&) override {}
  void OnMouseOver(const IMouseEvent& e) override { PassOn(e); }
  void OnMouseLeave(const IEvent&) override {}
  void OnMouseDrag(const IMouseEvent& e) override { PassOn(e); }
  void OnMouseWheel(const IMouseWheelEvent& e) override { PassOn(e); }

private:
  // Takes the base event type so that mouse and wheel events share one path; only the native event
  // inside is handed over.
  void PassOn(const IEvent& e) { m_owner->CallDefaultProc(e.GetNativeEvent()); }
  IWindowProc* m_owner;
};

// Passes all key and focus notifications to the owner, which must not be null.
class CNativeKeyboardTarget : public IKeyboardTarget {
public:
  explicit CNativeKeyboardTarget(IWindowProc* owner) : m_owner(owner) {}
  void OnKeyDown(const IKeyEvent& e) override { PassOn(e); }
  void OnKeyUp(const IKeyEvent& e) override { PassOn(e); }
  void OnOtherKeyEvent(const IKeyEvent& e) override { PassOn(e); }
  // Claims no key, and answers without asking the owner. A control that wants keys has to override
  // this.
  bool AcceptsKey(const IKeyEvent&) override { return false; }
  void OnFocusGained(const IEvent& e) override { PassOn(e); }
  void OnFocusLost(const IEvent& e) override { PassOn(e); }

private:
  void PassOn(const IEvent& e) { m_owner->CallDefaultProc(e.GetNativeEvent()); }
  IWindowProc* m_owner;
};

// Default lifecycle handling for a native widget: it adds nothing to size, move, enable or destroy
// events, and hands only the move to a window on to the owner.
class CNativeWidgetEventsHandler : public IWidgetEventsTarget {
public:
  explicit CNativeWidgetEventsHandler(IWindowProc* owner) : m_owner(owner) {}
  void OnSize(const ISizeEvent&) override {}
  void OnMove(const IPositionEvent&) override {}
  void OnEnable(const IEnableEvent&) override {}
  void OnOtherWidgetEvent(const IEvent&) override {}
  // Must be true, since false makes the native creation fail.
  bool OnCreate(const IWindowCreateEvent&) override { return true; }
  void OnDestroy(const IEvent&) override {}
  void OnMovedToWindow(const IEvent& e) override { PassOn(e); }
  // Public here, unlike in the two input targets, so other code can also send an event to the
  // owner's native procedure through this handler.
  void PassOn(const IEvent& e) { m_owner->CallDefaultProc(e.GetNativeEvent()); }

private:
  IWindowProc* m_owner;
};

}  // namespace Vexlo::GUI
