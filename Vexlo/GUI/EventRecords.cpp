/*
 * Answers the toolkit's questions about mouse, wheel and key messages from the raw X11 input each
 * record refers to. The records hold references, so the native event must outlive them. Without
 * raw input they fall back to neutral answers: the origin, false, a delta of 0, kKeyUnrecognised
 * or -1.
 */
#include "Vexlo/GUI/EventRecords.h"

#include <cmath>

#include "Vexlo/GUI/X11/X11InputDispatch.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI::Private {

namespace {

bool ModifierDown(const CX11InputEvent* input, int modifier) {
  if (input == nullptr)
    return false;
  switch (modifier) {
    case kModifierOption: return (input->modifierFlags & kX11OptionFlag) != 0;
    case kModifierShift: return (input->modifierFlags & kX11ShiftFlag) != 0;
    case kModifierControl: return (input->modifierFlags & kX11ControlFlag) != 0;
    default: return false;
  }
}

}  // namespace

// One static instance serves all callers, so the returned reference stays valid after the record
// that gave it is gone.
const CX11NativeEvent& GetEmptyNativeEvent() {
  static const CX11NativeEvent empty(nullptr, EX11Selector::kNone);
  return empty;
}

Core::C2DPoint CX11MouseEvent::GetPosition() const {
  const CX11InputEvent* input = m_native.GetRawInput();
  CX11View* view = m_native.GetReceiver();
  if (input == nullptr || view == nullptr)
    return Core::C2DPoint();
  return view->ConvertFromTopLevel(input->locationInTopLevel);
}

bool CX11MouseEvent::IsModifierKeyDown(int modifier) const { return ModifierDown(m_native.GetRawInput(), modifier); }

// The states come from the flags given at construction, not from the input, yet without an input
// no button counts as down.
bool CX11MouseEvent::IsButtonDown(int button) const {
  if (m_native.GetRawInput() == nullptr)
    return false;
  switch (button) {
    case kButtonLeft: return m_left;
    case kButtonRight: return m_right;
    case kButtonMiddle: return m_middle;
    default: return false;
  }
}

bool CX11MouseEvent::IsAnyButtonDown() const {
  for (int button = 0; button <= 3; ++button)
    if (IsButtonDown(button))
      return true;
  return false;
}

// Truncates toward zero: 1.7 gives 1, and -0.6 gives 0, so a handler can receive a delta of 0.
int CX11MouseWheelEvent::GetDelta() const {
  const CX11InputEvent* input = m_native.GetRawInput();
  return input != nullptr ? static_cast<int>(std::trunc(input->deltaY)) : 0;
}

bool CX11MouseWheelEvent::IsModifierKeyDown(int modifier) const {
  return ModifierDown(m_native.GetRawInput(), modifier);
}

int CX11KeyEvent::GetKeyCode() const {
  const CX11InputEvent* input = m_native.GetRawInput();
  if (input == nullptr)
    return kKeyUnrecognised;
  // A flags change is judged by the modifiers now held, not by a keysym. Option is tested first,
  // so Option and Shift together report kKeyOption; with neither held, as after a release, the key
  // is unrecognised.
  if (input->type == kX11FlagsChanged) {
    if ((input->modifierFlags & kX11OptionFlag) != 0)
      return kKeyOption;
    return (input->modifierFlags & kX11ShiftFlag) != 0 ? kKeyShift : kKeyUnrecognised;
  }
  if (input->type == kX11KeyDown || input->type == kX11KeyUp)
    return KeyCodeOfKeysym(input->keysym);
  return kKeyUnrecognised;
}

int CX11KeyEvent::GetCharacter() const {
  const CX11InputEvent* input = m_native.GetRawInput();
  return input != nullptr ? CharacterOfText(input->characters) : -1;
}

bool CX11KeyEvent::IsModifierKeyDown(int modifier) const { return ModifierDown(m_native.GetRawInput(), modifier); }

// Reads the real flags change, although GetNativeEvent of this record returns the empty event.
bool CX11ModifierKeyEvent::IsModifierKeyDown(int modifier) const {
  return ModifierDown(m_native.GetRawInput(), modifier);
}

}  // namespace Vexlo::GUI::Private
