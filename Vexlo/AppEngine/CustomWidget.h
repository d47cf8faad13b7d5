#pragma once
// The contract of widgets that come from outside the skin engine (see
// CustomWidgetFactory.h): what a custom widget answers, and what the engine
// hands it when it binds to the skin's model.

#include <cstdint>

#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/GUI/InputTargets.h"
#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::AppEngine {

// Repaints of the widget being connected, in widget coordinates.
class IAppGuiNotifier {
 public:
  virtual void Invalidate(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual ~IAppGuiNotifier() = default;
};

// The model lookups of a custom action, and the widget's notifier
// (borrowed; the one of the pre-parse pass dies right after Detach).
class IAppGuiConnect : public IAppModelConnect {
 public:
  virtual IAppGuiNotifier* GetNotifier() = 0;
  ~IAppGuiConnect() override = default;
};

class ICustomGraphics {
 public:
  // -1: no size of its own in that direction.
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;
  // The size the layout gave the widget, never negative.
  virtual void SetWidth(int32_t width) = 0;
  virtual void SetHeight(int32_t height) = 0;
  // Paints into the surface's native context (a cairo context here), set
  // up as for any light widget's graphics.
  virtual void Draw(Graphics::NativeContext context) = 0;
  virtual bool IsTransparent() = 0;
  virtual bool HitTest(int32_t x, int32_t y) = 0;
  virtual ~ICustomGraphics() = default;
};

// Each answers whether it handled the event; the focus answers are ignored.
class ICustomKeyboardTarget {
 public:
  virtual bool AcceptsKey(const GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyDown(const GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyUp(const GUI::IKeyEvent& event) = 0;
  virtual bool OnFocusGained(const GUI::IEvent& event) = 0;
  virtual bool OnFocusLost(const GUI::IEvent& event) = 0;
  virtual ~ICustomKeyboardTarget() = default;
};

// One operation per mouse event of the toolkit, in its order; each
// answers whether it handled the event.
class ICustomMouseTarget {
 public:
  virtual bool OnLeftButtonDown(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftButtonUp(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftDoubleClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonDown(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonUp(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnRightDoubleClick(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseEnter(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseMove(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseOver(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseLeave(const GUI::IEvent& event) = 0;
  virtual bool OnMouseDrag(const GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseWheel(const GUI::IMouseWheelEvent& event) = 0;
  virtual ~ICustomMouseTarget() = default;
};

class ICustomWidget {
 public:
  // Borrowed; null: nothing is reported. Answers the previous log.
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  // Resolves the model objects the widget uses; true when everything it
  // requires was found.
  virtual bool Attach(IAppGuiConnect& connect) = 0;
  // Forgets every resolved object and the notifier.
  virtual void Detach() = 0;
  // Each borrowed, null for none.
  virtual ICustomGraphics* GetGraphics() = 0;
  virtual ICustomKeyboardTarget* GetKeyboardTarget() = 0;
  virtual ICustomMouseTarget* GetMouseTarget() = 0;
  virtual ~ICustomWidget() = default;
};

}  // namespace Vexlo::AppEngine
