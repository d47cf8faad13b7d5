#pragma once
// The records the routing builds over a captured message, presenting it in
// the toolkit's terms: positions in the receiving view's top-left pixels,
// portable key codes, button and modifier states.

#include "Vexlo/GUI/Events.h"
#include "Vexlo/GUI/X11/X11NativeEvent.h"

namespace Vexlo::GUI::Private {

// The empty native event: passing it on does nothing.
const CX11NativeEvent& GetEmptyNativeEvent();

// A record without a native message of its own (frame processing).
class CDummyEvent : public IEvent {
public:
  const INativeEvent& GetNativeEvent() const override { return GetEmptyNativeEvent(); }
};

// A plain record over a native message.
class CEvent : public IEvent {
public:
  explicit CEvent(const INativeEvent& native) : m_native(&native) {}
  const INativeEvent& GetNativeEvent() const override { return *m_native; }

private:
  const INativeEvent* m_native;
};

class CX11MouseEvent : public IMouseEvent {
public:
  CX11MouseEvent(const CX11NativeEvent& native, bool right, bool left, bool middle)
      : m_native(native), m_right(right), m_left(left), m_middle(middle) {}
  const INativeEvent& GetNativeEvent() const override { return m_native; }
  Core::C2DPoint GetPosition() const override;
  bool IsModifierKeyDown(int modifier) const override;
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override;

private:
  const CX11NativeEvent& m_native;
  bool m_right, m_left, m_middle;
};

class CX11MouseWheelEvent : public IMouseWheelEvent {
public:
  explicit CX11MouseWheelEvent(const CX11NativeEvent& native) : m_native(native) {}
  const INativeEvent& GetNativeEvent() const override { return m_native; }
  int GetDelta() const override;
  bool IsModifierKeyDown(int modifier) const override;

private:
  const CX11NativeEvent& m_native;
};

class CX11KeyEvent : public IKeyEvent {
public:
  explicit CX11KeyEvent(const CX11NativeEvent& native) : m_native(native) {}
  const INativeEvent& GetNativeEvent() const override { return m_native; }
  int GetKeyCode() const override;
  int GetCharacter() const override;
  bool IsModifierKeyDown(int modifier) const override;
  int GetRepeatCount() const override { return 1; }

private:
  const CX11NativeEvent& m_native;
};

// A modifier key change made out of a flags change; passing it on does
// nothing (the flags change itself goes on once).
class CX11ModifierKeyEvent : public IKeyEvent {
public:
  CX11ModifierKeyEvent(const CX11NativeEvent& native, int keyCode) : m_native(native), m_keyCode(keyCode) {}
  const INativeEvent& GetNativeEvent() const override { return GetEmptyNativeEvent(); }
  int GetKeyCode() const override { return m_keyCode; }
  int GetCharacter() const override { return -1; }
  bool IsModifierKeyDown(int modifier) const override;
  int GetRepeatCount() const override { return 1; }

private:
  const CX11NativeEvent& m_native;
  int m_keyCode;
};

class CX11SizeEvent : public ISizeEvent {
public:
  explicit CX11SizeEvent(const Core::C2DSize& size) : m_size(size) {}
  const INativeEvent& GetNativeEvent() const override { return GetEmptyNativeEvent(); }
  Core::C2DSize GetSize() const override { return m_size; }

private:
  Core::C2DSize m_size;
};

// The moved view's new origin in its superview.
class CX11PositionEvent : public IPositionEvent {
public:
  explicit CX11PositionEvent(const Core::C2DPoint& origin) : m_origin(origin) {}
  const INativeEvent& GetNativeEvent() const override { return GetEmptyNativeEvent(); }
  Core::C2DPoint GetPosition() const override { return m_origin; }

private:
  Core::C2DPoint m_origin;
};

class CX11OpenEvent : public IWindowCreateEvent {
public:
  explicit CX11OpenEvent(const Core::C2DRectangle& rect) : m_rect(rect) {}
  const INativeEvent& GetNativeEvent() const override { return GetEmptyNativeEvent(); }
  const Core::C2DRectangle& GetRect() const { return m_rect; }

private:
  Core::C2DRectangle m_rect;
};

class CX11EnableEvent : public IEnableEvent {
public:
  explicit CX11EnableEvent(const CX11NativeEvent& native) : m_native(native) {}
  const INativeEvent& GetNativeEvent() const override { return m_native; }
  bool IsEnabled() const override { return m_native.boolArgument; }

private:
  const CX11NativeEvent& m_native;
};

// What a light-widget host hands a child: the source's positions moved by
// the offset (the child's negated position).
class CTranslatedMouseEvent : public IMouseEvent {
public:
  explicit CTranslatedMouseEvent(const IMouseEvent& source) : m_source(source) {}
  void SetOffset(const Core::C2DPoint& offset) { m_offset = offset; }
  const INativeEvent& GetNativeEvent() const override { return m_source.GetNativeEvent(); }
  Core::C2DPoint GetPosition() const override {
    Core::C2DPoint p = m_source.GetPosition();
    p.Offset(m_offset);
    return p;
  }
  bool IsModifierKeyDown(int modifier) const override { return m_source.IsModifierKeyDown(modifier); }
  bool IsButtonDown(int button) const override { return m_source.IsButtonDown(button); }
  bool IsAnyButtonDown() const override { return m_source.IsAnyButtonDown(); }

private:
  Core::C2DPoint m_offset;
  const IMouseEvent& m_source;
};

}  // namespace Vexlo::GUI::Private
