#pragma once
// Keyboard navigation inside one of our windows: Tab gives the focus to the
// next view that can take it, Shift-Tab to the previous one, in the order
// of the view tree (back to front, parents before their children), going
// round at the ends. A view takes part when it is shown, enabled, says it
// can become a key view (its widget accepts the focus) and accepts to be
// the first responder.

namespace Vexlo::GUI {

class CX11View;

// False when no view of the tree takes part.
bool MoveKeyViewFocus(CX11View& root, bool forward);

}  // namespace Vexlo::GUI
