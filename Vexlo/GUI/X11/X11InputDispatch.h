#pragma once
// X input events into view messages: translation (click counts synthesised
// within 400 ms and 4 pixels, wheel buttons 4/5 as steps of +1/-1, keysyms
// and text through the input method, modifier presses as flags changes) and
// routing (a press to the view hit, drags and the release to the view the
// press went to, keys to the first responder, pointer motion to every
// tracking view under the pointer).

#include <X11/Xlib.h>

#include "Vexlo/GUI/X11/X11NativeEvent.h"

namespace Vexlo::GUI {

class CX11TopLevel;

constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

void DispatchInput(CX11TopLevel& topLevel, XEvent& event);

// The portable key code of a keysym (kKeyUnrecognised for none).
int KeyCodeOfKeysym(KeySym keysym);
// The character of an event's text: one code point, truncated to a signed
// byte as the toolkit reports it; -1 unless the text is exactly one
// character.
int CharacterOfText(const char* utf8);
// The modifier flags of an X state mask.
uint32_t FlagsOfState(unsigned state);

}  // namespace Vexlo::GUI
