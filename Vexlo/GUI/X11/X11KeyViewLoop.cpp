/*
 * Moves the focus by listing the focusable views afresh on each call, finding the first responder
 * among them and handing the focus to its neighbour. Collect walks the tree and TakesPart decides
 * who is listed, so the order needs no upkeep when views come and go.
 */
#include "Vexlo/GUI/X11/X11KeyViewLoop.h"

#include <algorithm>
#include <vector>

#include "Vexlo/GUI/GUIObject.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11ViewRegistry.h"

namespace Vexlo::GUI {

namespace {

bool Asks(CX11View& view, EX11Selector selector) {
  CX11NativeEvent question(&view, selector);
  view.Send(question);
  return question.boolResult;
}

bool TakesPart(CX11View& view) {
  auto* widget = dynamic_cast<IWidget*>(GetViewObject(&view));
  return widget != nullptr && widget->IsEnabled() && Asks(view, EX11Selector::kCanBecomeKeyView) &&
         Asks(view, EX11Selector::kAcceptsFirstResponder);
}

void Collect(CX11View& view, std::vector<CX11View*>& loop) {
  if (view.IsHidden())
    return;
  if (TakesPart(view))
    loop.push_back(&view);
  // Copied: asking a view may change the tree.
  const std::vector<CX11View*> subviews = view.GetSubviews();
  // A view in the copy may be gone by its turn, so it is looked up before use.
  for (CX11View* subview : subviews)
    if (CX11View::FromHandle(subview) != nullptr && subview->GetOwnTopLevel() == nullptr)
      Collect(*subview, loop);
}

}  // namespace

bool MoveKeyViewFocus(CX11View& root, bool forward) {
  CX11TopLevel* topLevel = root.GetTopLevel();
  if (topLevel == nullptr)
    return false;
  std::vector<CX11View*> loop;
  Collect(root, loop);
  if (loop.empty())
    return false;
  const auto count = static_cast<int>(loop.size());
  const auto at = std::find(loop.begin(), loop.end(), topLevel->GetInput().firstResponder);
  // Without a focused view in the list, Tab starts at the first and Shift-Tab at the last.
  int next = forward ? 0 : count - 1;
  if (at != loop.end()) {
    const auto index = static_cast<int>(at - loop.begin());
    // Adding count - 1 steps back without going negative: of 3 views, 0 leads to 2.
    next = (index + (forward ? 1 : count - 1)) % count;
  }
  return topLevel->MakeFirstResponder(loop[static_cast<size_t>(next)]);
}

}  // namespace Vexlo::GUI
