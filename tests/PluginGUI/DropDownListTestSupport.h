#pragma once
// Reading and choosing the items of a drop-down list as a user would.

#include <string>
#include <vector>

#include "Vexlo/GUI/DropDownList.h"

namespace DropDownTesting {

inline std::vector<std::string> Items(Vexlo::GUI::Widgets::CDropDownListWidgetBase& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetItemCount(); ++i) items.push_back(list.GetItemTitle(i));
  return items;
}

// As the list's menu does with the user's pick.
inline void Pick(Vexlo::GUI::Widgets::CDropDownListWidgetBase& list, int index) {
  list.SelectItem(index);
  list.GetEventsHandler().OnSelectionBegin();
  list.GetEventsHandler().OnSelectionChanged(index);
  list.GetEventsHandler().OnSelectionEnd();
}

}  // namespace DropDownTesting
