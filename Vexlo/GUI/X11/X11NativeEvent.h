#pragma once
// The messages a view receives, and the record that carries one. A view's
// widget sees every message first (its handlers may pass it on unchanged to
// the view's own behaviour with CallSuperclass); a view without a widget
// gets its own behaviour at once.

#include <X11/X.h>

#include <cstdint>

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/GUI/Events.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;

namespace Vexlo::GUI {

class CX11View;
class CX11NativeClass;

enum class EX11Selector {
  kNone,
  kMouseDown,
  kMouseDragged,
  kMouseUp,
  kRightMouseDown,
  kRightMouseDragged,
  kRightMouseUp,
  kOtherMouseDown,
  kOtherMouseDragged,
  kOtherMouseUp,
  kKeyDown,
  kKeyUp,
  kFlagsChanged,
  kScrollWheel,
  kMouseMoved,
  kMouseEntered,
  kMouseExited,
  kHitTest,
  kAcceptsFirstResponder,
  kBecomeFirstResponder,
  kResignFirstResponder,
  kCanBecomeKeyView,
  kDealloc,
  kViewDidHide,
  kViewDidUnhide,
  kSetEnabled,
  kFrameChanged,
  kViewDidMoveToWindow,
  kDrawRect,
  kIsOpaque,
  kAcceptsFirstMouse,
};

// Event types, numbered as the toolkit's routing tables number them.
enum EX11InputType {
  kX11LeftMouseDown = 1,
  kX11LeftMouseUp = 2,
  kX11RightMouseDown = 3,
  kX11RightMouseUp = 4,
  kX11MouseMoved = 5,
  kX11LeftMouseDragged = 6,
  kX11RightMouseDragged = 7,
  kX11MouseEntered = 8,
  kX11MouseExited = 9,
  kX11KeyDown = 10,
  kX11KeyUp = 11,
  kX11FlagsChanged = 12,
  kX11ScrollWheel = 22,
  kX11OtherMouseDown = 25,
  kX11OtherMouseUp = 26,
  kX11OtherMouseDragged = 27,
};

// Modifier flags of an input event.
constexpr uint32_t kX11ShiftFlag = 0x20000;
constexpr uint32_t kX11ControlFlag = 0x40000;
constexpr uint32_t kX11OptionFlag = 0x80000;
// Set on keys of the editing and cursor block (forward Delete among them).
constexpr uint32_t kX11FunctionKeyFlag = 0x800000;

// One translated X input event: where, which buttons and keys, how many
// clicks. Positions are in the top-level's pixels.
struct CX11InputEvent {
  int type = 0;
  Core::C2DPoint locationInTopLevel;
  // The view tree the location belongs to.
  CX11View* topLevel = nullptr;
  int clickCount = 0;
  uint32_t modifierFlags = 0;
  double deltaY = 0.0;
  KeySym keysym = 0;
  // UTF-8, terminated; the text typed and the text without modifiers. An
  // input method commits a whole phrase in one event: room for it.
  char characters[256] = {};
  char charactersIgnoringModifiers[16] = {};
  unsigned long time = 0;
};

// The record of one message: receiver, selector and the arguments and
// results of its kind.
class CX11NativeEvent : public INativeEvent, public IEvent {
public:
  CX11NativeEvent(CX11View* receiver, EX11Selector selector) : m_receiver(receiver), m_selector(selector) {}

  const INativeEvent& GetNativeEvent() const override { return *this; }
  // Hands the message to the native class's behaviour for it.
  void CallSuperclass(const CX11NativeClass* nativeClass) const override;
  void* GetObject() const override { return m_receiver; }
  int GetSelector() const override { return static_cast<int>(m_selector); }
  const CX11InputEvent* GetInputEvent() const override { return m_passOn ? m_input : nullptr; }
  const void* GetData() const override { return m_data; }

  CX11View* GetReceiver() const { return m_receiver; }
  EX11Selector GetSelectorKind() const { return m_selector; }
  // The input event whether or not it is passed on.
  const CX11InputEvent* GetRawInput() const { return m_input; }

  // kMouse..., kKey..., kFlagsChanged, kScrollWheel and tracking messages.
  void SetInput(const CX11InputEvent* input) { m_input = input; }
  void SetPassOn(bool passOn) { m_passOn = passOn; }
  // kSetEnabled.
  bool boolArgument = false;
  // kAcceptsFirstResponder, kBecomeFirstResponder, kResignFirstResponder,
  // kCanBecomeKeyView, kIsOpaque, kAcceptsFirstMouse.
  mutable bool boolResult = false;
  // kHitTest: the point in the superview's coordinates, and the view found.
  Core::C2DPoint point;
  mutable CX11View* resultView = nullptr;
  // kDrawRect: the bounds of what is drawn and its rectangles (the region),
  // in the view's coordinates, and the context, whose origin is the view's
  // top-left corner and whose clip is the region.
  Core::C2DRectangle rect;
  const cairo_region_t* region = nullptr;
  cairo_t* context = nullptr;

private:
  CX11View* m_receiver;
  EX11Selector m_selector;
  const CX11InputEvent* m_input = nullptr;
  const void* m_data = nullptr;
  bool m_passOn = true;
};

}  // namespace Vexlo::GUI
