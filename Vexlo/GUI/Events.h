#pragma once
// The event records every input, size, creation and enable notification of
// the toolkit carries. A record presents the message in portable terms and
// keeps the captured native message, so that a handler that does not take
// it can pass it on unchanged (CallSuperclass on its native event).

#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {

class CX11NativeClass;
struct CX11InputEvent;

// Portable key codes (IKeyEvent::GetKeyCode). A key with no special meaning
// reports kKeyCharacter; its character comes from GetCharacter.
enum EKeyCode {
  kKeyCharacter = 0,
  kKeyReturn = 1,
  kKeySpace = 2,
  kKeyTab = 3,
  kKeyEscape = 4,
  kKeyShift = 5,
  kKeyOption = 6,  // also the Menu key
  kKeyUp = 7,
  kKeyDown = 8,
  kKeyLeft = 9,
  kKeyRight = 10,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyDelete = 13,     // forward delete
  kKeyBackspace = 14,
  kKeyUnrecognised = 15,
};

// Modifier indexes (IsModifierKeyDown); Option is Alt (Mod1).
enum EModifier { kModifierOption = 0, kModifierShift = 1, kModifierControl = 2 };
// Button indexes (IsButtonDown).
enum EMouseButton { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

class INativeEvent;

class IEvent {
public:
  virtual const INativeEvent& GetNativeEvent() const = 0;
  virtual ~IEvent() = default;
};

// The captured native message.
class INativeEvent {
public:
  // Hands the message to that native class's own behaviour; nothing for a
  // null class or an empty record.
  virtual void CallSuperclass(const CX11NativeClass* nativeClass) const = 0;
  // The receiving view.
  virtual void* GetObject() const = 0;
  virtual int GetSelector() const = 0;
  // The input event of mouse, key and wheel messages, else null.
  virtual const CX11InputEvent* GetInputEvent() const = 0;
  virtual const void* GetData() const = 0;
  virtual ~INativeEvent() = default;
};

class IPositionEvent : public virtual IEvent {
public:
  virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseEvent : public virtual IPositionEvent {
public:
  virtual bool IsModifierKeyDown(int modifier) const = 0;
  virtual bool IsButtonDown(int button) const = 0;
  virtual bool IsAnyButtonDown() const = 0;
};

class ISizeEvent : public virtual IEvent {
public:
  virtual Core::C2DSize GetSize() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
  virtual int GetDelta() const = 0;
  virtual bool IsModifierKeyDown(int modifier) const = 0;
};

class IKeyEvent : public virtual IEvent {
public:
  virtual int GetKeyCode() const = 0;
  virtual int GetCharacter() const = 0;
  virtual bool IsModifierKeyDown(int modifier) const = 0;
  virtual int GetRepeatCount() const = 0;
};

class IWindowCreateEvent : public virtual IEvent {};

class IEnableEvent : public virtual IEvent {
public:
  virtual bool IsEnabled() const = 0;
};

}  // namespace Vexlo::GUI
