#pragma once
// Menus as text, and a responder that answers a pop-up menu with a copy of
// what it shows, choosing an item when asked.

#include <string>
#include <vector>

#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ModalResponder.h"

namespace MenuTest {

// The items joined by ", ": a separator is "---", a submenu its title
// with its own items in brackets, a checked item starts with "*", a
// disabled one with "~".
inline std::string Describe(const Vexlo::GUI::CMenuModel& menu) {
  std::string text;
  for (const Vexlo::GUI::CMenuItemModel& item : menu.items) {
    if (!text.empty())
      text += ", ";
    if (item.separator) {
      text += "---";
      continue;
    }
    if (item.checked)
      text += "*";
    if (!item.enabled)
      text += "~";
    text += item.title.GetString();
    if (item.subMenu)
      text += "[" + Describe(*item.subMenu) + "]";
  }
  return text;
}

// Answers every pop-up menu as dismissed, after keeping its description and
// running the choice of the path given (item indexes from the top menu
// down; empty: none).
class CMenuResponder : public Vexlo::GUI::IModalResponder {
 public:
  CMenuResponder() { Vexlo::GUI::SetModalResponder(this); }
  ~CMenuResponder() override { Vexlo::GUI::SetModalResponder(nullptr); }

  bool Answer(const Vexlo::GUI::CModalRequest& request, int& answer) override {
    if (request.kind != Vexlo::GUI::EModalKind::kMenu)
      return false;
    const auto& menu = *static_cast<const Vexlo::GUI::CPopupMenu*>(request.subject);
    shown.push_back(Describe(menu.GetModel()));
    answer = -1;
    const Vexlo::GUI::CMenuModel* level = &menu.GetModel();
    for (size_t i = 0; level && i < choose.size(); ++i) {
      const int index = choose[i];
      if (i + 1 == choose.size()) {
        level->choose->Execute(index);
        answer = i == 0 ? index : -1;
      } else {
        level = level->items[static_cast<size_t>(index)].subMenu;
      }
    }
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 2000; }

  std::vector<int> choose;
  std::vector<std::string> shown;
};

}  // namespace MenuTest
