#pragma once
// The built-in element table with chosen rows wrapped so that the light
// widget each element made is noted: tests read the widgets a skin built
// without a window.

#include <vector>

#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"

namespace SkinUITest {

// What the wrapped rows made, in document order.
inline std::vector<Vexlo::GUI::ILightWidget*>& RecordedWidgets() {
  static std::vector<Vexlo::GUI::ILightWidget*> widgets;
  return widgets;
}

// The windows of the records, in the same order (null outside windows).
inline std::vector<Vexlo::GUI::IWindow*>& RecordedWindows() {
  static std::vector<Vexlo::GUI::IWindow*> windows;
  return windows;
}

template <Vexlo::AppEngine::ESkinUIElement element>
bool StartRecorded(Vexlo::AppEngine::CSkinUIElementsHandler& handler,
                   const Vexlo::Containers::IConstNamedAttributes& attributes) {
  const bool result = Vexlo::AppEngine::CSkinUIElementTable::GetBuiltIn().GetRow(element).start(handler, attributes);
  RecordedWidgets().push_back(handler.GetCurrentWidgetRecord().lightWidget);
  RecordedWindows().push_back(handler.GetCurrentWidgetRecord().window);
  return result;
}

template <Vexlo::AppEngine::ESkinUIElement... elements>
Vexlo::AppEngine::CSkinUIElementTable RecordingTable() {
  Vexlo::AppEngine::CSkinUIElementTable table = Vexlo::AppEngine::CSkinUIElementTable::GetBuiltIn();
  (table.SetElement(elements, &StartRecorded<elements>,
                    Vexlo::AppEngine::CSkinUIElementTable::GetBuiltIn().GetRow(elements).end),
   ...);
  RecordedWidgets().clear();
  RecordedWindows().clear();
  return table;
}

template <class Widget>
Widget* Recorded(size_t index) {
  return index < RecordedWidgets().size() ? dynamic_cast<Widget*>(RecordedWidgets()[index]) : nullptr;
}

}  // namespace SkinUITest
