/*
 * Turns the X events of one top-level into messages for its views. DispatchInput chooses a handler
 * by event type; the button, motion and key handlers build a CX11InputEvent with InputAt and pass
 * it through SendInput to a view found by hit test, by the remembered press, by the hover list or
 * as the first responder. What must last between events lives in the top-level's GetInput(). A
 * handler in a view may change the tree or that state while a message is being sent, so views are
 * looked up again between messages.
 */
#include "Vexlo/GUI/X11/X11InputDispatch.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"

namespace Vexlo::GUI {

namespace {

// X counts buttons from 1: button 1 gives 1, button 3 gives 4. OnButton has turned away numbers
// above 3 before it calls this.
int ButtonBit(unsigned button) { return 1 << (button - 1); }

// Four bytes at most and the terminator. U+20AC takes the third branch and becomes E2 82 AC; 0 and
// codes from 0x110000 up give an empty string.
void EncodeUtf8(uint32_t code, char* out, size_t size) {
  char buffer[5] = {};
  if (code < 0x80) {
    buffer[0] = static_cast<char>(code);
  } else if (code < 0x800) {
    buffer[0] = static_cast<char>(0xC0 | (code >> 6));
    buffer[1] = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    buffer[0] = static_cast<char>(0xE0 | (code >> 12));
    buffer[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    buffer[2] = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    buffer[0] = static_cast<char>(0xF0 | (code >> 18));
    buffer[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    buffer[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    buffer[3] = static_cast<char>(0x80 | (code & 0x3F));
  }
  std::snprintf(out, size, "%s", buffer);
}

// Latin-1 keysyms are their code points; Unicode keysyms carry theirs.
uint32_t CodeOfKeysym(KeySym keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
    return static_cast<uint32_t>(keysym);
  // The top byte 01 marks a Unicode keysym: 0x010020AC gives 0x20AC.
  if ((keysym & 0xff000000) == 0x01000000)
    return static_cast<uint32_t>(keysym & 0x00ffffff);
  // These keysyms lie outside both ranges and get their ASCII control codes. 0 stands for no text,
  // as for the arrows.
  switch (keysym) {
    case XK_BackSpace: return 8;
    case XK_Tab: case XK_ISO_Left_Tab: return 9;
    case XK_Return: case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_Delete: case XK_KP_Delete: return 127;
    default: return 0;
  }
}

// 0 tells OnKey that the key is no modifier and goes out as key down or key up.
uint32_t ModifierFlagOfKeysym(KeySym keysym) {
  switch (keysym) {
    case XK_Shift_L: case XK_Shift_R: return kX11ShiftFlag;
    case XK_Control_L: case XK_Control_R: return kX11ControlFlag;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return kX11OptionFlag;
    default: return 0;
  }
}

// Sets the keysym, the text as typed and the text without modifiers. OnKey needs the keysym before
// it can tell a modifier from another key.
void FillKeyText(CX11TopLevel& topLevel, XKeyEvent& key, CX11InputEvent& input) {
  KeySym keysym = NoSymbol;
  char text[sizeof input.characters] = {};
  int length = 0;
  XIC context = topLevel.GetInputContext();
  // Xutf8LookupString is defined for presses only, so a release takes the path through the keysym.
  if (key.type == KeyPress && context != nullptr) {
    Status status = 0;
    // The call writes no terminator; the byte held back stays zero and ends the text.
    length = Xutf8LookupString(context, &key, text, sizeof text - 1, &keysym, &status);
    // On overflow the length is the size that would be needed, not the bytes written, so it must
    // not count as text.
    if (status == XBufferOverflow || status == XLookupNone)
      length = 0;
    // With XLookupChars there is text but no keysym was returned; it is taken from the key's
    // unshifted position.
    if (status == XLookupChars)
      keysym = XLookupKeysym(&key, 0);
  }
  if (length == 0) {
    // No input method, or a release: the text comes from the keysym.
    char latin[8] = {};
    // Wanted for the keysym; the Latin-1 bytes are dropped, because above 0x7f they would not be
    // valid UTF-8.
    XLookupString(&key, latin, sizeof latin - 1, &keysym, nullptr);
    if (const uint32_t code = CodeOfKeysym(keysym))
      EncodeUtf8(code, text, sizeof text);
  }
  input.keysym = keysym;
  std::snprintf(input.characters, sizeof input.characters, "%s", text);
  // Without modifiers but Shift, as the routing expects.
  XKeyEvent plain = key;
  // Ctrl+Shift+A thus gives "A" here, whatever Control did to the text above. Lock and the other
  // modifiers are masked out too.
  plain.state &= ShiftMask;
  KeySym plainKeysym = NoSymbol;
  char ignored[8] = {};
  XLookupString(&plain, ignored, sizeof ignored - 1, &plainKeysym, nullptr);
  if (const uint32_t code = CodeOfKeysym(plainKeysym))
    EncodeUtf8(code, input.charactersIgnoringModifiers, sizeof input.charactersIgnoringModifiers);
}

// The hit test takes its point in the coordinates the root's frame is given in, hence the added
// origin: with the root at (10, 5), the point (3, 4) is sent as (13, 9).
CX11View* HitTestAt(CX11TopLevel& topLevel, const Core::C2DPoint& point) {
  CX11View& root = topLevel.GetRoot();
  CX11NativeEvent hit(&root, EX11Selector::kHitTest);
  hit.point = Core::C2DPoint(point.x + root.GetFrame().origin.x, point.y + root.GetFrame().origin.y);
  root.Send(hit);
  return hit.resultView;
}

// Null is accepted, so a caller can pass on a hit test or lookup that found nothing. The message
// points to the caller's event while it is sent.
void SendInput(CX11View* view, EX11Selector selector, const CX11InputEvent& input) {
  if (view == nullptr)
    return;
  CX11NativeEvent message(view, selector);
  message.SetInput(&input);
  view->Send(message);
}

// Parents are listed before their children. A hidden view cuts off its whole subtree, while one
// that does not track or lies elsewhere still has its children searched.
void CollectTracking(CX11View& view, const Core::C2DPoint& point, std::vector<CX11View*>& under) {
  if (view.IsHidden())
    return;
  if (view.TracksMouse() && view.GetVisibleRectInTopLevel().Contains(point))
    under.push_back(&view);
  // A subview with a top-level of its own is left to that one.
  for (CX11View* subview : view.GetSubviews())
    if (subview->GetOwnTopLevel() == nullptr)
      CollectTracking(*subview, point, under);
}

bool Contains(const std::vector<CX11View*>& views, CX11View* view) {
  return std::find(views.begin(), views.end(), view) != views.end();
}

// Entered and exited for the views the pointer came to and left; moves to
// every view under it when no button is held.
void TrackPointer(CX11TopLevel& topLevel, CX11InputEvent input, bool sendMoves) {
  auto& state = topLevel.GetInput();
  std::vector<CX11View*> under;
  if (state.pointerInside)
    CollectTracking(topLevel.GetRoot(), input.locationInTopLevel, under);
  // The new list is stored before any message goes out, so that a handler sees the current state.
  // If it held {A, B} and is now {A, C}, B gets exited, C gets entered and A neither.
  const std::vector<CX11View*> before = state.hovered;
  state.hovered = under;
  // An earlier handler may have destroyed a view of the old list, so each is looked up before it
  // is used.
  for (CX11View* view : before)
    if (!Contains(under, view) && CX11View::FromHandle(view) != nullptr) {
      input.type = kX11MouseExited;
      SendInput(view, EX11Selector::kMouseExited, input);
    }
  // The stored list is read again each time: a view that has dropped out of it meanwhile is
  // skipped.
  for (CX11View* view : under)
    if (!Contains(before, view) && Contains(topLevel.GetInput().hovered, view)) {
      input.type = kX11MouseEntered;
      SendInput(view, EX11Selector::kMouseEntered, input);
    }
  if (!sendMoves)
    return;
  input.type = kX11MouseMoved;
  // Copied, since a handler may change the list during the loop.
  const std::vector<CX11View*> moved = topLevel.GetInput().hovered;
  for (CX11View* view : moved)
    if (Contains(topLevel.GetInput().hovered, view))
      SendInput(view, EX11Selector::kMouseMoved, input);
}

CX11InputEvent InputAt(CX11TopLevel& topLevel, int x, int y, unsigned stateMask, unsigned long time) {
  CX11InputEvent input;
  input.topLevel = &topLevel.GetRoot();
  input.locationInTopLevel = Core::C2DPoint(x, y);
  input.modifierFlags = FlagsOfState(stateMask);
  input.time = time;
  return input;
}

void OnButton(CX11TopLevel& topLevel, XButtonEvent& button) {
  auto& state = topLevel.GetInput();
  CX11InputEvent input = InputAt(topLevel, button.x, button.y, button.state, button.time);
  state.pointer = input.locationInTopLevel;

  // X reports a wheel step as a press and a release of the same button; taking the press alone
  // scrolls once per step.
  if (button.button == 4 || button.button == 5) {
    if (button.type != ButtonPress)
      return;
    input.type = kX11ScrollWheel;
    input.deltaY = button.button == 4 ? 1.0 : -1.0;
    SendInput(HitTestAt(topLevel, input.locationInTopLevel), EX11Selector::kScrollWheel, input);
    return;
  }
  // Higher buttons leave before they can touch the click count or the mask of held buttons.
  if (button.button > 3)
    return;
  const bool left = button.button == 1, right = button.button == 3;
  std::shared_ptr<CX11RunLoop> loop = CX11RunLoop::GetCurrent();

  if (button.type == ButtonPress) {
    // Each press is compared with the one before it, not with the first: presses of one button at
    // 1000, 1400 and 1800 ms in one place count 1, 2, 3.
    const bool again = state.lastPressButton == static_cast<int>(button.button) &&
                       button.time - state.lastPressTime <= kDoubleClickMs &&
                       std::abs(button.x - state.lastPressPosition.x) <= kDoubleClickDistance &&
                       std::abs(button.y - state.lastPressPosition.y) <= kDoubleClickDistance;
    state.clickCount = again ? state.clickCount + 1 : 1;
    state.lastPressButton = static_cast<int>(button.button);
    state.lastPressTime = button.time;
    state.lastPressPosition = input.locationInTopLevel;
    input.clickCount = state.clickCount;

    // Inside a host window nobody gives us the keyboard: a click takes it.
    CX11Display& x = CX11Display::Get();
    if (Display* display = x.GetDisplay()) {
      // The server answers with an error when the window is not viewable, and Xlib's default
      // handler would end the process.
      x.BeginErrorTrap();
      XSetInputFocus(display, topLevel.GetXWindow(), RevertToParent, button.time);
      x.EndErrorTrap();
    }
    CX11View* view = HitTestAt(topLevel, input.locationInTopLevel);
    // The first button held owns the drag. If the right one joins the left, pressedButton stays 1
    // and drags remain left drags, and tracking is begun once for both.
    if (state.buttonsDown == 0) {
      state.pressedView = view;
      state.pressedButton = static_cast<int>(button.button);
      loop->BeginTracking();
    }
    state.buttonsDown |= ButtonBit(button.button);
    if (view != nullptr) {
      CX11NativeEvent accepts(view, EX11Selector::kAcceptsFirstResponder);
      view->Send(accepts);
      if (accepts.boolResult && CX11View::FromHandle(view) != nullptr)
        topLevel.MakeFirstResponder(view);
    }
    // Asking the view or moving the focus may have destroyed it. The button is already marked as
    // held, so its release still ends the tracking.
    if (CX11View::FromHandle(view) == nullptr)
      return;
    input.type = left ? kX11LeftMouseDown : right ? kX11RightMouseDown : kX11OtherMouseDown;
    SendInput(view, left ? EX11Selector::kMouseDown : right ? EX11Selector::kRightMouseDown
                                                           : EX11Selector::kOtherMouseDown,
              input);
    return;
  }

  input.clickCount = state.clickCount;
  // The release follows the press even when the pointer has left the view. The hit test serves
  // when the press found no view.
  CX11View* view = state.pressedView != nullptr ? state.pressedView : HitTestAt(topLevel, input.locationInTopLevel);
  // Keeps EndTracking paired with BeginTracking: a release whose press was not seen here ends
  // nothing. With left and right held the mask is 5; releasing left leaves 4 and tracking goes on
  // until right is up.
  const bool wasDown = (state.buttonsDown & ButtonBit(button.button)) != 0;
  state.buttonsDown &= ~ButtonBit(button.button);
  if (state.buttonsDown == 0) {
    state.pressedView = nullptr;
    if (wasDown)
      loop->EndTracking();
  }
  input.type = left ? kX11LeftMouseUp : right ? kX11RightMouseUp : kX11OtherMouseUp;
  SendInput(view, left ? EX11Selector::kMouseUp : right ? EX11Selector::kRightMouseUp : EX11Selector::kOtherMouseUp,
            input);
}

// Serves motion and entering alike, so hovering starts as soon as the pointer comes in.
void OnMotion(CX11TopLevel& topLevel, int x, int y, unsigned stateMask, unsigned long time) {
  auto& state = topLevel.GetInput();
  CX11InputEvent input = InputAt(topLevel, x, y, stateMask, time);
  state.pointer = input.locationInTopLevel;
  state.pointerInside = true;
  // During a drag the hover list is still kept up to date, but moves are replaced by drags to the
  // pressed view.
  if (state.buttonsDown != 0) {
    TrackPointer(topLevel, input, false);
    const int button = state.pressedButton;
    input.type = button == 1 ? kX11LeftMouseDragged : button == 3 ? kX11RightMouseDragged : kX11OtherMouseDragged;
    // The entered and exited handlers just run may have destroyed the pressed view; a failed
    // lookup drops the drag.
    SendInput(CX11View::FromHandle(state.pressedView),
              button == 1   ? EX11Selector::kMouseDragged
              : button == 3 ? EX11Selector::kRightMouseDragged
                            : EX11Selector::kOtherMouseDragged,
              input);
    return;
  }
  TrackPointer(topLevel, input, true);
}

void OnKey(CX11TopLevel& topLevel, XKeyEvent& key) {
  auto& state = topLevel.GetInput();
  CX11InputEvent input = InputAt(topLevel, key.x, key.y, key.state, key.time);
  FillKeyText(topLevel, key, input);
  CX11View* responder = state.firstResponder;
  // In a window of ours a key nobody focused still reaches the window
  // (through its content); elsewhere (a host's window) it is dropped.
  if (responder == nullptr && topLevel.GetRoot().GetWindow() != nullptr)
    responder = &topLevel.GetRoot();
  if (const uint32_t flag = ModifierFlagOfKeysym(input.keysym)) {
    // X reports the state before the event: the flags after it are what a
    // flags change carries.
    input.modifierFlags = key.type == KeyPress ? (input.modifierFlags | flag) : (input.modifierFlags & ~flag);
    input.type = kX11FlagsChanged;
    state.modifierFlags = input.modifierFlags;
    SendInput(responder, EX11Selector::kFlagsChanged, input);
    return;
  }
  input.type = key.type == KeyPress ? kX11KeyDown : kX11KeyUp;
  SendInput(responder, key.type == KeyPress ? EX11Selector::kKeyDown : EX11Selector::kKeyUp, input);
}

}  // namespace

// Mod1 is taken as the option key. Lock, the other modifiers and the held buttons in the mask are
// ignored.
uint32_t FlagsOfState(unsigned state) {
  uint32_t flags = 0;
  if ((state & ShiftMask) != 0)
    flags |= kX11ShiftFlag;
  if ((state & ControlMask) != 0)
    flags |= kX11ControlFlag;
  if ((state & Mod1Mask) != 0)
    flags |= kX11OptionFlag;
  return flags;
}

// Keypad keys named here share the code of their main key; what is not named, letters and digits
// included, is a character.
int KeyCodeOfKeysym(KeySym keysym) {
  switch (keysym) {
    case NoSymbol: return kKeyUnrecognised;
    case XK_Tab: case XK_ISO_Left_Tab: case XK_KP_Tab: return kKeyTab;
    case XK_Return: case XK_KP_Enter: return kKeyReturn;
    case XK_Escape: return kKeyEscape;
    case XK_space: case XK_KP_Space: return kKeySpace;
    case XK_BackSpace: return kKeyBackspace;
    case XK_Delete: case XK_KP_Delete: return kKeyDelete;
    case XK_Up: case XK_KP_Up: return kKeyUp;
    case XK_Down: case XK_KP_Down: return kKeyDown;
    case XK_Left: case XK_KP_Left: return kKeyLeft;
    case XK_Right: case XK_KP_Right: return kKeyRight;
    case XK_Prior: case XK_KP_Prior: return kKeyPageUp;
    case XK_Next: case XK_KP_Next: return kKeyPageDown;
    case XK_Menu: return kKeyOption;
    default: return kKeyCharacter;
  }
}

int CharacterOfText(const char* utf8) {
  if (utf8 == nullptr || utf8[0] == '\0')
    return -1;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  uint32_t code = 0;
  int length = 0;
  // The lead byte tells the length and gives the top bits of the code; a stray continuation byte
  // is refused.
  if (p[0] < 0x80) {
    code = p[0];
    length = 1;
  } else if ((p[0] & 0xE0) == 0xC0) {
    code = p[0] & 0x1F;
    length = 2;
  } else if ((p[0] & 0xF0) == 0xE0) {
    code = p[0] & 0x0F;
    length = 3;
  } else if ((p[0] & 0xF8) == 0xF0) {
    code = p[0] & 0x07;
    length = 4;
  } else {
    return -1;
  }
  // A terminator is no continuation byte either, so a sequence cut short ends here and nothing is
  // read past the string.
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80)
      return -1;
    code = code << 6 | (p[i] & 0x3F);
  }
  if (p[length] != '\0')
    return -1;  // more than one character
  // Keeps the low 8 bits as signed: U+00E9 is 233 and gives -23, U+20AC keeps 0xAC and gives -84.
  return static_cast<int8_t>(static_cast<uint8_t>(code));
}

void DispatchInput(CX11TopLevel& topLevel, XEvent& event) {
  auto& state = topLevel.GetInput();
  switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
      OnButton(topLevel, event.xbutton);
      break;
    case MotionNotify:
      OnMotion(topLevel, event.xmotion.x, event.xmotion.y, event.xmotion.state, event.xmotion.time);
      break;
    case EnterNotify:
      OnMotion(topLevel, event.xcrossing.x, event.xcrossing.y, event.xcrossing.state, event.xcrossing.time);
      break;
    case LeaveNotify:
      // The pointer went into a child window and is still within this one.
      if (event.xcrossing.detail == NotifyInferior)
        break;
      // Cleared first: TrackPointer then finds no view under the pointer and sends exited to those
      // hovered until now.
      state.pointerInside = false;
      TrackPointer(topLevel, InputAt(topLevel, event.xcrossing.x, event.xcrossing.y, 0, event.xcrossing.time), false);
      break;
    case KeyPress:
    case KeyRelease:
      OnKey(topLevel, event.xkey);
      break;
    case FocusIn:
    case FocusOut:
      // Such an event comes from where the pointer is, not from this window gaining or losing the
      // focus itself.
      if (event.xfocus.detail == NotifyPointer)
        break;
      state.isKey = event.type == FocusIn;
      // The input method composes for the context that has the focus, so it must follow the
      // window's.
      if (XIC context = topLevel.GetInputContext())
        (state.isKey ? XSetICFocus : XUnsetICFocus)(context);
      // The keyboard went to another window (not to one inside ours, such
      // as a hosted editor's): the first responder learns it lost the
      // focus, so that widgets end their edits and light widgets their
      // focus and capture.
      if (event.type == FocusOut && event.xfocus.detail != NotifyInferior)
        topLevel.MakeFirstResponder(nullptr);
      break;
    default:
      break;
  }
}

}  // namespace Vexlo::GUI
