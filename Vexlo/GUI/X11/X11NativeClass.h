#pragma once
// A view's own behaviour: what a message does when no handler of the
// toolkit takes it. The plain view passes input up the responder chain (to
// its superview), hit-tests its subviews front to back and draws nothing;
// controls drawn by the back end derive from it and replace what they do
// differently. The back-end stand-in for a view's native superclass.

#include "Vexlo/GUI/X11/X11NativeEvent.h"

namespace Vexlo::GUI {

class CX11NativeClass {
public:
  virtual ~CX11NativeClass() = default;
  virtual const char* GetName() const { return "view"; }
  // Performs the message, storing a result in the record where it has one.
  virtual void Perform(const CX11NativeEvent& message) const;
  virtual bool RespondsTo(EX11Selector selector) const;

  static const CX11NativeClass& PlainView();

protected:
  CX11View* HitTest(CX11View& view, const Core::C2DPoint& pointInSuperview) const;
};

}  // namespace Vexlo::GUI
