#pragma once
// The commands that attach a skin's widgets and window-like objects to their
// parents once the parents exist: a native widget is created in its parent,
// a tooltip, menu or window is attached to it. They wait in an open list
// (the element handler's, or a window's until it is first shown).

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

namespace OpenCommandDetail {

inline bool CreateIn(GUI::IChildCreate& child, GUI::ILightWidget& parent) { return child.CreateInLightWidget(parent); }
inline bool CreateIn(GUI::IChildCreate& child, GUI::IWidget& parent) { return child.CreateNative(parent); }
inline bool CreateIn(GUI::IChildCreate& child, GUI::IWindow& parent) { return child.CreateInWindow(parent); }

}  // namespace OpenCommandDetail

// T is the kind of the parent: a light widget, a native widget or a window.
template <class T>
class TOpenWindowCommand : public Core::ICommand {
 public:
  // Neither is owned.
  TOpenWindowCommand(GUI::IChildCreate& child, T& parent) : m_child(child), m_parent(parent) {}
  void Execute() override { OpenCommandDetail::CreateIn(m_child, m_parent); }

 private:
  GUI::IChildCreate& m_child;
  T& m_parent;
};

// The same for a native widget of the skin. The native widget of the widget
// element that closed last is kept with it.
template <class T>
class TOpenWidgetCommand : public Core::ICommand {
 public:
  TOpenWidgetCommand(GUI::ICreatableWidget& child, T& parent, GUI::IWidget* lastClosed)
      : m_child(child), m_parent(parent), m_lastClosed(lastClosed) {}
  void Execute() override { OpenCommandDetail::CreateIn(m_child, m_parent); }
  GUI::IWidget* GetLastClosed() const { return m_lastClosed; }

 private:
  GUI::ICreatableWidget& m_child;
  T& m_parent;
  GUI::IWidget* m_lastClosed;
};

}  // namespace Vexlo::AppEngine
